#include <iostream>
#include <string>
#include <vector>

#include "DecimalSeparator.h"
#include "FloatingPointEnvironment.h"
#include "RollCommand.h"

int main(int argc, char** argv) {
    tuvek::SetUpFloatingPointEnvironment();
    tuvek::RollCommand command(std::cin, std::cout, std::cerr, tuvek::UserDecimalSeparator());
    return command.Run(std::vector<std::string>(argv + 1, argv + argc));
}
