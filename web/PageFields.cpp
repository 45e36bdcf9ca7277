// Writes the web page's table of the roll's fields and results, the module tuvek-fields.js,
// to standard output, from the same tables that the window and tuvek-roll read
// (roll/RollFields.h), with the results of the defaults as the core gives them. The web
// build compiles it with emscripten and runs it with node, and the page's index and script
// are written from its output (web/build-page.mjs):
//
//   export const kFields = [
//     {id: "Vnejsi", caption: {cs: "Vnější průměr role [mm]", en: "Outer diameter ..."},
//      defaultText: "200", step: 1, typedLimit: 6},
//     ...
//   export const kResults = [
//     {id: "Delka", caption: {cs: "Délka pásu [m]", en: "Length of the web [m]"}},
//     ...
//   export const kDefaultResults = {
//     ",": {separator: ",", results: {texts: ["258,836", "4108,5", ...], neverEnds: false}},
//     ".": {separator: ".", results: {texts: ["258.836", ...], neverEnds: false}},
//   };

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calculation/RollCalculation.h"
#include "calculation/RollFields.h"
#include "extended/FloatingPointEnvironment.h"
#include "text/SeparatorRule.h"

namespace {

// A JavaScript string literal of UTF-8 text: quotes, backslashes and control characters
// escaped, every other byte as it is.
//   JavaScriptText("0,12")     "\"0,12\""
//   JavaScriptText("a\"b")     "\"a\\\"b\""
std::string JavaScriptText(std::string_view text) {
    std::string literal = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            literal += escape;
        } else {
            literal += c;
        }
    }
    return literal + '"';
}

// The shortest decimal text that reads back as the same double, as JavaScript writes it.
//   JavaScriptNumber(0.1)   "0.1"
//   JavaScriptNumber(1.0)   "1"
std::string JavaScriptNumber(double value) {
    char text[32];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

std::string Caption(std::string_view czech, std::string_view english) {
    return "{cs: " + JavaScriptText(czech) + ", en: " + JavaScriptText(english) + "}";
}

// The results of the defaults, written with the separator that the decimal symbol gives
// (the comma of the default thickness replaced by it), as the page first shows them.
std::string DefaultResults(std::string_view decimalSymbol) {
    const char separator =
        tuvek::DecimalSeparatorOf(decimalSymbol).value_or(tuvek::kFallbackDecimalSeparator);
    tuvek::RollTexts texts;
    for (std::size_t i = 0; i < tuvek::kFieldCount; ++i) {
        texts[i] = tuvek::kRollFields[i].defaultText;
        std::replace(texts[i].begin(), texts[i].end(), ',', separator);
    }
    const tuvek::RollResults results = tuvek::CalculateRoll(texts, separator);
    std::string resultTexts;
    for (const std::string& text : results.Texts()) {
        resultTexts += (resultTexts.empty() ? "" : ", ") + JavaScriptText(text);
    }
    return "{separator: " + JavaScriptText(std::string_view(&separator, 1)) +
           ", results: {texts: [" + resultTexts +
           "], neverEnds: " + (results.neverEnds ? "true" : "false") + "}}";
}

}  // namespace

int main() {
    tuvek::SetUpFloatingPointEnvironment();
    std::puts(
        "// The roll's fields and results, written by the build from roll/RollFields.h "
        "(web/PageFields.cpp).\n\nexport const kFields = [");
    for (const tuvek::FieldDescription& field : tuvek::kRollFields) {
        std::printf("    {id: %s, caption: %s, defaultText: %s, step: %s, typedLimit: %zu},\n",
                    JavaScriptText(field.identifier).c_str(),
                    Caption(field.caption, field.englishCaption).c_str(),
                    JavaScriptText(field.defaultText).c_str(), JavaScriptNumber(field.step).c_str(),
                    field.typedLimit);
    }
    std::puts("];\n\nexport const kResults = [");
    for (const tuvek::ResultDescription& result : tuvek::kRollResults) {
        std::printf("    {id: %s, caption: %s},\n", JavaScriptText(result.identifier).c_str(),
                    Caption(result.caption, result.englishCaption).c_str());
    }
    std::puts(
        "];\n\n// The defaults' results for the browser's decimal symbols \",\" and \".\", so "
        "that the page\n// shows them before its core has loaded.\nexport const "
        "kDefaultResults = {");
    for (const std::string_view symbol : {",", "."}) {
        std::printf("    %s: %s,\n", JavaScriptText(symbol).c_str(),
                    DefaultResults(symbol).c_str());
    }
    std::puts("};");
    return std::fflush(stdout) == 0 ? 0 : 1;
}
