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
// The decimal separator comes from the browser's language, by the number texts' own rule:
//   TuvekSeparator(1) on ","            ','
//   TuvekSeparator(2) on "\xD9\xAB"     '.'  (the Arabic decimal separator)

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/RollCalculation.h"
#include "extended/Exception.h"
#include "extended/FloatingPointEnvironment.h"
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
