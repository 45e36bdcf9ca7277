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
//
// and the planning section's tables, from roll/planning/PlanningFields.h and Units.h: its
// figures (the roll's fields, the length of the web, the planning inputs, in the order in
// which the page passes their texts to the core), its results, its questions, the units and
// the note on the length:
//
//   export const kPlanFigures = [
//     {id: "Vnejsi", input: true, ownUnit: true, unitFigure: "Vnejsi", units: ["mm", "in"],
//      captions: {"mm": {cs: "Vnější průměr role [mm]", en: ...}, "in": {...}},
//      defaults: {"mm": "200", "in": "200"}},
//     {id: "KrokPrumeru", input: true, ownUnit: false, unitFigure: "Vnejsi", units: [...],
//      ..., defaults: {"mm": "0,01", "in": "0,0001"}},
//     ...
//   export const kPlanResults = [{id: "EtiketVRade", unitFigure: "", captions: {"": ...}}, ...
//   export const kPlanModes = [
//     {id: "Etikety", command: "labels", caption: {cs: ..., en: ...},
//      inputs: [["Vnejsi", ..., "Roztec", ...], ["Vnejsi", ..., "DelkaEtikety", "Mezera", ...]],
//      results: ["EtiketVRade", "EtiketCelkem", "RoliNaZakazku"]},
//     ...
//   export const kUnits = {"mm": {symbol: "mm"}, "in": {symbol: "in"}, "um": {symbol: "µm"}, ...
//   export const kLengthNote = {cs: "Tuvek počítá pás ...", en: "Tuvek counts the web ..."};

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "PlanFigures.h"
#include "calculation/RollCalculation.h"
#include "calculation/RollFields.h"
#include "extended/FloatingPointEnvironment.h"
#include "planning/PlanningFields.h"
#include "planning/PlanningRequest.h"
#include "planning/PlanningUnits.h"
#include "text/SeparatorRule.h"
#include "text/Units.h"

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

// The planning section's tables.
using namespace tuvek;

// A JavaScript array of texts.
std::string JavaScriptTexts(const std::vector<std::string_view>& texts) {
    std::string array = "[";
    for (const std::string_view text : texts) {
        array += (array.size() > 1 ? ", " : "") + JavaScriptText(text);
    }
    return array + "]";
}

// The units that a figure is given or shown in, by their identifiers: those of the quantity
// of its unit figure; none for a count.
std::vector<Unit> UnitsOfFigure(std::string_view identifier) {
    const std::string_view unitFigure = UnitFigureOf(identifier);
    if (unitFigure.empty()) {
        return {};
    }
    const auto units = UnitsOf(*QuantityOf(unitFigure));
    return {units.begin(), units.end()};
}

// A figure's or a result's captions and default texts (a decimal comma in them), in each
// of its units: {"mm": …, "in": …}, or {"": …} for a count.
template <class Text>
std::string ByUnit(std::string_view identifier, Text text) {
    const std::vector<Unit> units = UnitsOfFigure(identifier);
    if (units.empty()) {
        return "{\"\": " + text(PlanningUnits()) + "}";
    }
    std::string object = "{";
    for (const Unit unit : units) {
        PlanningUnits figureUnits;
        figureUnits.Set(UnitFigureOf(identifier), unit);
        object += (object.size() > 1 ? ", " : "") + JavaScriptText(Describe(unit).identifier) +
                  ": " + text(figureUnits);
    }
    return object + "}";
}

std::string CaptionsOf(std::string_view identifier) {
    return ByUnit(identifier, [identifier](const PlanningUnits& units) {
        return Caption(CaptionOf(identifier, units, Language::Czech),
                       CaptionOf(identifier, units, Language::English));
    });
}

// A figure, with whether it has a text (every figure but the length of the web).
void WritePlanFigure(std::string_view identifier) {
    const bool input = PlanningTexts().Text(identifier) != nullptr;
    std::vector<std::string_view> units;
    for (const Unit unit : UnitsOfFigure(identifier)) {
        units.push_back(Describe(unit).identifier);
    }
    std::printf(
        "    {id: %s, input: %s, ownUnit: %s, unitFigure: %s, units: %s,\n     captions: %s,\n"
        "     defaults: %s},\n",
        JavaScriptText(identifier).c_str(), input ? "true" : "false",
        QuantityOf(identifier).has_value() ? "true" : "false",
        JavaScriptText(UnitFigureOf(identifier)).c_str(), JavaScriptTexts(units).c_str(),
        CaptionsOf(identifier).c_str(),
        ByUnit(identifier, [identifier](const PlanningUnits& figureUnits) {
            return JavaScriptText(DefaultText(identifier, figureUnits, ','));
        }).c_str());
}

void WritePlanning() {
    std::puts(
        "\n// The planning section's figures, in the order in which the page passes their texts "
        "and\n// units to the core (web/RollExports.cpp): the roll's fields, the length of the "
        "web\n// (a unit, no text), the planning inputs.\nexport const kPlanFigures = [");
    for (const std::string_view figure : web::kPlanFigures) {
        WritePlanFigure(figure);
    }
    std::puts("];\n\nexport const kPlanResults = [");
    for (const PlanningResultDescription& result : kPlanningResults) {
        std::printf("    {id: %s, unitFigure: %s, captions: %s},\n",
                    JavaScriptText(result.identifier).c_str(),
                    JavaScriptText(result.unitOf).c_str(), CaptionsOf(result.identifier).c_str());
    }
    std::puts(
        "];\n\n// The questions, each with its inputs for the pitch given at once and as the "
        "label's\n// length and the gap (in the core's order, PitchForm).\nexport const "
        "kPlanModes = [");
    for (const PlanningModeDescription& mode : kPlanningModes) {
        std::vector<std::string_view> results;
        for (const std::string_view result : mode.results) {
            if (!result.empty()) {
                results.push_back(result);
            }
        }
        std::printf(
            "    {id: %s, command: %s, caption: %s,\n     inputs: [%s,\n              %s],\n"
            "     results: %s},\n",
            JavaScriptText(mode.identifier).c_str(), JavaScriptText(mode.command).c_str(),
            Caption(mode.caption, mode.englishCaption).c_str(),
            JavaScriptTexts(InputsOf(mode.mode, PitchForm::Pitch)).c_str(),
            JavaScriptTexts(InputsOf(mode.mode, PitchForm::LabelAndGap)).c_str(),
            JavaScriptTexts(results).c_str());
    }
    std::puts("];\n\nexport const kUnits = {");
    for (const UnitDescription& unit : kUnits) {
        std::printf("    %s: {symbol: %s},\n", JavaScriptText(unit.identifier).c_str(),
                    JavaScriptText(unit.symbol).c_str());
    }
    std::printf(
        "};\n\n// Why the length is below the closed form's.\nexport const kLengthNote = %s;\n",
        Caption(kLengthNote, kEnglishLengthNote).c_str());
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
    WritePlanning();
    return std::fflush(stdout) == 0 ? 0 : 1;
}
