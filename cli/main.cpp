#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "FileInput.h"
#include "FileOutput.h"
#include "FloatingPointEnvironment.h"
#include "RollCommand.h"
#include "UserDecimalPoint.h"

int main(int argc, char** argv) {
    tuvek::SetUpFloatingPointEnvironment();
    // Standard input and output are taken before anything can open a file under their
    // numbers, should they be closed; both go through buffers of their own, which say why a
    // read or a write failed.
    tuvek::FileInput inputBuffer(STDIN_FILENO);
    tuvek::FileOutput outputBuffer(STDOUT_FILENO);
    std::istream input(&inputBuffer);
    std::ostream output(&outputBuffer);
    tuvek::RollCommand command(input, output, std::cerr,
                               {.localeDecimalPoint = tuvek::UserDecimalPoint(),
                                .outputToTerminal = isatty(STDOUT_FILENO) != 0});
    return command.Run(std::vector<std::string>(argv + 1, argv + argc));
}
