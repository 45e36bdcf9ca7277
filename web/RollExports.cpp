// The entry points of the WebAssembly module that the web page calls: the roll's
// calculation and the step of a field, on the same core as the window.
//
// Texts cross as UTF-8 in the module's memory. The page asks for an input buffer, writes
// its texts into it one after another and passes their lengths, for the calculation in the
// array of lengths, one for each field of kRollFields; every reply is a text of
// tab-separated fields that stays valid until the next call:
//
//   "R\t<length>\t<labels>\t<turns>\t<time>"   the results, in the order of kRollResults
//   "I\t∞\t∞\t∞\t∞"                            the roll would never end
//   "S\t<text>"                                a step's new field text
//   "E\t<message>"                             an error, e.g. "E\tFloating point overflow"
//
//   TuvekCalculate(',') on "200" "20" "0,12" "63" "100", lengths {3, 2, 4, 2, 3}
//       "R\t258,836\t4108,5\t749,0\t43,14"
//   TuvekStep(4, -0.1, ',') on "0,12"   "S\t0,02"
//   TuvekStep(5, 1.0, ',') on "1E400"   "E\tFloating point overflow"
//
// A planning question (TuvekPlan) passes a text and a unit for each figure of
// kPlanFigures (PlanFigures.h), the texts first, then the units, with their
// lengths in TuvekPlanLengths; an empty unit is the base unit, the length of the web has no
// text. Its reply is a line for the answer, then a line for each of the mode's inputs that
// cannot be read as typed (CheckPlanningInput); a field in a line escapes its backslashes,
// tabs and line feeds as "\\", "\t" and "\n":
//
//   "A\t<result>\t<result>…"             the results, in the order of the mode's results
//   "U\t<Czech>\t<English>"              the target cannot be met: why
//   "F\t<figure>\t<Czech>\t<English>"    a figure that cannot be read, or its unit
//   "E\t<message>"                       the core's error, e.g. "Floating point overflow"
//   "M\t<figure>\t<Czech>\t<English>"    a message for the field of one of the inputs
//
//   TuvekPlan(0, 0, ',') on the defaults (PlanningRequest::Defaults)    "A\t4108\t4108\t25"
//   TuvekPlan(0, 0, ',') with "Tloustka" "0,1x" (it counts as 0)
//       "U\tTloušťka etikety musí být větší než 0.\tThe thickness of the label must be above
//       0.\nM\tTloustka\t'0,1x' není číslo\t'0,1x' is not a number"
//   TuvekPlan(6, 0, ',') with "VedleSebe" "0"
//       "F\tVedleSebe\t'0' není celé číslo …\t'0' is not a whole number …\nM\tVedleSebe\t…"
//
// The decimal separator comes from the browser's language, by the number texts' own rule:
//   TuvekSeparator(1) on ","            ','
//   TuvekSeparator(2) on "\xD9\xAB"     '.'  (the Arabic decimal separator)

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PlanFigures.h"
#include "calculation/RollCalculation.h"
#include "calculation/RollFields.h"
#include "extended/Exception.h"
#include "extended/FloatingPointEnvironment.h"
#include "planning/Planning.h"
#include "planning/PlanningError.h"
#include "planning/PlanningFields.h"
#include "planning/PlanningInputs.h"
#include "planning/PlanningRequest.h"
#include "text/NumberText.h"
#include "text/SeparatorRule.h"

#define TUVEK_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

std::vector<char>& Input() {
    static std::vector<char> input;
    return input;
}

std::array<std::uint32_t, tuvek::kFieldCount>& Lengths() {
    static std::array<std::uint32_t, tuvek::kFieldCount> lengths{};
    return lengths;
}

const char* Reply(std::string text) {
    static std::string reply;
    reply = std::move(text);
    return reply.c_str();
}

const char* ErrorReply(const tuvek::Exception& error) {
    return Reply("E\t" + error.Message());
}

using tuvek::web::kPlanFigureCount;
using tuvek::web::kPlanFigures;

std::array<std::uint32_t, 2 * kPlanFigureCount>& PlanLengths() {
    static std::array<std::uint32_t, 2 * kPlanFigureCount> lengths{};
    return lengths;
}

// A field of a reply line: a tab starts the next field, a line feed the next line.
std::string ReplyField(std::string_view text) {
    std::string field;
    for (const char c : text) {
        if (c == '\\') {
            field += "\\\\";
        } else if (c == '\t') {
            field += "\\t";
        } else if (c == '\n') {
            field += "\\n";
        } else {
            field += c;
        }
    }
    return field;
}

std::string MessageFields(const tuvek::PlanningMessage& message) {
    return ReplyField(message.czech) + '\t' + ReplyField(message.english);
}

std::string FigureLine(const tuvek::PlanningError& error) {
    return "F\t" + ReplyField(error.Identifier()) + '\t' + MessageFields(error.Texts());
}

// The answer's line of a planning question.
std::string PlanLine(const tuvek::PlanningRequest& request) {
    try {
        const tuvek::PlanningAnswer answer = tuvek::Plan(request);
        if (answer.unreached.has_value()) {
            return "U\t" + MessageFields(*answer.unreached);
        }
        std::string line = "A";
        for (const std::string& result : answer.results) {
            line += '\t' + ReplyField(result);
        }
        return line;
    } catch (const tuvek::PlanningError& error) {
        return FigureLine(error);
    } catch (const tuvek::Exception& error) {
        return "E\t" + ReplyField(error.Message());
    }
}

}  // namespace

// A buffer of at least `size` bytes for the texts of the next call. It may move the
// module's memory, so the page takes a fresh view of it afterwards.
TUVEK_EXPORT(TuvekInput) char* TuvekInput(std::size_t size) {
    // Never empty, so that its data is a real address even for five empty texts.
    if (Input().size() < size || Input().empty()) {
        Input().resize(size > 0 ? size : 1);
    }
    return Input().data();
}

// The array of the fields' lengths for the next calculation, kFieldCount of them in the
// order of kRollFields. It stays where it is.
TUVEK_EXPORT(TuvekLengths) std::uint32_t* TuvekLengths() {
    return Lengths().data();
}

// The field texts, in the order of kRollFields, lie one after another in the input buffer
// with the lengths in TuvekLengths. Gives the results or the error.
TUVEK_EXPORT(TuvekCalculate) const char* TuvekCalculate(char separator) {
    tuvek::SetUpFloatingPointEnvironment();
    const char* next = Input().data();
    tuvek::RollTexts texts;
    for (std::size_t field = 0; field < texts.size(); ++field) {
        texts[field].assign(next, Lengths()[field]);
        next += Lengths()[field];
    }
    try {
        const tuvek::RollResults results = tuvek::CalculateRoll(texts, separator);
        std::string reply(results.neverEnds ? "I" : "R");
        for (const std::string& text : results.Texts()) {
            reply += '\t' + text;
        }
        return Reply(reply);
    } catch (const tuvek::Exception& error) {
        return ErrorReply(error);
    }
}

// The array of the lengths of a planning question's texts and units, 2 × kPlanFigureCount of
// them: the texts' in the order of kPlanFigures, then the units'. It stays where it is.
TUVEK_EXPORT(TuvekPlanLengths) std::uint32_t* TuvekPlanLengths() {
    return PlanLengths().data();
}

// The planning question of kPlanningModes[mode], the pitch given at once (pitchForm 0) or
// as the label's length and the gap (1), the roll's fields read as the forward calculation
// reads them. Its texts and units lie one after another in the input buffer, with the
// lengths in TuvekPlanLengths. Gives the answer and the messages for its inputs.
TUVEK_EXPORT(TuvekPlan)
const char* TuvekPlan(std::uint32_t mode, std::uint32_t pitchForm, char separator) {
    tuvek::SetUpFloatingPointEnvironment();
    if (mode >= tuvek::kPlanningModes.size()) {
        return Reply("E\tNo such question");
    }
    tuvek::PlanningRequest request =
        tuvek::PlanningRequest::Defaults(tuvek::kPlanningModes[mode].mode, separator);
    request.pitch = pitchForm == 0 ? tuvek::PitchForm::Pitch : tuvek::PitchForm::LabelAndGap;
    request.rollFields = tuvek::NoNumber::CountsAsZero;
    const char* next = Input().data();
    std::array<std::string_view, kPlanFigureCount> texts;
    for (std::size_t figure = 0; figure < kPlanFigureCount; ++figure) {
        texts[figure] = std::string_view(next, PlanLengths()[figure]);
        next += PlanLengths()[figure];
    }
    try {
        for (std::size_t figure = 0; figure < kPlanFigureCount; ++figure) {
            const std::string_view unit(next, PlanLengths()[kPlanFigureCount + figure]);
            next += unit.size();
            if (std::string* text = request.texts.Text(kPlanFigures[figure])) {
                text->assign(texts[figure]);
            }
            if (!unit.empty()) {
                request.units.Set(kPlanFigures[figure], unit);
            }
        }
    } catch (const tuvek::PlanningError& error) {
        return Reply(FigureLine(error));
    }
    std::string reply = PlanLine(request);
    for (const std::string_view input : tuvek::InputsOf(request.mode, request.pitch)) {
        const std::optional<tuvek::PlanningMessage> message =
            tuvek::CheckPlanningInput(input, *request.texts.Text(input), separator, request.units);
        if (message.has_value()) {
            reply += "\nM\t" + ReplyField(input) + '\t' + MessageFields(*message);
        }
    }
    return Reply(reply);
}

// The field text in the input buffer, `length` bytes, stepped by `step` (1 or -1, 0.1 or
// -0.1 for the thickness) as a step button steps it. Gives the new text or the error.
TUVEK_EXPORT(TuvekStep) const char* TuvekStep(std::size_t length, double step, char separator) {
    tuvek::SetUpFloatingPointEnvironment();
    try {
        return Reply("S\t" + tuvek::StepNumberText(std::string_view(Input().data(), length), step,
                                                   separator));
    } catch (const tuvek::Exception& error) {
        return ErrorReply(error);
    }
}

// The separator that the browser's decimal symbol, `length` bytes of UTF-8 in the input
// buffer, gives: the symbol itself where the rule allows it, the fallback otherwise.
TUVEK_EXPORT(TuvekSeparator) int TuvekSeparator(std::size_t length) {
    return tuvek::DecimalSeparatorOf(std::string_view(Input().data(), length))
        .value_or(tuvek::kFallbackDecimalSeparator);
}
