#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlanningOptions.h"
#include "planning/Planning.h"
#include "planning/PlanningUnits.h"

namespace tuvek {

// The command tuvek-roll: the roll calculation of the window on the command line, and the
// planning questions.
//
//   tuvek-roll [--separator C] [--NAME-unit U]... OUTER INNER THICKNESS PITCH SPEED
//       prints the result texts (length, labels, turns, time), one a line.
//   tuvek-roll [--separator C] [--line-buffered] [--NAME-unit U]...
//       reads lines of tab-separated fields and writes, line for line, the results
//       separated by tabs.
//   tuvek-roll MODE [options]
//       a planning mode (PlanningOptions.h): one question when a figure is given, else the
//       lines of standard input, a question a line.
//
// The operands, the fields of a line and the results follow the roll's tables
// (RollFields.h): an operand for each field, in its order; a field's unit option is named
// by FigureOption ("--outer-unit in", "--web-length-unit ft"), and a figure given in a unit
// is converted exactly before it is read (UnitText.h). The modes, their options and
// columns follow the planning tables (PlanningFields.h).
//
//   tuvek-roll --separator . outer-for-labels --labels 5000
//       "220.41\n5000\n315.023\n220.40\n4998\n314.934\n", status 0
//   tuvek-roll outer-for-labels --thickness 0
//       "The thickness of the label must be above 0.\n": a target that cannot be met is an
//       answer, status 0
//   tuvek-roll labels --across 0
//       "tuvek-roll: option --across: '0' is not a whole number from 1 to …" and the
//       mode's usage on standard error, status 2
//
// It works on the streams it is given, so that it can be driven without a process.
class RollCommand {
public:
    static constexpr int kSuccess = 0;
    // A floating-point overflow, an input line without a field for each input or longer than
    // kMaxLineBytes, a read or write error, memory run out.
    static constexpr int kFailure = 1;
    static constexpr int kUsageError = 2;

    // The most bytes that an input line may hold before its line end (LF or CR LF). What a
    // line costs is bounded by it: the line is held once, its fields once more.
    static constexpr std::size_t kMaxLineBytes = 65536;

    // What the command learns from where it runs.
    struct Context {
        // The decimal point of the user's locale, as the locale gives it. One that cannot
        // be the separator (SeparatorRule.h) gives '.' and a warning, unless --separator
        // names another; a locale that gives none gives '.' without a word.
        std::string localeDecimalPoint{};
        // Standard output is a terminal: each answer of a batch is flushed as soon as it
        // is known, as with --line-buffered. Otherwise the output is written in blocks.
        bool outputToTerminal = false;
    };

    RollCommand(std::istream& input, std::ostream& output, std::ostream& errors, Context context);

    // Runs on the arguments that follow the program name; gives the exit status.
    //
    // A failed read of the input (the stream's buffer throws std::system_error, as
    // FileInput does) is reported with its reason after the lines already answered, and so
    // is memory run out (std::bad_alloc). A failed write of the output ends the run at once
    // with "tuvek-roll: cannot write the results" and the reason that the buffer's
    // std::system_error gives (FileOutput's: "No space left on device", "Bad file
    // descriptor", "Broken pipe"), or none where the buffer only refuses. All give kFailure.
    int Run(const std::vector<std::string>& arguments);

private:
    int RunArguments(const std::vector<std::string>& arguments);
    // Takes the separator option at arguments[i] (moving i past its value); gives why not.
    std::optional<std::string> TakeSeparator(const std::vector<std::string>& arguments,
                                             std::size_t& i);
    void WarnOfLocaleSeparator();
    // A planning mode on the arguments but its name: one question, or lines to answer.
    int RunMode(PlanningMode mode, const std::vector<std::string>& arguments);
    void WritePlanningAnswer(const PlanningAnswer& answer, char separator);
    void AnswerPlanningLine(const std::vector<std::string_view>& fields, std::uint64_t lineNumber,
                            int& status);
    int ModeUsageError(const PlanningOptions& options, std::string_view problem);
    int RunOnce(const std::vector<std::string>& operands);
    // The roll's results with its fields in the units given (rollUnits_), each converted
    // exactly to its base unit before it is read, and the length in its unit. Throws
    // EOverflow as CalculateRoll does.
    RollResults CalculateInUnits(RollTexts texts) const;
    int RunBatch();
    // The next line of the input in `buffer`, without its line end; nothing at the end of
    // the input. `tooLong` is set for a line beyond kMaxLineBytes, whose rest is skipped
    // unread. Throws what the input throws on a read error (see Run).
    std::optional<std::string_view> ReadLine(std::vector<char>& buffer, bool& tooLong);
    void AnswerLine(std::string_view line, std::uint64_t lineNumber, int& status);
    bool LocaleSeparatorRefused() const;
    int Finish(int status);
    int UsageError(std::string_view problem);
    void WriteHelp();

    std::istream& input_;
    std::ostream& output_;
    std::ostream& errors_;
    Context context_;
    char separator_;
    bool separatorChosen_ = false;
    bool lineBuffered_;
    // The units of the five numbers and of the length that they give.
    PlanningUnits rollUnits_;
    // The planning mode that the batch answers, and its question at the options given.
    std::optional<PlanningOptions> planning_;
    PlanningRequest planningRequest_;
};

}  // namespace tuvek
