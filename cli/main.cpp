#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "FileInput.h"
#include "FloatingPointEnvironment.h"
#include "RollCommand.h"
#include "UserDecimalPoint.h"

int main(int argc, char** argv) {
    tuvek::SetUpFloatingPointEnvironment();
    // Standard input is taken before anything can open a file under its number, should it be
    // closed; standard output gets a buffer of its own instead of going through stdio.
    tuvek::FileInput inputBuffer(STDIN_FILENO);
    std::istream input(&inputBuffer);
    std::ios::sync_with_stdio(false);
    tuvek::RollCommand command(input, std::cout, std::cerr,
                               {.localeDecimalPoint = tuvek::UserDecimalPoint(),
                                .outputToTerminal = isatty(STDOUT_FILENO) != 0});
    return command.Run(std::vector<std::string>(argv + 1, argv + argc));
}
