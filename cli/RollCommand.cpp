#include "RollCommand.h"

#include <istream>
#include <ostream>
#include <string_view>

#include "Exception.h"
#include "RollCalculation.h"

namespace tuvek {

namespace {

constexpr std::string_view kUsage =
    "Usage: tuvek-roll [--separator C] OUTER INNER THICKNESS PITCH SPEED\n"
    "       tuvek-roll [--separator C] < LINES\n";

constexpr std::string_view kSeparatorOption = "--separator";
constexpr std::size_t kFieldCount = 5;

// "-20" or "-,5" is a negative number, not an option; an option never starts that way.
bool IsNegativeNumber(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '-') {
        return false;
    }
    const char next = argument[1];
    return (next >= '0' && next <= '9') || next == ',' || next == '.';
}

bool IsOption(std::string_view argument) {
    return argument.size() >= 2 && argument[0] == '-' && !IsNegativeNumber(argument);
}

// Characters that already mean something in a number text or in an input line; as the
// decimal separator they would make texts ambiguous.
bool CanSeparate(char separator) {
    const std::string_view reserved = "0123456789+-eE \t\r\n";
    return reserved.find(separator) == std::string_view::npos;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

}  // namespace

RollCommand::RollCommand(std::istream& input, std::ostream& output, std::ostream& errors,
                         char separator)
    : input_(input), output_(output), errors_(errors), separator_(separator) {}

int RollCommand::Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || !IsOption(argument)) {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            WriteHelp();
            return Finish(kSuccess);
        } else if (argument == kSeparatorOption ||
                   argument.starts_with(std::string(kSeparatorOption) + "=")) {
            std::string value;
            if (argument == kSeparatorOption) {
                if (++i == arguments.size()) {
                    return UsageError("option --separator needs a character");
                }
                value = arguments[i];
            } else {
                value = argument.substr(kSeparatorOption.size() + 1);
            }
            if (value.size() != 1) {
                return UsageError("the separator must be exactly one character, not '" + value +
                                  "'");
            }
            if (!CanSeparate(value[0])) {
                return UsageError("'" + value + "' cannot be the decimal separator");
            }
            separator_ = value[0];
        } else {
            return UsageError("unknown option '" + argument + "'");
        }
    }
    if (operands.empty()) {
        return RunBatch();
    }
    if (operands.size() != kFieldCount) {
        return UsageError("expected 5 numbers, got " + std::to_string(operands.size()));
    }
    return RunOnce({operands[0], operands[1], operands[2], operands[3], operands[4]});
}

int RollCommand::RunOnce(const RollTexts& texts) {
    RollResults results;
    try {
        results = CalculateRoll(texts, separator_);
    } catch (const Exception& error) {
        // Worded as the window's error box words it.
        errors_ << error.Message() << ".\n";
        return Finish(kFailure);
    }
    output_ << results.length << '\n'
            << results.labels << '\n'
            << results.turns << '\n'
            << results.time << '\n';
    return Finish(kSuccess);
}

int RollCommand::RunBatch() {
    int status = kSuccess;
    std::string line;
    std::uint64_t lineNumber = 0;
    while (output_ && std::getline(input_, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.size() != kFieldCount) {
            errors_ << "tuvek-roll: line " << lineNumber
                    << ": expected 5 fields separated by tabs, found " << fields.size() << '\n';
            // An empty line keeps every later answer on the line of its question.
            output_ << '\n';
            status = kFailure;
        } else {
            try {
                const RollResults results = CalculateRoll(
                    {std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
                     std::string(fields[3]), std::string(fields[4])},
                    separator_);
                output_ << results.length << '\t' << results.labels << '\t' << results.turns << '\t'
                        << results.time << '\n';
            } catch (const Exception& error) {
                output_ << error.Message() << ".\n";
                status = kFailure;
            }
        }
        // Whoever feeds the lines through a pipe gets each answer as soon as it is known.
        output_.flush();
    }
    if (input_.bad()) {
        errors_ << "tuvek-roll: cannot read the input\n";
        status = kFailure;
    }
    return Finish(status);
}

int RollCommand::Finish(int status) {
    output_.flush();
    if (!output_) {
        errors_ << "tuvek-roll: cannot write the results\n";
        return kFailure;
    }
    return status;
}

int RollCommand::UsageError(std::string_view problem) {
    errors_ << "tuvek-roll: " << problem << '\n'
            << kUsage << "Try 'tuvek-roll --help' for more information.\n";
    return kUsageError;
}

void RollCommand::WriteHelp() {
    output_ << kUsage
            << "\n"
               "Works out a roll of labels as the Tuvek window does, from five numbers: the\n"
               "outer diameter of the roll (mm), the inner diameter of its core (mm), the\n"
               "thickness of the label web (mm), the pitch of the labels along the web (mm)\n"
               "and the print speed (mm/s).\n"
               "\n"
               "With five numbers it prints four lines, the texts of the window's results:\n"
               "the length of the web (m), the number of labels, the number of turns and the\n"
               "time to print the roll (min). A text that is no number counts as 0. Numbers\n"
               "that describe no roll give 0 four times; a roll whose turns never end gives\n"
               "\xE2\x88\x9E four times. A number beyond the range of a double, or a roll whose\n"
               "length leaves that range, gives \"Floating point overflow.\" on standard\n"
               "error, nothing on standard output, and exit status 1.\n"
               "\n"
               "Without numbers it reads standard input: each line holds the five numbers\n"
               "separated by tabs (a field may be empty), and it writes one line for each,\n"
               "the four results separated by tabs. Lines may end in LF or CR LF. A line\n"
               "that overflows gives the line \"Floating point overflow.\". A line without\n"
               "exactly five fields is reported on standard error with its line number and\n"
               "gives an empty line, so that output line n always answers input line n.\n"
               "Either makes the exit status 1; the other lines are still worked out.\n"
               "\n"
               "Numbers are read as the window reads them: blanks around them, an optional\n"
               "sign, digits with the decimal separator, an optional exponent such as E-3.\n"
               "The decimal separator is the one of the locale (LC_ALL, LC_NUMERIC, LANG),\n"
               "'.' when it gives none; here it is '"
            << separator_
            << "'.\n"
               "\n"
               "Options:\n"
               "  --separator C, --separator=C\n"
               "                 use the character C as the decimal separator; digits, signs,\n"
               "                 e, E, blanks, tabs and line ends cannot be one\n"
               "  -h, --help     show this text and exit\n"
               "  --             end of options: every later argument is a number\n"
               "\n"
               "An argument that starts with '-' and a digit, ',' or '.' is a number, not an\n"
               "option, so -20 needs no '--'.\n"

               "\n"
               "Exit status: 0 done; 1 a floating-point overflow, an input line without five\n"
               "fields, or a read or write error; 2 wrong usage.\n";
}

}  // namespace tuvek
