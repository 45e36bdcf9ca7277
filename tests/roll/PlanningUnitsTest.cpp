// Planning questions asked in the planner's units: text for text the answers of the same
// questions typed in millimetres; answers on grids in inches, mils and micrometres held
// against the forward calculation; the pitch as label length plus gap; the messages for
// units and texts that cannot be read; the captions, defaults and options that the front
// ends take from the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ExtendedTypes.h"
#include "PlanningChecks.h"
#include "planning/DecimalGrid.h"
#include "planning/Planning.h"
#include "planning/PlanningInputs.h"
#include "planning/PlanningUnits.h"

namespace tuvek {
namespace {

// The fixture holds nothing; X is the number type that a typed test hands to BasicPlan and to the
// forward check. The expected texts are the same for each type in ExtendedTypes, so a type whose
// rounding changes a printed digit fails.
template <class X>
class PlanningInUnits : public testing::Test {};

TYPED_TEST_SUITE(PlanningInUnits, test::ExtendedTypes, test::ExtendedTypeNames);

using enum Unit;

// A figure of a question: its text, written with a decimal comma, and its unit.
struct Figure {
    // Views into string literals, so a Figure can be copied freely; a view of a temporary string
    // would dangle.
    std::string_view identifier;
    std::string_view text;                    // empty: the default text
    std::optional<Unit> unit = std::nullopt;  // nothing: the base unit
};

// The tables are written once with a decimal comma and run with both separators. With ',' the text
// comes back unchanged. Every comma is replaced, so a table text can use one only as its decimal
// separator.
std::string WithPoint(std::string text, char separator) {
    std::replace(text.begin(), text.end(), ',', separator);
    return text;
}

// The mode's question at its defaults with these figures; units first, so that a step
// left out starts at its unit's default.
PlanningRequest RequestOf(PlanningMode mode, const std::vector<Figure>& figures, char separator,
                          PitchForm form = PitchForm::Pitch) {
    // Three passes in a fixed order: units, then the steps that depend on them, then the typed
    // texts. Typed texts come last so that a step given in the figures wins over its unit's
    // default.
    PlanningRequest request = PlanningRequest::Defaults(mode, separator);
    request.pitch = form;
    for (const Figure& figure : figures) {
        // A figure may bring a unit, a text or both. Delka appears in the tables with a unit and
        // an empty text, so Text is not asked for it below.
        if (figure.unit.has_value()) {
            request.units.Set(figure.identifier, *figure.unit);
        }
    }
    // The defaults were filled in before any unit was set, so the steps are written anew. With
    // Vnejsi in inches KrokPrumeru becomes 0,0001; left at the millimetre text 0,01 it would mean
    // a hundredth of an inch, a far coarser grid.
    for (const char* step : {"KrokPrumeru", "KrokTloustky", "KrokKalibrace"}) {
        *request.texts.Text(step) = DefaultText(step, request.units, separator);
    }
    for (const Figure& figure : figures) {
        // An empty text keeps the default, so a table cannot use this helper to ask about an input
        // that is really empty; a blank one has to be written as a space.
        if (!figure.text.empty()) {
            *request.texts.Text(figure.identifier) = WithPoint(std::string(figure.text), separator);
        }
    }
    return request;
}

// Names the failing case in a trace: the command of the mode, then each input that the mode and
// pitch form use, with its text and unit symbol. An input without a unit is printed as its bare
// text.
std::string Describe(const PlanningRequest& request) {
    std::string text(DescriptionOf(request.mode).command);
    // The inputs depend on the pitch form as well as the mode, so both are passed, as the request
    // has them.
    for (const std::string_view input : InputsOf(request.mode, request.pitch)) {
        text += " " + std::string(input) + "=" + *request.texts.Text(input);
        if (const std::optional<Unit> unit = request.units.Of(input)) {
            text += std::string(Describe(*unit).symbol);
        }
    }
    return text;
}

// One question written twice. Each side has its own pitch form, so that a label length and a gap
// on one side can be held against their sum, typed as a pitch, on the other.
struct TwinCase {
    PlanningMode mode;
    PitchForm form;
    std::vector<Figure> inUnits;
    PitchForm millimetreForm;
    std::vector<Figure> inMillimetres;  // the same figures as typed in mm (and m)
};

// The millimetre texts must be the exact products, with no rounding, because the answers are
// compared whole: 4,724 mil times 0,0254 is 0,1199896 mm, and 820 ft times 0,3048 is 249,936 m.
// Where the pitch is the label plus the gap, the sum is exact too: 2,5 in is 63,5 mm, and with a
// gap of 3 mm that makes 66,5. The Roztec of 'abc' beside a label length and a gap shows that the
// unused pitch text does not affect the answer.
const TwinCase kTwins[] = {
    {PlanningMode::Labels,
     PitchForm::Pitch,
     {{"Vnitrni", "3", Inch},
      {"Tloustka", "5", Mil},
      {"Roztec", "2,5", Inch},
      {"Nabeh", "1", Inch},
      {"Dobeh", "0,5", Inch}},
     PitchForm::Pitch,
     {{"Vnitrni", "76,2"},
      {"Tloustka", "0,127"},
      {"Roztec", "63,5"},
      {"Nabeh", "25,4"},
      {"Dobeh", "12,7"}}},
    {PlanningMode::Labels,
     PitchForm::LabelAndGap,
     {{"DelkaEtikety", "60"}, {"Mezera", "3"}, {"Roztec", "abc"}},
     PitchForm::Pitch,
     {{"Roztec", "63"}}},
    {PlanningMode::Labels,
     PitchForm::LabelAndGap,
     {{"DelkaEtikety", "101,6"}, {"Mezera", "3,175"}, {"Zakazka", "1"}},
     PitchForm::Pitch,
     {{"Roztec", "104,775"}, {"Zakazka", "1"}}},
    {PlanningMode::Labels,
     PitchForm::LabelAndGap,
     {{"DelkaEtikety", "4", Inch}, {"Mezera", "0,125", Inch}, {"Vnejsi", "7,875", Inch}},
     PitchForm::Pitch,
     {{"Roztec", "104,775"}, {"Vnejsi", "200,025"}}},
    // doubles would add 0,1 and 0,2 to 0.30000000000000004
    {PlanningMode::Labels,
     PitchForm::LabelAndGap,
     {{"DelkaEtikety", "0,1"}, {"Mezera", "0,2"}},
     PitchForm::Pitch,
     {{"Roztec", "0,3"}}},
    {PlanningMode::OuterForLabels,
     PitchForm::Pitch,
     {{"Vnitrni", "1", Inch}, {"Tloustka", "120", Micrometre}, {"Nabeh", "20", Inch}},
     PitchForm::Pitch,
     {{"Vnitrni", "25,4"}, {"Tloustka", "0,12"}, {"Nabeh", "508"}}},
    {PlanningMode::OuterForLabels,
     PitchForm::LabelAndGap,
     {{"Vnitrni", "3", Inch}, {"DelkaEtikety", "2", Inch}, {"Mezera", "0,12", Inch}},
     PitchForm::Pitch,
     {{"Vnitrni", "76,2"}, {"Roztec", "53,848"}}},
    {PlanningMode::OuterForLength,
     PitchForm::Pitch,
     {{"CilDelka", "1000", Foot}, {"Tloustka", "4,724", Mil}},
     PitchForm::Pitch,
     {{"CilDelka", "304,8"}, {"Tloustka", "0,1199896"}}},
    {PlanningMode::ThicknessForLabels,
     PitchForm::Pitch,
     {{"Vnejsi", "8", Inch}, {"Roztec", "2,48", Inch}},
     PitchForm::Pitch,
     {{"Vnejsi", "203,2"}, {"Roztec", "62,992"}}},
    {PlanningMode::ThicknessFromLabels,
     PitchForm::Pitch,
     {{"Vnejsi", "10", Inch}, {"SoucasnyVnejsi", "5", Inch}, {"Vnitrni", "3", Inch}},
     PitchForm::Pitch,
     {{"Vnejsi", "254"}, {"SoucasnyVnejsi", "127"}, {"Vnitrni", "76,2"}}},
    {PlanningMode::ThicknessFromLength,
     PitchForm::Pitch,
     {{"DelkaNaKrabici", "820", Foot}, {"Dobeh", "2", Inch}},
     PitchForm::Pitch,
     {{"DelkaNaKrabici", "249,936"}, {"Dobeh", "50,8"}}},
    {PlanningMode::Ribbons,
     PitchForm::LabelAndGap,
     {{"DelkaPasky", "1476", Foot}, {"DelkaEtikety", "2,5", Inch}, {"Mezera", "3"}},
     PitchForm::Pitch,
     {{"DelkaPasky", "449,8848"}, {"Roztec", "66,5"}}},
    // 1000 ft of a 4 in pitch is 3000 labels exactly
    {PlanningMode::Ribbons,
     PitchForm::Pitch,
     {{"DelkaPasky", "1000", Foot}, {"Roztec", "4", Inch}, {"Zakazka", "3000"}},
     PitchForm::Pitch,
     {{"DelkaPasky", "304,8"}, {"Roztec", "101,6"}, {"Zakazka", "3000"}}},
};

// Both requests go through the same planner, and the complete answers must be equal, not merely
// close. A conversion that rounds before the calculation would show up here as a different last
// digit.
TYPED_TEST(PlanningInUnits, AnswersTextForTextThoseTypedInMillimetres) {
    using X = TypeParam;
    for (const char separator : {',', '.'}) {
        for (const TwinCase& c : kTwins) {
            const PlanningRequest inUnits = RequestOf(c.mode, c.inUnits, separator, c.form);
            const PlanningRequest inMillimetres =
                RequestOf(c.mode, c.inMillimetres, separator, c.millimetreForm);
            SCOPED_TRACE(Describe(inUnits) + " against " + Describe(inMillimetres));
            const PlanningAnswer answer = BasicPlan<X>(inUnits);
            // Without this check two answers that both failed with the same message would compare
            // equal, and the case would pass without comparing a single figure.
            ASSERT_FALSE(answer.unreached.has_value()) << answer.unreached->english;
            EXPECT_EQ(answer, BasicPlan<X>(inMillimetres));
            // Equality alone would not notice an error that both forms share, so the answer is
            // also held against the forward calculation.
            ExpectHeldAgainstTheForwardCalculation<X>(inUnits, answer);
        }
    }
}

// A question with at least one unit other than the default and the complete list of result texts
// expected for it. The cases use the plain pitch form, since the test leaves RequestOf's last
// parameter at its default.
struct UnitCase {
    PlanningMode mode;
    std::vector<Figure> figures;
    // In the order of the answer: the grid value that meets the target with what it gives, then
    // the neighbouring grid value that just misses it. For a target of 1000 ft, 8,5370 in gives
    // 1000,013 and 8,5369 in gives 999,992. A diameter steps down to its miss and a thickness
    // steps up, as 4,725 mil gives 4108 labels and 4,726 mil gives 4107. The ThicknessFromLabels
    // and ThicknessFromLength cases end with two more figures, a count and a length.
    std::vector<std::string> results;  // with a decimal comma
};

// Answers on grids in the unit of the field they answer, lengths in feet.
const UnitCase kUnitCases[] = {
    // 8,6773 in is 220,40342 mm, between the millimetre grid's 220,40 and 220,41
    {PlanningMode::OuterForLabels,
     {{"Vnejsi", "", Inch}},
     {"8,6773", "5000", "315,006", "8,6772", "4999", "314,999"}},
    {PlanningMode::OuterForLabels,
     {{"Vnejsi", "", Inch}, {"KrokPrumeru", "0,01"}},
     {"8,68", "5002", "315,186", "8,67", "4991", "314,457"}},
    {PlanningMode::OuterForLabels,
     {{"Vnejsi", "", Inch},
      {"Vnitrni", "3", Inch},
      {"Tloustka", "4", Mil},
      {"Roztec", "4", Inch},
      {"CilEtiket", "1000"},
      {"Delka", "", Foot}},
     {"5,4240", "1001", "333,800", "5,4239", "999", "333,007"}},
    {PlanningMode::OuterForLength,
     {{"Vnejsi", "", Inch}, {"CilDelka", "1000", Foot}, {"Delka", "", Foot}},
     {"8,5370", "1000,013", "8,5369", "999,992"}},
    {PlanningMode::OuterForLength,
     {{"Vnejsi", "", Inch},
      {"Vnitrni", "-1", Inch},
      {"CilDelka", "1000", Foot},
      {"Delka", "", Foot}},
     {"8,5593", "1000,009", "8,5592", "999,983"}},
    {PlanningMode::ThicknessForLabels,
     {{"Tloustka", "", Mil}},
     {"3,88", "5004", "315,290", "3,89", "4991", "314,438"}},
    {PlanningMode::ThicknessForLabels,
     {{"Tloustka", "", Micrometre}, {"CilEtiket", "4108"}},
     {"120", "4108", "258,836", "121", "4074", "256,706"}},
    {PlanningMode::ThicknessForLabels,
     {{"Tloustka", "", Inch}, {"CilEtiket", "4108"}},
     {"0,00472", "4112", "259,097", "0,00473", "4104", "258,585"}},
    {PlanningMode::ThicknessFromLabels,
     {{"Tloustka", "", Mil}, {"EtiketNaKrabici", "4108"}},
     {"4,725", "4108", "258,809", "4,726", "4107", "258,764", "1451", "91,423"}},
    {PlanningMode::ThicknessFromLabels,
     {{"Tloustka", "", Mil},
      {"Vnejsi", "8", Inch},
      {"Vnitrni", "3", Inch},
      {"Roztec", "1,125", Inch},
      {"EtiketNaKrabici", "4000"},
      {"SoucasnyVnejsi", "5,5", Inch},
      {"Delka", "", Foot}},
     {"9,578", "4001", "375,168", "9,579", "3993", "374,365", "1541", "144,483"}},
    {PlanningMode::ThicknessFromLength,
     {{"Tloustka", "", Inch}, {"DelkaNaKrabici", "820", Foot}, {"Delka", "", Foot}},
     {"0,004893", "820,073", "0,004894", "819,936", "1401", "289,685"}},
    {PlanningMode::ThicknessFromLength,
     {{"Tloustka", "", Micrometre}, {"KrokKalibrace", "1"}, {"DelkaNaKrabici", "300"}},
     {"103", "301,627", "104", "298,748", "1691", "106,569"}},
};

// The expected texts fix the digits printed as well as the values, so a change to a default, a
// step or the number of decimals shows up here even when the calculation itself is right.
TYPED_TEST(PlanningInUnits, AnswersOnGridsInTheirUnitsHeldAgainstTheForwardCalculation) {
    using X = TypeParam;
    for (const char separator : {',', '.'}) {
        for (const UnitCase& c : kUnitCases) {
            const PlanningRequest request = RequestOf(c.mode, c.figures, separator);
            SCOPED_TRACE(Describe(request));
            const PlanningAnswer answer = BasicPlan<X>(request);
            ASSERT_FALSE(answer.unreached.has_value()) << answer.unreached->english;
            std::vector<std::string> expected;
            for (const std::string& text : c.results) {
                // The results must use the separator of the request, so the expected texts are
                // converted in the same way as the typed ones.
                expected.push_back(WithPoint(text, separator));
            }
            // An ASSERT, so that the forward check runs only on an answer that has the expected
            // number of results with the expected texts.
            ASSERT_EQ(answer.results, expected);
            ExpectHeldAgainstTheForwardCalculation<X>(request, answer);
        }
    }
}

// A figure, a unit text that it must refuse, and the complete message in both languages, including
// the list of units that it does accept.
struct UnitErrorCase {
    std::string_view identifier;
    std::string_view typed;
    const char* english;
    const char* czech;
};

TEST(PlanningUnits, UnitsThatAFigureDoesNotHave) {
    // The units offered belong to the quantity, not to the single field: Mezera is answered with
    // the units of the pitch. Texts are matched with their case, so 'IN' is refused although 'in'
    // is offered.
    const UnitErrorCase cases[] = {
        {"Vnejsi", "mil", "'mil' is not a unit of the diameter; use mm or in",
         "'mil' není jednotka průměru; zadejte mm nebo in"},
        {"Tloustka", "cm", "'cm' is not a unit of the thickness; use mm, um, mil or in",
         "'cm' není jednotka tloušťky; zadejte mm, µm, mil nebo in"},
        {"Rychlost", "ips", "'ips' is not a unit of the speed; use mm/s, in/s or m/min",
         "'ips' není jednotka rychlosti; zadejte mm/s, in/s nebo m/min"},
        {"Delka", "mm", "'mm' is not a unit of the length of the web; use m or ft",
         "'mm' není jednotka délky pásu; zadejte m nebo ft"},
        {"Nabeh", "m", "'m' is not a unit of the web without labels; use mm or in",
         "'m' není jednotka pásu bez etiket; zadejte mm nebo in"},
        {"DelkaPasky", "in", "'in' is not a unit of the length of the ribbon; use m or ft",
         "'in' není jednotka délky pásky; zadejte m nebo ft"},
        {"Mezera", "IN", "'IN' is not a unit of the pitch; use mm or in",
         "'IN' není jednotka rozteče; zadejte mm nebo in"},
        {"VedleSebe", "mm", "'mm' is not a unit: this figure has none",
         "'mm' není jednotka: tento údaj jednotku nemá"},
        // a step is in the unit of the field that it steps
        {"KrokPrumeru", "in", "'in' is not a unit: this figure has none",
         "'in' není jednotka: tento údaj jednotku nemá"},
        {"Konec", "mm", "'mm' is not a unit: this figure has none",
         "'mm' není jednotka: tento údaj jednotku nemá"},
    };
    for (const UnitErrorCase& c : cases) {
        SCOPED_TRACE(std::string(c.identifier) + " " + std::string(c.typed));
        // Fresh units for each case, so that the comparison after the catch can show that a
        // refused Set has changed nothing.
        PlanningUnits units;
        try {
            units.Set(c.identifier, c.typed);
            // Reached only if Set accepts the text. It records a failure and goes on, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const PlanningError& error) {
            // The error names the figure that was passed in, even for a step, whose unit really
            // belongs to another field.
            EXPECT_EQ(error.Identifier(), c.identifier);
            EXPECT_EQ(error.Message(), c.english);
            EXPECT_EQ(error.Texts().czech, c.czech);
        }
        EXPECT_EQ(units, PlanningUnits());
    }
    // The enumerator as well as the text: a unit of another quantity is refused alike.
    PlanningUnits units;
    EXPECT_THROW(units.Set("Vnejsi", Unit::Mil), PlanningError);
    EXPECT_THROW(units.Set("Delka", Unit::Millimetre), PlanningError);
    // The micro sign is written as its two UTF-8 bytes. The escape ends before the m because m is
    // not a hexadecimal digit; a letter from a to f there would be read as part of it.
    units.Set("Tloustka", "\xC2\xB5m");
    units.Set("Rychlost", Unit::MetrePerMinute);
    EXPECT_EQ(units.Of("Tloustka"), Unit::Micrometre);
    // Only Tloustka was set. Its step and the result TloustkaZRole have no unit stored for
    // themselves and report that of the field they follow, so the three cannot disagree.
    EXPECT_EQ(units.Of("KrokTloustky"), Unit::Micrometre);
    EXPECT_EQ(units.Of("TloustkaZRole"), Unit::Micrometre);
    EXPECT_EQ(units.Of("Rychlost"), Unit::MetrePerMinute);
    EXPECT_EQ(units.Of("VedleSebe"), std::nullopt);
}

// One question that must be refused, with the single figure that has to take the blame and the
// English message in full. The Czech one is checked only for its opening and for being different.
struct TextErrorCase {
    PlanningMode mode;
    PitchForm form;
    std::vector<Figure> figures;
    std::string_view named;  // the figure that the error names
    const char* english;
    // False where two texts are at fault together: 1E4932 as label length and again as gap add up
    // to 2E4932, which a check of one text by itself cannot see. The error then names
    // DelkaEtikety.
    bool alone = true;  // whether the figure's text alone is what cannot be read
};

// Under IsAnError a roll's field or a part of the pitch that is no number is an error that
// names it, as every planning input that cannot be read is, in any unit; the same text
// under CountsAsZero counts as 0.
TYPED_TEST(PlanningInUnits, TextsThatCannotBeRead) {
    using X = TypeParam;
    // These are read with a decimal comma, so 0.12 is no number. A unit typed into the text is
    // refused even when it is the selected one, as in '5 mil'. 1E-400 is refused in the same words
    // as 0. The digits allowed in a step depend on its unit: 17 digits are one too many in inches,
    // where the limit is 16, while micrometres allow 18.
    const TextErrorCase cases[] = {
        {PlanningMode::Labels,
         PitchForm::Pitch,
         {{"Tloustka", "0.12"}},
         "Tloustka",
         "'0.12' is not a number"},
        {PlanningMode::Labels,
         PitchForm::Pitch,
         {{"Tloustka", "5 mil", Mil}},
         "Tloustka",
         "'5 mil' is not a number"},
        {PlanningMode::OuterForLabels,
         PitchForm::Pitch,
         {{"Vnitrni", " ", Inch}},
         "Vnitrni",
         "' ' is not a number"},
        {PlanningMode::Labels,
         PitchForm::LabelAndGap,
         {{"DelkaEtikety", "abc"}},
         "DelkaEtikety",
         "'abc' is not a number"},
        {PlanningMode::Ribbons,
         PitchForm::LabelAndGap,
         {{"Mezera", "3 mm", Inch}},
         "Mezera",
         "'3 mm' is not a number"},
        {PlanningMode::Labels,
         PitchForm::LabelAndGap,
         {{"DelkaEtikety", "1E4932"}, {"Mezera", "1E4932"}},
         "DelkaEtikety",
         "'1E4932' and the gap add up to a number beyond the range of numbers",
         false},
        {PlanningMode::Labels,
         PitchForm::Pitch,
         {{"Nabeh", "1,5x", Inch}},
         "Nabeh",
         "'1,5x' is not a number"},
        {PlanningMode::Labels,
         PitchForm::Pitch,
         {{"Dobeh", "-0,1", Inch}},
         "Dobeh",
         "'-0,1' is below 0"},
        {PlanningMode::OuterForLength,
         PitchForm::Pitch,
         {{"CilDelka", "x", Foot}},
         "CilDelka",
         "'x' is not a number"},
        {PlanningMode::OuterForLength,
         PitchForm::Pitch,
         {{"CilDelka", "1E400", Foot}},
         "CilDelka",
         "'1E400' is beyond the range of numbers"},
        {PlanningMode::Ribbons,
         PitchForm::Pitch,
         {{"DelkaPasky", "0", Foot}},
         "DelkaPasky",
         "'0' is not above 0"},
        {PlanningMode::Ribbons,
         PitchForm::Pitch,
         {{"DelkaPasky", "1E-400"}},
         "DelkaPasky",
         "'1E-400' is not above 0"},
        {PlanningMode::ThicknessFromLabels,
         PitchForm::Pitch,
         {{"SoucasnyVnejsi", "abc", Inch}},
         "SoucasnyVnejsi",
         "'abc' is not a number"},
        {PlanningMode::ThicknessFromLabels,
         PitchForm::Pitch,
         {{"EtiketNaKrabici", "4000,5"}},
         "EtiketNaKrabici",
         "'4000,5' is not a whole number from 1 to 999999999999999999"},
        {PlanningMode::ThicknessFromLength,
         PitchForm::Pitch,
         {{"DelkaNaKrabici", "-250"}},
         "DelkaNaKrabici",
         "'-250' is not above 0"},
        // steps in inches and mils have two digits fewer: the factor's 254 add them
        {PlanningMode::OuterForLabels,
         PitchForm::Pitch,
         {{"Vnejsi", "", Inch}, {"KrokPrumeru", "12345678901234567"}},
         "KrokPrumeru",
         "'12345678901234567' is not a step: a number above 0 without sign or exponent, with "
         "at most 9 decimals and 16 digits"},
        {PlanningMode::ThicknessFromLabels,
         PitchForm::Pitch,
         {{"Tloustka", "", Micrometre}, {"KrokKalibrace", "0,0000000001"}},
         "KrokKalibrace",
         "'0,0000000001' is not a step: a number above 0 without sign or exponent, with at "
         "most 9 decimals and 18 digits"},
    };
    for (const TextErrorCase& c : cases) {
        PlanningRequest request = RequestOf(c.mode, c.figures, ',', c.form);
        // Set after RequestOf, which leaves the default. The checks after the loop rely on that
        // default to see the same kinds of text counted as 0.
        request.rollFields = NoNumber::IsAnError;
        SCOPED_TRACE(Describe(request));
        try {
            // The answer is dropped on purpose; only the exception matters here.
            BasicPlan<X>(request);
            ADD_FAILURE() << "no error";
        } catch (const PlanningError& error) {
            EXPECT_EQ(error.Identifier(), c.named);
            EXPECT_EQ(error.Message(), c.english);
            const std::string& typed = *request.texts.Text(c.named);
            // The Czech text must quote the input exactly as typed, blanks included, and the next
            // check catches a message left in English.
            EXPECT_TRUE(error.Texts().czech.starts_with("'" + typed + "' "));
            EXPECT_NE(error.Texts().czech, error.Texts().english);
            if (c.alone) {
                // Checking one input by itself must give the same texts in both languages as
                // planning the whole question, so a front end that checks field by field shows
                // what the plan would report.
                EXPECT_EQ(CheckPlanningInput(c.named, typed, ',', request.units), error.Texts());
            }
        }
    }
    // Under CountsAsZero the roll's fields and the pitch's parts that are no numbers count
    // as 0, as in the window.
    PlanningRequest request = RequestOf(PlanningMode::Labels, {{"Tloustka", "0.12"}}, ',');
    EXPECT_EQ(BasicPlan<X>(request).unreached->english,
              "The thickness of the label must be above 0.");
    request =
        RequestOf(PlanningMode::Labels, {{"DelkaEtikety", "abc"}}, ',', PitchForm::LabelAndGap);
    // 'abc' counts as a label length of 0, which leaves the default gap of 3 as the whole pitch: 0
    // + 3 equals a typed Roztec of 3.
    EXPECT_EQ(BasicPlan<X>(request),
              BasicPlan<X>(RequestOf(PlanningMode::Labels, {{"Roztec", "3"}}, ',')));
    EXPECT_EQ(CheckPlanningInput("Tloustka", "0,12", ',', request.units), std::nullopt);
    // The check of a single input reports a roll field out of range as an error even though this
    // request counts unreadable roll fields as 0.
    EXPECT_EQ(CheckPlanningInput("Tloustka", "1E400", ',', request.units)->english,
              "'1E400' is beyond the range of numbers");
}

// Holds the tables to the rules that front ends rely on when they build labels and options from
// them, so a new row that breaks one fails here.
TEST(PlanningUnits, CaptionsDefaultsAndOptions) {
    PlanningUnits units;
    units.Set("Vnejsi", Unit::Inch);
    units.Set("Tloustka", Unit::Mil);
    units.Set("Delka", Unit::Foot);
    // Only three units are set, yet the captions of steps and results change with them:
    // KrokTloustky shows mil, NejmensiVnejsi in and ZbyvaDelka ft. Vnitrni stays in mm, because
    // each diameter has its own unit. A figure without a unit gets no brackets.
    EXPECT_EQ(CaptionOf("Vnejsi", units, Language::Czech), "Vnější průměr role [in]");
    EXPECT_EQ(CaptionOf("KrokTloustky", units, Language::English), "Step of the thickness [mil]");
    EXPECT_EQ(CaptionOf("NejmensiVnejsi", units, Language::English),
              "Smallest outer diameter [in]");
    EXPECT_EQ(CaptionOf("ZbyvaDelka", units, Language::Czech), "Délka pásu na roli nyní [ft]");
    EXPECT_EQ(CaptionOf("Delka", units, Language::English), "Length of the web [ft]");
    EXPECT_EQ(CaptionOf("Vnitrni", units, Language::Czech), "Vnitřní průměr role [mm]");
    EXPECT_EQ(CaptionOf("VedleSebe", units, Language::Czech), "Etiket vedle sebe");
    EXPECT_EQ(CaptionOf("EtiketNaPasku", units, Language::English), "Whole labels per ribbon");

    // A step's default in another unit is the largest power of ten in it that is not
    // coarser than the default in millimetres.
    struct StepCase {
        std::string_view step;
        Unit unit;
        const char* text;
    };
    // For KrokTloustky in mils, 0,1 mil is 0,00254 mm and coarser than the default of 0,001 mm,
    // while 0,01 mil is 0,000254 mm and fits, so the default is 0,01.
    const StepCase steps[] = {
        {"KrokPrumeru", Millimetre, "0,01"},     {"KrokPrumeru", Inch, "0,0001"},
        {"KrokTloustky", Millimetre, "0,001"},   {"KrokTloustky", Micrometre, "1"},
        {"KrokTloustky", Mil, "0,01"},           {"KrokTloustky", Inch, "0,00001"},
        {"KrokKalibrace", Millimetre, "0,0001"}, {"KrokKalibrace", Micrometre, "0,1"},
        {"KrokKalibrace", Mil, "0,001"},         {"KrokKalibrace", Inch, "0,000001"},
    };
    for (const StepCase& c : steps) {
        SCOPED_TRACE(std::string(c.step) + " in " + std::string(Describe(c.unit).identifier));
        PlanningUnits stepUnits;
        // A step refuses a unit of its own, so the unit is set on the field that it steps, which
        // UnitFigureOf finds.
        stepUnits.Set(UnitFigureOf(c.step), c.unit);
        const std::string text = DefaultText(c.step, stepUnits, ',');
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(DefaultText(c.step, stepUnits, '.'), WithPoint(c.text, '.'));
        // The default text is read back through the same function that reads typed steps, which
        // also shows that each default is a valid step.
        const DecimalGrid grid = ReadPlanningStep(c.step, text, c.unit, ',');
        const double base =
            ReadPlanningStep(c.step, DefaultText(c.step, PlanningUnits(), ','), Millimetre, ',')
                .Step();
        // Both steps are compared in millimetres. Together the two checks pin the power of ten:
        // 0,0001 in is 0,00254 mm, not above 0,01, and ten times that is 0,0254 mm, which is above
        // it. Equality must pass the first check, since 1 µm is exactly the default of 0,001 mm.
        EXPECT_LE(grid.Step(), base);
        EXPECT_GT(grid.Step() * 10, base);
    }
    // Tloustka is set to mils here and its default text is still 0.12: the default of a step
    // follows the unit, that of this field does not.
    EXPECT_EQ(DefaultText("Tloustka", units, '.'), "0.12");
    EXPECT_EQ(DefaultText("DelkaPasky", units, ','), "450");

    // Every figure has an option of its own, and so has every unit.
    std::set<std::string> options;
    std::vector<std::string_view> figures;
    for (const FieldDescription& field : kRollFields) {
        figures.push_back(field.identifier);
    }
    for (const PlanningInputDescription& input : kPlanningInputs) {
        figures.push_back(input.identifier);
    }
    // Added by hand because Delka is not an input: it stands for the unit of the lengths in the
    // answers, yet needs an option like the others.
    figures.push_back("Delka");
    for (const std::string_view figure : figures) {
        SCOPED_TRACE(figure);
        const std::string option = FigureOption(figure);
        EXPECT_FALSE(option.empty());
        // insert reports false in second when the text is already there, which is how a duplicate
        // option is caught.
        EXPECT_TRUE(options.insert(option).second);
        if (QuantityOf(figure).has_value()) {
            EXPECT_TRUE(options.insert(option + "-unit").second);
            // A figure that has a quantity must carry its own unit; if it followed another figure,
            // its '-unit' option would have nothing of its own to set.
            EXPECT_EQ(UnitFigureOf(figure), figure);
        }
    }
    EXPECT_EQ(FigureOption("Vnejsi"), "outer");
    EXPECT_EQ(FigureOption("Delka"), "web-length");
    // A result is not something the user can give, so it has no option and the text is empty.
    EXPECT_EQ(FigureOption("NejmensiVnejsi"), "");
    // Every result with a unit follows a figure with a unit of its own, of its base unit.
    for (const PlanningResultDescription& result : kPlanningResults) {
        SCOPED_TRACE(result.identifier);
        // Either both are filled or neither is: a result cannot show a unit without naming the
        // figure that decides it.
        EXPECT_EQ(result.unitOf.empty(), result.unit.empty());
        if (!result.unitOf.empty()) {
            // The first unit that UnitsOf lists is the base unit, so the order of that list
            // matters. The figure named by unitOf must have a quantity, or there is nothing to
            // look the units up by.
            EXPECT_EQ(Describe(UnitsOf(*QuantityOf(result.unitOf)).front()).symbol, result.unit);
        }
    }
    for (const PlanningInputDescription& input : kPlanningInputs) {
        SCOPED_TRACE(input.identifier);
        if (input.quantity.has_value()) {
            EXPECT_EQ(Describe(UnitsOf(*input.quantity).front()).symbol, input.unit);
        }
        // Holds in both directions: each step names the field that it steps, and no other kind of
        // input names one.
        EXPECT_EQ(input.kind == PlanningInputKind::Step, !input.steps.empty());
    }
}

}  // namespace
}  // namespace tuvek
