#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "FileInput.h"
#include "FileOutput.h"
#include "RollCommand.h"
#include "UserDecimalPoint.h"
#include "extended/FloatingPointEnvironment.h"

namespace {

constexpr char kOutOfMemory[] = "tuvek-roll: out of memory\n";

std::terminate_handler previousTerminate = nullptr;

// Where memory is so short that not even the exception that says so can be made, the C++
// runtime ends the program through std::terminate with no exception active; nothing else
// in tuvek-roll gets there that way. That is said as every other lack of memory is, with
// status 1, instead of an abort. Whatever else ends in std::terminate is a fault, and
// aborts as it would have.
[[noreturn]] void Terminate() {
    if (!std::current_exception()) {
        // Without the heap: nothing may allocate here.
        [[maybe_unused]] const auto written =
            write(STDERR_FILENO, kOutOfMemory, sizeof kOutOfMemory - 1);
        std::_Exit(tuvek::RollCommand::kFailure);
    }
    previousTerminate();
    std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    previousTerminate = std::set_terminate(&Terminate);
    try {
        tuvek::SetUpFloatingPointEnvironment();
        // Standard input and output are taken before anything can open a file under their
        // numbers, should they be closed; both go through buffers of their own, which say
        // why a read or a write failed.
        tuvek::FileInput inputBuffer(STDIN_FILENO);
        tuvek::FileOutput outputBuffer(STDOUT_FILENO);
        std::istream input(&inputBuffer);
        std::ostream output(&outputBuffer);
        tuvek::RollCommand command(input, output, std::cerr,
                                   {.localeDecimalPoint = tuvek::UserDecimalPoint(),
                                    .outputToTerminal = isatty(STDOUT_FILENO) != 0});
        return command.Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        // Memory ran out before the command could start: said as it says it later on.
        std::cerr << kOutOfMemory;
        return tuvek::RollCommand::kFailure;
    }
}
