#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tuvek {

struct RollTexts;
struct RollResults;

// The command tuvek-roll: the roll calculation of the window on the command line.
//
//   tuvek-roll [--separator C] OUTER INNER THICKNESS PITCH SPEED
//       prints the four result texts (length, labels, turns, time), one a line.
//   tuvek-roll [--separator C]
//       reads lines of five tab-separated fields and writes, line for line, the four
//       results separated by tabs.
//
// It works on the streams it is given, so that it can be driven without a process.
class RollCommand {
public:
    static constexpr int kSuccess = 0;
    // A floating-point overflow, an input line without five fields, a read or write error.
    static constexpr int kFailure = 1;
    static constexpr int kUsageError = 2;

    // `separator` is the user's decimal separator, which --separator overrides.
    RollCommand(std::istream& input, std::ostream& output, std::ostream& errors, char separator);

    // Runs on the arguments that follow the program name; gives the exit status.
    int Run(const std::vector<std::string>& arguments);

private:
    int RunOnce(const RollTexts& texts);
    int RunBatch();
    int Finish(int status);
    int UsageError(std::string_view problem);
    void WriteHelp();

    std::istream& input_;
    std::ostream& output_;
    std::ostream& errors_;
    char separator_;
};

}  // namespace tuvek
