/*
 * Runs the tuvek-roll command line: parses the arguments, then either answers one question taken
 * from them or answers standard input line by line. Run sets up the handling of write errors and
 * calls RunArguments, which hands over to RunMode when a planning mode is named and otherwise
 * parses the roll's own options. Once the options hold up, either path gives a single answer or
 * enters RunBatch, which loops over ReadLine and AnswerLine. RunMode fills planning_ and
 * planningRequest_ before that loop starts, and AnswerLine tells the two kinds of line apart by
 * planning_. The separator and the units are settled before a number is read.
 */
#include "RollCommand.h"

#include <algorithm>
#include <array>
#include <istream>
#include <limits>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>
#include <utility>

#include "Escaped.h"
#include "PlanningOptions.h"
#include "calculation/RollCalculation.h"
#include "extended/Exception.h"
#include "planning/Planning.h"
#include "planning/PlanningUnits.h"
#include "text/SeparatorRule.h"
#include "text/UnitText.h"

namespace tuvek {

namespace {

constexpr std::string_view kSeparatorOption = "--separator";
// Wording for a message only: DecimalSeparatorOf decides what is accepted. WriteHelp spells the
// same rule out again, so the three have to change together.
constexpr std::string_view kSeparatorRule =
    "one printable ASCII character other than a digit, '+', '-', 'e' or 'E'";

// The two forms of the command, with an operand for each field in the order of the table.
std::string Usage() {
    std::string usage = "Usage: tuvek-roll [--separator C]";
    for (const FieldDescription& field : kRollFields) {
        usage += ' ';
        usage += field.operand;
    }
    return usage + "\n       tuvek-roll [--separator C] [--line-buffered] < LINES\n";
}

// The help's list of the fields, each operand with its caption, and of the results.
//
//   "  OUTER      Outer diameter of the roll [mm]\n  INNER      ..."
//   "  Length of the web [m]\n  Number of labels\n..."
std::string FieldList() {
    // The widest operand sets the column, and the padding below brings each caption two blanks
    // past it. With a widest operand of 9 characters, OUTER (5) gets 9 + 2 - 5 = 6 blanks. The
    // unsigned subtraction cannot wrap, because width is the maximum of these same sizes.
    std::size_t width = 0;
    for (const FieldDescription& field : kRollFields) {
        width = std::max(width, field.operand.size());
    }
    std::string list;
    for (const FieldDescription& field : kRollFields) {
        list += "  ";
        list += field.operand;
        list.append(width + 2 - field.operand.size(), ' ');
        list += field.englishCaption;
        list += '\n';
    }
    return list;
}

std::string ResultList() {
    std::string list;
    for (const ResultDescription& result : kRollResults) {
        list += "  ";
        list += result.englishCaption;
        list += '\n';
    }
    return list;
}

// The results' texts, in the order of the table, each followed by `separator`, the last by
// a line end.
void WriteResults(std::ostream& output, const RollResults& results, char separator) {
    const std::array<std::string, kResultCount> texts = results.Texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        output << texts[i] << (i + 1 < texts.size() ? separator : '\n');
    }
}

// "-20" or "-,5" is a negative number, not an option; an option never starts that way.
bool IsNegativeNumber(std::string_view argument) {
    // Two characters are needed, so a lone "-" is no number. The test looks for ',' and '.'
    // whichever separator is in force, since it may run before a --separator further on has been
    // read.
    if (argument.size() < 2 || argument[0] != '-') {
        return false;
    }
    const char next = argument[1];
    return (next >= '0' && next <= '9') || next == ',' || next == '.';
}

// A lone "-" is neither an option nor a negative number and so ends up among the operands. "--"
// does count as an option here, which lets RunArguments see it as the end of the options.
bool IsOption(std::string_view argument) {
    return argument.size() >= 2 && argument[0] == '-' && !IsNegativeNumber(argument);
}

// The "=" belongs to the comparison: without it, a longer name that merely begins with
// "--separator" would be taken for this option.
bool IsSeparatorOption(std::string_view argument) {
    return argument == kSeparatorOption ||
           argument.starts_with(std::string(kSeparatorOption) + "=");
}

// The value of the option `arguments[i]`, given as "--NAME=VALUE" or as the next argument
// (then `i` moves on to it); nothing when there is no next argument.
std::optional<std::string> OptionValue(const std::vector<std::string>& arguments, std::size_t& i) {
    // The split is at the first '=', so "--separator==" yields "=". Without an '=', the next
    // argument is the value whatever it looks like: "--separator --help" tries "--help" as the
    // separator. Callers pass their own loop index, so that a value taken here is not read again
    // as an operand.
    const std::string& argument = arguments[i];
    if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
        return argument.substr(equals + 1);
    }
    if (i + 1 == arguments.size()) {
        return std::nullopt;
    }
    return arguments[++i];
}

// The option's name without a value given with "=".
std::string_view OptionName(std::string_view argument) {
    // Without an '=', find gives npos and substr then keeps the whole argument. The result is a
    // view into the argument, which has to outlive it.
    return argument.substr(0, argument.find('='));
}

// The roll's field, or the length of the web, whose unit the option `argument` sets
// ("--outer-unit", "--web-length-unit=ft"); nothing for another option.
std::optional<std::string_view> RollUnitFigure(std::string_view argument) {
    // The names are compared with those built from the tables, so a new row in kRollFields gets
    // its unit option without a change here. The length of the web is tested separately because it
    // is a result, not a field.
    const std::string_view name = OptionName(argument);
    const auto isUnitOption = [name](std::string_view figure) {
        return name == PlanningOptions::UnitOptionOf(figure);
    };
    for (const FieldDescription& field : kRollFields) {
        if (isUnitOption(field.identifier)) {
            return field.identifier;
        }
    }
    const std::string_view length = kRollResults[result::kLength].identifier;
    return isUnitOption(length) ? std::optional(length) : std::nullopt;
}

// The help's lines of the units of the fields and of the length, each option with the
// units that it takes.
//   "                     --outer-unit       mm, in\n..."
std::string RollUnitOptions() {
    std::vector<std::string_view> figures;
    for (const FieldDescription& field : kRollFields) {
        figures.push_back(field.identifier);
    }
    figures.push_back(kRollResults[result::kLength].identifier);
    // Two passes: the first finds the widest option, the second pads to it. With --web-length-unit
    // (17 characters) as the widest, --outer-unit (12) is followed by 17 + 2 - 12 = 7 blanks.
    // QuantityOf is dereferenced unchecked, so each figure listed here needs a quantity.
    std::size_t width = 0;
    for (const std::string_view figure : figures) {
        width = std::max(width, PlanningOptions::UnitOptionOf(figure).size());
    }
    std::string list;
    for (const std::string_view figure : figures) {
        const std::string option = PlanningOptions::UnitOptionOf(figure);
        list += std::string(21, ' ') + option + std::string(width + 2 - option.size(), ' ') +
                PlanningOptions::UnitChoices(*QuantityOf(figure)) + '\n';
    }
    return list;
}

// A word of lower-case letters and hyphens, as the modes are named: "outer-for-label".
bool IsModeLike(std::string_view argument) {
    // The first character must be a letter, which keeps out "200" as well as options such as
    // "--labels". RunArguments uses this to tell a probable mistyped mode from a number.
    return !argument.empty() && argument.front() >= 'a' && argument.front() <= 'z' &&
           std::all_of(argument.begin(), argument.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

// Gives one field more than there are tabs: "a\t\tb" gives "a", "" and "b", and an empty line
// gives one empty field, not none. The fields are views into the line and last only as long as its
// buffer is left alone.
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

// Makes a failed read or write throw its error out of the stream for as long as it lives:
// the stream then rethrows what its buffer threw (FileInput's or FileOutput's
// std::system_error) instead of only setting badbit, and a buffer that fails without a
// reason makes it throw std::ios_base::failure. A stream already bad throws
// std::ios_base::failure at once.
class StreamErrorsThrow {
public:
    // Setting the exception mask makes the stream check its present state against it at once,
    // which is why a stream that is already bad throws from this constructor. The saved mask is
    // kept so that the destructor can put it back.
    explicit StreamErrorsThrow(std::ios& stream) : stream_(stream), saved_(stream.exceptions()) {
        stream.exceptions(saved_ | std::ios::badbit);
    }
    ~StreamErrorsThrow() {
        // Restoring the mask can throw as well, when the saved one includes a bit that is now set.
        // An exception leaving a destructor would end the program, so it is caught here.
        try {
            stream_.exceptions(saved_);
        } catch (const std::ios_base::failure&) {
            // The caller's own choice of exceptions, on the state the error left.
        }
    }
    StreamErrorsThrow(const StreamErrorsThrow&) = delete;
    StreamErrorsThrow& operator=(const StreamErrorsThrow&) = delete;

private:
    std::ios& stream_;
    std::ios::iostate saved_;
};

}  // namespace

// separator_ and lineBuffered_ are computed from context_, not from the parameter, which has been
// moved from by then. Members are initialised in the order of their declaration, so context_ must
// stay declared ahead of both.
RollCommand::RollCommand(std::istream& input, std::ostream& output, std::ostream& errors,
                         Context context)
    : input_(input),
      output_(output),
      errors_(errors),
      context_(std::move(context)),
      separator_(
          DecimalSeparatorOf(context_.localeDecimalPoint).value_or(kFallbackDecimalSeparator)),
      lineBuffered_(context_.outputToTerminal) {}

int RollCommand::Run(const std::vector<std::string>& arguments) {
    // std::ios_base::failure derives from std::system_error, so its handler has to come first; the
    // other way round, a failure without a reason would be reported as if it had one. Read errors
    // do not reach these handlers, as RunBatch catches them around ReadLine.
    try {
        // Every write from here on reports its failure at once, as an exception caught below.
        const StreamErrorsThrow writeErrorsThrow(output_);
        try {
            return RunArguments(arguments);
        } catch (const std::bad_alloc&) {
            // This handler sits inside the outer try, so if the flush in Finish fails too, that is
            // still caught and reported as a write error.
            errors_ << "tuvek-roll: out of memory\n";
            return Finish(kFailure);
        }
    } catch (const std::ios_base::failure&) {
        // The output failed and gave no reason.
        errors_ << "tuvek-roll: cannot write the results\n";
    } catch (const std::system_error& error) {
        errors_ << "tuvek-roll: cannot write the results: " << error.code().message() << '\n';
    }
    return kFailure;
}

int RollCommand::RunArguments(const std::vector<std::string>& arguments) {
    // A planning mode is named first, or after the options that every form takes. A word
    // there that names none is taken for a mistyped mode where the five numbers' form
    // cannot make sense of the arguments either.
    std::optional<std::string> word;
    // This first pass only looks for a mode and changes no setting. It steps over the options that
    // may stand before one and stops at the first other argument.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == kSeparatorOption) {
            // Skips the separator's value, so that it is not looked up as a mode. If the option
            // comes last, the loop just ends and the second pass reports the missing value.
            ++i;
        } else if (argument != "--line-buffered" &&
                   !argument.starts_with(std::string(kSeparatorOption) + "=")) {
            if (const std::optional<PlanningMode> mode = PlanningOptions::ModeNamed(argument)) {
                std::vector<std::string> rest(arguments.begin(), arguments.end());
                // Only the mode's word goes; the options before it stay for RunMode to parse.
                // "--separator , outer-for-labels --labels 5000" leaves "--separator , --labels
                // 5000".
                rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
                return RunMode(*mode, rest);
            }
            if (IsModeLike(argument)) {
                word = argument;
            }
            break;
        }
    }
    // Used where a mistyped mode would be the real cause. "outer-for-label --labels 5000" stumbles
    // over the unknown option --labels, but the message names the unknown mode instead. Errors in
    // the value of a known option go to UsageError directly and keep their own wording.
    const auto usageError = [&](std::string_view problem) {
        if (word) {
            return UsageError("unknown mode '" + *word + "'; the modes are " +
                              PlanningOptions::ModeNames());
        }
        return UsageError(problem);
    };
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || !IsOption(argument)) {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            // The help is written as soon as it is met, so only options before it count:
            // "--separator , --help" shows ',' as the separator, while a separator after --help is
            // not read.
            WriteHelp();
            return Finish(kSuccess);
        } else if (argument == "--line-buffered") {
            lineBuffered_ = true;
        } else if (IsSeparatorOption(argument)) {
            if (const std::optional<std::string> problem = TakeSeparator(arguments, i)) {
                return UsageError(*problem);
            }
        } else if (const std::optional<std::string_view> figure = RollUnitFigure(argument)) {
            const std::string name(OptionName(argument));
            const std::optional<std::string> value = OptionValue(arguments, i);
            if (!value) {
                return UsageError("option " + name + " needs a unit");
            }
            try {
                rollUnits_.Set(*figure, *value);
            } catch (const PlanningError& error) {
                return UsageError("option " + name + ": " + Escaped(error.Message()));
            }
        } else {
            return usageError("unknown option '" + Escaped(argument) + "'");
        }
    }
    // No operands at all is valid and means batch input; any other count must match the table.
    // RunOnce relies on this check when it copies the operands into an array of fixed size.
    if (operands.size() != 0 && operands.size() != kFieldCount) {
        return usageError("expected " + std::to_string(kFieldCount) + " numbers, got " +
                          std::to_string(operands.size()));
    }
    // Waits until all arguments are parsed, because a --separator anywhere among them makes the
    // warning pointless.
    WarnOfLocaleSeparator();
    if (operands.empty()) {
        return RunBatch();
    }
    return RunOnce(operands);
}

// The return value is the problem, so nothing means success. On a problem separator_ keeps its
// former value. separatorChosen_ records that the user decided, which silences the warning about
// the locale.
std::optional<std::string> RollCommand::TakeSeparator(const std::vector<std::string>& arguments,
                                                      std::size_t& i) {
    const std::optional<std::string> value = OptionValue(arguments, i);
    if (!value) {
        return "option --separator needs a character";
    }
    const std::optional<char> separator = DecimalSeparatorOf(*value);
    if (!separator) {
        return "'" + Escaped(*value) + "' cannot be the decimal separator, which must be " +
               std::string(kSeparatorRule);
    }
    separator_ = *separator;
    separatorChosen_ = true;
    return std::nullopt;
}

void RollCommand::WarnOfLocaleSeparator() {
    if (LocaleSeparatorRefused() && !separatorChosen_) {
        errors_ << "tuvek-roll: warning: the locale's decimal point '"
                << Escaped(context_.localeDecimalPoint) << "' cannot be the decimal separator; '"
                << separator_ << "' is used\n";
    }
}

int RollCommand::RunMode(PlanningMode mode, const std::vector<std::string>& arguments) {
    PlanningOptions options(mode);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // OptionValue may move i on to the next argument, but name still views the element that
        // held the option, so it can be used in the messages and in Take afterwards.
        const std::string_view name = OptionName(argument);
        if (argument == "--help" || argument == "-h") {
            output_ << options.Help(separator_);
            return Finish(kSuccess);
        } else if (argument == "--line-buffered") {
            lineBuffered_ = true;
        } else if (argument == "--label-plus-gap" && options.ReadsPitch()) {
            options.TakeLabelPlusGap();
        } else if (IsSeparatorOption(argument)) {
            if (const std::optional<std::string> problem = TakeSeparator(arguments, i)) {
                return ModeUsageError(options, *problem);
            }
        } else if (options.TakesValue(name)) {
            const std::optional<std::string> value = OptionValue(arguments, i);
            if (!value) {
                return ModeUsageError(options, "option " + std::string(name) + " needs a value");
            }
            if (const std::optional<std::string> problem = options.Take(name, *value)) {
                return ModeUsageError(options, Escaped(*problem));
            }
        } else if (IsOption(argument)) {
            return ModeUsageError(options, "the mode " + std::string(DescriptionOf(mode).command) +
                                               " takes no option '" + Escaped(argument) + "'");
        } else {
            return ModeUsageError(options, "the mode " + std::string(DescriptionOf(mode).command) +
                                               " takes no operand '" + Escaped(argument) + "'");
        }
    }
    // The pitch given both ways shows only when all the options have been taken, since they may
    // come in any order.
    if (const std::optional<std::string> problem = options.Problem()) {
        return ModeUsageError(options, *problem);
    }
    WarnOfLocaleSeparator();
    // From here on planning_ is set, and AnswerLine treats lines as planning questions. The
    // request is built after the loop because it needs the final separator; it serves as the
    // single question or as the template for each line.
    planning_.emplace(options);
    planningRequest_ = options.Request(separator_);
    if (!options.GivesFigures()) {
        return RunBatch();
    }
    PlanningAnswer answer;
    try {
        // A figure that cannot be used came from an option here, so it is reported by the option's
        // name as wrong usage. The same error in a line of input only fails that line, with status
        // kFailure.
        answer = Plan(planningRequest_);
    } catch (const PlanningError& error) {
        return ModeUsageError(options, "option " + PlanningOptions::OptionOf(error.Identifier()) +
                                           ": " + Escaped(error.Message()));
    } catch (const Exception& error) {
        errors_ << error.Message() << ".\n";
        return Finish(kFailure);
    }
    WritePlanningAnswer(answer, '\n');
    return Finish(kSuccess);
}

// An answer that was not reached is one line of text in place of the results, whatever the
// separator. Otherwise the separator stands between results and the last one ends the line, so a
// line of input is answered on a single line.
void RollCommand::WritePlanningAnswer(const PlanningAnswer& answer, char separator) {
    if (answer.unreached) {
        output_ << answer.unreached->english << '\n';
        return;
    }
    for (std::size_t i = 0; i < answer.results.size(); ++i) {
        output_ << answer.results[i] << (i + 1 < answer.results.size() ? separator : '\n');
    }
}

void RollCommand::AnswerPlanningLine(const std::vector<std::string_view>& fields,
                                     std::uint64_t lineNumber, int& status) {
    // The columns depend on the mode and on the form of the pitch, so they are asked of the stored
    // options. A line with the wrong number of fields gets an empty answer line, which keeps the
    // later answers level with their questions.
    const std::vector<std::string_view> columns = planning_->Columns();
    if (fields.size() != columns.size()) {
        errors_ << "tuvek-roll: line " << lineNumber << ": expected " << columns.size()
                << " fields separated by tabs, found " << fields.size() << '\n';
        output_ << '\n';
        status = kFailure;
        return;
    }
    // A fresh copy for each line: an empty field leaves the template's default in place, and
    // nothing carries over from the line before.
    PlanningRequest request = planningRequest_;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!fields[i].empty()) {
            *request.texts.Text(columns[i]) = fields[i];
        }
    }
    try {
        // Plan finishes before anything is written, so a line that throws has not left half an
        // answer on the output.
        WritePlanningAnswer(Plan(request), '\t');
    } catch (const PlanningError& error) {
        errors_ << "tuvek-roll: line " << lineNumber << ": ";
        // Columns are counted from 1 in the message: a figure at index 2 is reported as column 3.
        // If the error concerns a figure that is not among the columns, only its message is given.
        const auto column = std::find(columns.begin(), columns.end(), error.Identifier());
        if (column != columns.end()) {
            errors_ << "column " << (column - columns.begin()) + 1 << " ("
                    << FigureOption(error.Identifier()) << "): ";
        }
        errors_ << Escaped(error.Message()) << '\n';
        output_ << '\n';
        status = kFailure;
    } catch (const Exception& error) {
        // This message is itself the answer and goes to the output in place of the results, so no
        // empty line is added as in the handler above.
        output_ << error.Message() << ".\n";
        status = kFailure;
    }
}

// With the default units the texts go to the calculation untouched. Otherwise each field is first
// rewritten in its base unit, so 8 in is read as 203.2 mm, and the length is written anew if its
// unit differs from the default.
RollResults RollCommand::CalculateInUnits(RollTexts texts) const {
    const PlanningUnits millimetres;
    if (rollUnits_ == millimetres) {
        return CalculateRoll(texts, separator_);
    }
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        texts[i] = BaseUnitText(texts[i], *rollUnits_.Of(kRollFields[i].identifier), separator_,
                                NoNumber::CountsAsZero);
    }
    const RollCalculation calculation(texts, separator_);
    RollResults results = calculation.Results();
    const Unit lengthUnit = *rollUnits_.Of(kRollResults[result::kLength].identifier);
    // A rejected roll or one that never ends has no length to convert, so its result texts stay as
    // the calculation gave them. For the others the new text is made from the loop's own sum, not
    // from the text already formatted in the default unit.
    if (!calculation.Rejected() && !results.neverEnds &&
        lengthUnit != *millimetres.Of(kRollResults[result::kLength].identifier)) {
        results.length = WebLengthText(calculation.Loop().state.lengthSum, lengthUnit, separator_);
    }
    return results;
}

int RollCommand::RunOnce(const std::vector<std::string>& operands) {
    RollTexts texts;
    // The copy is unchecked: there must be exactly kFieldCount operands, which RunArguments
    // ensures.
    std::copy(operands.begin(), operands.end(), texts.begin());
    RollResults results;
    try {
        results = CalculateInUnits(texts);
    } catch (const Exception& error) {
        // Worded as the window's error box words it.
        errors_ << error.Message() << ".\n";
        return Finish(kFailure);
    }
    WriteResults(output_, results, '\n');
    return Finish(kSuccess);
}

int RollCommand::RunBatch() {
    // The status only ever moves from success to failure, so one bad line marks the whole run
    // while the lines after it are still answered.
    int status = kSuccess;
    // The longest line, the CR of a CR LF, and the null character that getline stores.
    std::vector<char> buffer(kMaxLineBytes + 2);
    std::uint64_t lineNumber = 0;
    for (;;) {
        std::optional<std::string_view> line;
        bool tooLong = false;
        // A read error ends the batch here; a write error goes on up to Run.
        try {
            line = ReadLine(buffer, tooLong);
        } catch (const std::ios_base::failure&) {
            // The stream was bad before anything was read: there is no reason to give.
            errors_ << "tuvek-roll: cannot read the input\n";
            status = kFailure;
            break;
        } catch (const std::system_error& error) {
            errors_ << "tuvek-roll: cannot read the input: " << error.code().message() << '\n';
            status = kFailure;
            break;
        }
        if (!line) {
            break;
        }
        // Lines that are too long are counted too, so the numbers in the messages match the lines
        // of the input.
        ++lineNumber;
        if (tooLong) {
            errors_ << "tuvek-roll: line " << lineNumber << ": longer than " << kMaxLineBytes
                    << " bytes\n";
            // An empty line keeps every later answer on the line of its question.
            output_ << '\n';
            status = kFailure;
        } else {
            AnswerLine(*line, lineNumber, status);
        }
        // Whoever feeds the lines one by one and waits for each answer asks for this.
        if (lineBuffered_) {
            output_.flush();
        }
    }
    // Reached after a read error as well, so the answers already worked out are still flushed.
    return Finish(status);
}

// Gives a view into buffer, valid until the next call, or nothing at the end of the input. tooLong
// is only ever raised here, so the caller passes it as false for each line.
std::optional<std::string_view> RollCommand::ReadLine(std::vector<char>& buffer, bool& tooLong) {
    const StreamErrorsThrow readErrorsThrow(input_);
    input_.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    auto length = static_cast<std::size_t>(input_.gcount());
    // The end is tested before fail(), because a read that finds nothing sets both bits, and the
    // branch for long lines would clear them. Input ending in a line end yields no extra line,
    // since the next read then counts 0 characters.
    if (input_.eof()) {
        // The last line has no line end, or there is no line left.
        if (length == 0) {
            return std::nullopt;
        }
    } else if (input_.fail()) {
        // The buffer is full and the line goes on: the rest is skipped unread.
        input_.clear();
        input_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        tooLong = true;
    } else {
        --length;  // the LF, counted but not stored
    }
    std::string_view line(buffer.data(), length);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    // A line one byte over the limit with no CR still fits the buffer, so only its size gives it
    // away. Conversely, a line cut off just after a CR shrinks to exactly kMaxLineBytes, and only
    // the flag raised above still marks it.
    tooLong = tooLong || line.size() > kMaxLineBytes;
    return line;
}

void RollCommand::AnswerLine(std::string_view line, std::uint64_t lineNumber, int& status) {
    // An empty line splits into one empty field, so for a roll it is reported as having 1 field
    // instead of being skipped.
    const std::vector<std::string_view> fields = SplitFields(line);
    if (planning_) {
        AnswerPlanningLine(fields, lineNumber, status);
        return;
    }
    if (fields.size() != kFieldCount) {
        errors_ << "tuvek-roll: line " << lineNumber << ": expected " << kFieldCount
                << " fields separated by tabs, found " << fields.size() << '\n';
        output_ << '\n';
        status = kFailure;
        return;
    }
    RollTexts texts;
    std::copy(fields.begin(), fields.end(), texts.begin());
    try {
        // The results are complete before the first one is written, so an exception leaves the
        // output line empty for its message. That message goes to the output here, whereas RunOnce
        // sends it to the errors.
        WriteResults(output_, CalculateInUnits(texts), '\t');
    } catch (const Exception& error) {
        output_ << error.Message() << ".\n";
        status = kFailure;
    }
}

bool RollCommand::LocaleSeparatorRefused() const {
    // An empty decimal point means that the locale gives none: the fallback is then used without a
    // warning.
    return !context_.localeDecimalPoint.empty() &&
           !DecimalSeparatorOf(context_.localeDecimalPoint).has_value();
}

int RollCommand::Finish(int status) {
    // A write that fails here throws, as every write of a run does (Run).
    output_.flush();
    return status;
}

int RollCommand::UsageError(std::string_view problem) {
    // Unlike Finish, this does not flush the output: a usage error is returned before any result
    // has been written. The same holds for ModeUsageError.
    errors_ << "tuvek-roll: " << problem << '\n'
            << Usage() << "Try 'tuvek-roll --help' for more information.\n";
    return kUsageError;
}

int RollCommand::ModeUsageError(const PlanningOptions& options, std::string_view problem) {
    errors_ << "tuvek-roll: " << problem << '\n'
            << options.Usage() << "Try 'tuvek-roll " << DescriptionOf(options.Mode()).command
            << " --help' for more information.\n";
    return kUsageError;
}

void RollCommand::WriteHelp() {
    output_
        << Usage()
        << "       tuvek-roll MODE [OPTIONS] [< LINES]\n"
           "\n"
           "Works out a roll of labels as the Tuvek window does, from the numbers of its\n"
           "fields, in this order:\n"
        << FieldList()
        << "\n"
           "With all of them it prints the texts of the window's results, one a line:\n"
        << ResultList()
        << "\n"
           "A text that is no number counts as 0. Numbers that describe no roll give 0\n"
           "for every result; a roll whose turns never end gives \xE2\x88\x9E for every result. A\n"
           "number beyond the range of a double, or a roll whose length leaves that\n"
           "range, gives \"Floating point overflow.\" on standard error, nothing on\n"
           "standard output, and exit status 1.\n"
           "\n"
           "Without numbers it reads standard input: each line holds the numbers in that\n"
           "order, separated by tabs (a field may be empty), and it writes one line for\n"
           "each, the results separated by tabs. Lines may end in LF or CR LF and hold at\n"
           "most "
        << kMaxLineBytes
        << " bytes before their end. A line that overflows gives the line\n"
           "\"Floating point overflow.\". A line with fields missing or too many, or a\n"
           "longer one, is reported on standard error with its line number and gives an\n"
           "empty line, so that output line n always answers input line n. Either makes the\n"
           "exit status 1; the other lines are still worked out. The results are written\n"
           "in blocks, or each line as soon as it is known when standard output is a\n"
           "terminal or with --line-buffered. A read error of standard input is reported\n"
           "with its reason after the lines already answered.\n"
           "\n"
           "Numbers are read as the window reads them: blanks around them, an optional\n"
           "sign, digits with the decimal separator, an optional exponent such as E-3.\n"
           "The decimal separator is one printable ASCII character other than a digit,\n"
           "'+', '-', 'e' or 'E': no blank, tab or other control character, and no byte\n"
           "of a longer UTF-8 character. It is the decimal point of the locale (LC_ALL,\n"
           "LC_NUMERIC, LANG), or '.' when the locale gives none or one that is no such\n"
           "character (with a warning), and here it is '"
        << separator_ << "'";
    // The help returns before WarnOfLocaleSeparator is called, so it gives the reason for the
    // fallback itself, under the same condition as the warning.
    if (LocaleSeparatorRefused() && !separatorChosen_) {
        output_ << ", as the locale's '" << Escaped(context_.localeDecimalPoint)
                << "' cannot be one";
    }
    output_ << ".\n"
               "\n"
               "Options:\n"
               "  --separator C, --separator=C\n"
               "                   use the character C as the decimal separator\n"
               "  --line-buffered  write each result line as soon as it is known, also into\n"
               "                   a pipe or a file (for a program that reads the answers\n"
               "                   line by line)\n"
               "  --NAME-unit U    give a field, or the length of the web that the results\n"
               "                   show, in the unit U; a number is converted to mm (mm/s)\n"
               "                   exactly, as decimal digits, before it is read, so that\n"
               "                   8 in gives what 203.2 mm gives:\n"
            << RollUnitOptions()
            << "  -h, --help       show this text and exit\n"
               "  --               end of options: every later argument is a number\n"
               "\n"
               "An argument that starts with '-' and a digit, ',' or '.' is a number, not an\n"
               "option, so -20 needs no '--'.\n"
               "\n"
               "Exit status: 0 done; 1 a floating-point overflow, an input line too long or\n"
               "with fields missing or too many, a read or write error, or memory run out;\n"
               "2 wrong usage.\n"
               "\n"
            << PlanningOptions::ModesHelp();
}

}  // namespace tuvek
