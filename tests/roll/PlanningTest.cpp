// The planning questions from texts to texts, as the front ends ask them: a table of
// cases per mode, in both decimal separators, every answer of an inverse mode held against
// the whole-labels mode and the forward calculation at the answer and one step beside it;
// the messages for targets that cannot be met and for inputs that cannot be read; and the
// tables that the front ends build their fields from.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ExtendedTypes.h"
#include "PlanningChecks.h"
#include "calculation/RollCalculation.h"
#include "calculation/RollFields.h"
#include "planning/Planning.h"
#include "planning/PlanningInputs.h"
#include "planning/WholeLabels.h"

namespace tuvek {
namespace {

// The fixture holds no state; it exists so that the bodies below run once for each type in the
// list registered next. Each body passes its `TypeParam` to `BasicPlan<X>`, and through the checks
// in PlanningChecks.h to the forward calculation, so both sides of a comparison use the same
// arithmetic. The tables of cases are shared, so a result must come out to the same digits with
// each of the types.
template <class X>
class Planning : public testing::Test {};

// GoogleTest needs the suite tied to its type list before the first `TYPED_TEST` that uses it. The
// third argument supplies the names that tell the instances apart in the test output.
TYPED_TEST_SUITE(Planning, test::ExtendedTypes, test::ExtendedTypeNames);

// Replaces each comma, not just the first, so it suits bare numbers only: "31,6" becomes "31.6",
// but a sentence would lose its punctuation too. With ',' as the separator the text comes back
// unchanged. The settings and the expected results both go through it, which lets one table serve
// both separators.
std::string WithPoint(std::string text, char separator) {
    std::replace(text.begin(), text.end(), ',', separator);
    return text;
}

// The defaults with some inputs set, by identifier; texts written with a decimal comma.
using Settings = std::vector<std::pair<std::string_view, std::string_view>>;

// Settings are laid over the defaults in their order, so a second entry for the same identifier
// would win. The identifier has to be one that `Text` knows: it gives null for others, as the
// tables test shows at its end, and the pointer is written through here without a check.
PlanningTexts TextsOf(const Settings& settings, char separator) {
    PlanningTexts texts = PlanningTexts::Defaults(separator);
    for (const auto& [identifier, text] : settings) {
        *texts.Text(identifier) = WithPoint(std::string(text), separator);
    }
    return texts;
}

// Builds the part of a trace message that tells which case failed, such as "Nabeh=15,8 Dobeh=15,8
// ". Each pair ends in a space, so the caller can append its own words directly; a case that runs
// on the bare defaults adds nothing. The values keep the comma of the table, whichever separator
// the run uses.
std::string Describe(const Settings& settings) {
    std::string text;
    for (const auto& [identifier, value] : settings) {
        text += std::string(identifier) + "=" + std::string(value) + " ";
    }
    return text;
}

// One question that has an answer. An empty `settings` asks it of the defaults: for the labels
// mode that is 258835.6 mm of web at a pitch of 63 mm, 4108 whole labels, and 100000 / 4108 =
// 24.3, so 25 rolls.
struct Case {
    PlanningMode mode;
    Settings settings;
    // The order matters, because the forward check picks entries by index. Labels mode: labels in
    // one lane, labels in all, rolls. Inverse by labels: the answer, its labels and its metres,
    // then the same three one step beside it. Inverse by length: the answer and its metres, then
    // the same two beside it. The two modes that work from the box append the labels and the
    // metres on the roll now. Ribbons: labels per ribbon, then ribbons.
    std::vector<std::string> results;  // with a decimal comma
};

// The defaults: 200, 20, 0,12 (258835.60009999643 mm of web), 63, 100; no leader or
// trailer, 1 across, an order of 100000, 5000 labels or 300 m wanted, steps 0,01 and 0,001.
const Case kCases[] = {
    {PlanningMode::Labels, {}, {"4108", "4108", "25"}},
    // the roll's own figure shows 4109,0 for this pitch
    {PlanningMode::Labels, {{"Roztec", "62,993"}, {"VedleSebe", "2"}}, {"4108", "8216", "13"}},
    // 258835.6001 − 4108 × 63 = 31.6001 mm to spare
    {PlanningMode::Labels, {{"Nabeh", "31,6"}}, {"4108", "4108", "25"}},
    {PlanningMode::Labels, {{"Nabeh", "31,61"}}, {"4107", "4107", "25"}},
    {PlanningMode::Labels, {{"Nabeh", "15,8"}, {"Dobeh", "15,8"}}, {"4108", "4108", "25"}},
    {PlanningMode::Labels, {{"Dobeh", "31,61"}}, {"4107", "4107", "25"}},
    {PlanningMode::Labels, {{"VedleSebe", "3"}, {"Zakazka", "12324"}}, {"4108", "12324", "1"}},
    {PlanningMode::Labels, {{"VedleSebe", "3"}, {"Zakazka", "12325"}}, {"4108", "12324", "2"}},
    {PlanningMode::Labels, {{"Zakazka", " 102700 "}}, {"4108", "4108", "25"}},
    {PlanningMode::Labels, {{"Zakazka", "102701"}}, {"4108", "4108", "26"}},
    {PlanningMode::Labels, {{"Tloustka", "1E-15"}}, {"∞", "∞", "1"}},
    // the print speed plays no part
    {PlanningMode::Labels, {{"Rychlost", "0"}}, {"4108", "4108", "25"}},

    {PlanningMode::OuterForLabels, {}, {"220,41", "5000", "315,023", "220,40", "4998", "314,934"}},
    {PlanningMode::OuterForLabels,
     {{"CilEtiket", "4108"}},
     {"199,99", "4108", "258,812", "199,98", "4107", "258,789"}},
    {PlanningMode::OuterForLabels,
     {{"CilEtiket", "4108"}, {"Roztec", "62,993"}},
     {"199,98", "4108", "258,789", "199,97", "4107", "258,765"}},
    // 10000 across 3 lanes: 3334 in each
    {PlanningMode::OuterForLabels,
     {{"CilEtiket", "10000"}, {"VedleSebe", "3"}},
     {"180,37", "10002", "210,047", "180,36", "9999", "210,026"}},
    {PlanningMode::OuterForLabels,
     {{"Nabeh", "500"}, {"Dobeh", "250"}},
     {"220,67", "5000", "315,768", "220,66", "4999", "315,742"}},
    {PlanningMode::OuterForLabels,
     {{"Vnitrni", "76"}, {"Tloustka", "0,08"}, {"Roztec", "100"}, {"CilEtiket", "2000"}},
     {"161,76", "2000", "200,046", "161,75", "1997", "199,791"}},
    {PlanningMode::OuterForLabels,
     {{"KrokPrumeru", "1"}},
     {"221", "5026", "316,698", "220", "4981", "313,824"}},
    {PlanningMode::OuterForLabels,
     {{"KrokPrumeru", "0,5"}},
     {"220,5", "5004", "315,259", "220,0", "4981", "313,824"}},
    {PlanningMode::OuterForLabels,
     {{"Vnitrni", "0"}},
     {"219,51", "5000", "315,023", "219,50", "4999", "314,994"}},
    // a core below zero
    {PlanningMode::OuterForLabels,
     {{"Vnitrni", "-20"}, {"CilEtiket", "4108"}},
     {"199,98", "4108", "258,820", "199,97", "4107", "258,791"}},
    // the most labels that 18 digits ask for
    {PlanningMode::OuterForLabels,
     {{"CilEtiket", "999999999999999999"}},
     {"3102530336,63", "1000000000001347128", "63000000000084869,100", "3102530336,62",
      "999999999994900414", "62999999999678726,100"}},

    {PlanningMode::OuterForLength, {}, {"215,14", "300,006", "215,13", "299,981"}},
    {PlanningMode::OuterForLength,
     {{"CilDelka", "258,835"}},
     {"200,00", "258,836", "199,99", "258,812"}},
    // 0,1 m asks for 100 mm, not for the double nearest 0.1 times 1000
    {PlanningMode::OuterForLength, {{"CilDelka", "0,1"}}, {"20,48", "0,126", "20,47", "0,064"}},
    {PlanningMode::OuterForLength,
     {{"Vnitrni", "76"}, {"Tloustka", "0,08"}, {"CilDelka", "1000"}},
     {"328,17", "1000,181", "328,16", "999,893"}},
    {PlanningMode::OuterForLength,
     {{"CilDelka", "1E20"}},
     {"123608670620,31", "1,00000000000007E20", "123608670620,30", "9,9999999999991E19"}},

    {PlanningMode::ThicknessForLabels,
     {},
     {"0,098", "5032", "317,059", "0,099", "4982", "313,871"}},
    {PlanningMode::ThicknessForLabels,
     {{"CilEtiket", "4108"}},
     {"0,120", "4108", "258,836", "0,121", "4074", "256,706"}},
    {PlanningMode::ThicknessForLabels,
     {{"CilEtiket", "4108"}, {"Roztec", "62,993"}},
     {"0,120", "4108", "258,836", "0,121", "4075", "256,706"}},
    {PlanningMode::ThicknessForLabels,
     {{"Vnejsi", "400"}, {"Vnitrni", "76"}, {"Roztec", "100"}, {"CilEtiket", "2000"}},
     {"0,603", "2002", "200,209", "0,604", "1999", "199,982"}},
    {PlanningMode::ThicknessForLabels,
     {{"CilEtiket", "100"}, {"KrokTloustky", "0,01"}},
     {"4,72", "100", "6,303", "4,73", "99", "6,291"}},
    {PlanningMode::ThicknessForLabels,
     {{"Vnitrni", "-20"}, {"CilEtiket", "4108"}},
     {"0,120", "4109", "258,878", "0,121", "4074", "256,699"}},

    // The defaults: 4000 labels on the box, 120 mm now, a step of 0,0001.
    {PlanningMode::ThicknessFromLabels,
     {},
     {"0,1232", "4002", "252,134", "0,1233", "3998", "251,903", "1413", "89,040"}},
    {PlanningMode::ThicknessFromLabels,
     {{"EtiketNaKrabici", "4108"}},
     {"0,1200", "4108", "258,836", "0,1201", "4105", "258,659", "1451", "91,431"}},
    // the roll untouched: as many now as on the box
    {PlanningMode::ThicknessFromLabels,
     {{"EtiketNaKrabici", "4108"}, {"SoucasnyVnejsi", "200"}},
     {"0,1200", "4108", "258,836", "0,1201", "4105", "258,659", "4108", "258,836"}},
    {PlanningMode::ThicknessFromLabels,
     {{"Vnejsi", "300"},
      {"Vnitrni", "76"},
      {"Roztec", "101,6"},
      {"EtiketNaKrabici", "5000"},
      {"VedleSebe", "2"},
      {"Nabeh", "500"},
      {"Dobeh", "300"},
      {"SoucasnyVnejsi", "150"}},
     {"0,2592", "5000", "254,830", "0,2593", "4994", "254,533", "974", "50,381"}},
    // a roll used up to its core
    {PlanningMode::ThicknessFromLabels,
     {{"SoucasnyVnejsi", "20"}},
     {"0,1232", "4002", "252,134", "0,1233", "3998", "251,903", "0", "0"}},
    {PlanningMode::ThicknessFromLabels,
     {{"Vnitrni", "-20"}, {"EtiketNaKrabici", "4108"}, {"KrokKalibrace", "0,001"}},
     {"0,120", "4109", "258,878", "0,121", "4074", "256,699", "1451", "91,431"}},
    {PlanningMode::ThicknessFromLength,
     {},
     {"0,1242", "250,094", "0,1243", "249,929", "1402", "88,338"}},
    {PlanningMode::ThicknessFromLength,
     {{"DelkaNaKrabici", "258,835"}},
     {"0,1200", "258,836", "0,1201", "258,659", "1451", "91,431"}},
    {PlanningMode::ThicknessFromLength,
     {{"Vnejsi", "300"},
      {"Vnitrni", "76"},
      {"Roztec", "100"},
      {"DelkaNaKrabici", "1000"},
      {"SoucasnyVnejsi", "299,99"},
      {"KrokKalibrace", "0,001"}},
     {"0,066", "1001,679", "0,067", "986,798", "10016", "1001,626"}},

    // The defaults: a pitch of 63 mm, 1 across, 450 m of ribbon, an order of 100000.
    {PlanningMode::Ribbons, {}, {"7142", "15"}},
    {PlanningMode::Ribbons, {{"VedleSebe", "2"}}, {"14284", "8"}},
    // exact multiples and just below: 300 m of 30 mm is 10000 labels
    {PlanningMode::Ribbons,
     {{"Roztec", "30"}, {"DelkaPasky", "300"}, {"Zakazka", "10000"}},
     {"10000", "1"}},
    {PlanningMode::Ribbons,
     {{"Roztec", "30"}, {"DelkaPasky", "300"}, {"Zakazka", "10001"}},
     {"10000", "2"}},
    {PlanningMode::Ribbons,
     {{"Roztec", "30"}, {"DelkaPasky", "299,999999999999"}, {"Zakazka", "10000"}},
     {"9999", "2"}},
    {PlanningMode::Ribbons,
     {{"Roztec", "30"}, {"DelkaPasky", "300"}, {"VedleSebe", "3"}, {"Zakazka", "90000"}},
     {"30000", "3"}},
    {PlanningMode::Ribbons,
     {{"Roztec", "30"}, {"DelkaPasky", "300"}, {"VedleSebe", "3"}, {"Zakazka", "90001"}},
     {"30000", "4"}},
    // the digits as typed: a tenth of a millimetre is no double, 2999 labels in doubles
    {PlanningMode::Ribbons,
     {{"Roztec", "0,1"}, {"DelkaPasky", "0,3"}, {"Zakazka", "3000"}},
     {"3000", "1"}},
    {PlanningMode::Ribbons, {{"Roztec", "101,6"}, {"DelkaPasky", "304,8"}}, {"3000", "34"}},
    {PlanningMode::Ribbons,
     {{"Roztec", "1E-300"}, {"DelkaPasky", "1E300"}, {"Zakazka", "999999999999999999"}},
     {"1" + std::string(603, '0'), "1"}},
};

// Two independent checks per case: the exact texts from the table, then the answer put back into
// the labels mode or the forward calculation. The table alone would accept a wrong figure copied
// into it; the second check alone would miss a change in the number of decimals. The last
// expectation shows why whole labels need their own mode: 258835.6 / 62.993 is about 4108.96,
// which the roll's one-decimal figure rounds to 4109.0 though only 4108 labels are complete.
TYPED_TEST(Planning, AnswersHeldAgainstTheLabelsModeAndTheForwardCalculation) {
    using X = TypeParam;
    // The outer loop repeats the whole table with a decimal point, so reading the inputs and
    // writing the results must both follow the separator that is passed in.
    for (const char separator : {',', '.'}) {
        for (const Case& c : kCases) {
            const PlanningModeDescription& mode = DescriptionOf(c.mode);
            // The trace lasts until the end of this iteration and is added to failures inside the
            // shared check as well, which on their own would not tell the case or the separator.
            SCOPED_TRACE(std::string(mode.command) + " " + Describe(c.settings) + "with '" +
                         separator + "'");
            const PlanningTexts texts = TextsOf(c.settings, separator);
            const PlanningAnswer answer = BasicPlan<X>(c.mode, texts, separator);
            // Fatal, because an answer with a message has no results and the steps below index
            // into them. An `ASSERT` returns from the test body, so the first such case also ends
            // the run of the remaining cases for this type.
            ASSERT_FALSE(answer.unreached.has_value()) << answer.unreached->english;
            std::vector<std::string> expected;
            for (const std::string& text : c.results) {
                expected.push_back(WithPoint(text, separator));
            }
            // Comparing the whole vector settles its length as well as its texts. The forward
            // check reads fixed positions, up to `results[4]`, without testing the size, so this
            // has to pass first and has to be fatal.
            ASSERT_EQ(answer.results, expected);
            // Rebuilds as a request the question just asked through the overload that takes mode,
            // texts and separator. The units are left as a new request has them, and the forward
            // check converts by those, so the table's figures must be in these default units.
            PlanningRequest request;
            request.mode = c.mode;
            request.texts = texts;
            request.separator = separator;
            // For the defaults of the mode that seeks an outer diameter for 5000 labels, this runs
            // the labels mode at 220,41 and expects 5000, then at 220,40 and expects 4998, which
            // is below the target. For ribbons it multiplies: 7142 × 15 = 107130 fills the order
            // of 100000 and 7142 × 14 = 99988 does not. Cases of the labels mode return at once,
            // so those rest on the table.
            ExpectHeldAgainstTheForwardCalculation<X>(request, answer);
        }
    }
    // The figure that the roll itself shows for the pitch, beside the 4108 above.
    EXPECT_EQ(CalculateRoll({"200", "20", "0.12", "62.993", "100"}, '.').labels, "4109.0");
}

// A question whose inputs can be read but which has no answer. It comes back as a message in both
// languages inside the answer, not as an exception; texts that cannot be read as a planning input
// are in `BadInputCase`.
struct UnreachedCase {
    PlanningMode mode;
    Settings settings;
    // Null marks the case whose message contains an approximate diameter; the test then compares
    // only the start and the end of the texts and does not look at `czech`. Otherwise both texts
    // must match in full.
    const char* english;
    const char* czech;
};

// Unreadable text in a field of the roll counts as zero, so a pitch of "abc" gets the message
// about a pitch that must be above 0. Where two things are wrong the order of the checks shows: a
// pitch of 0 is reported before a diameter now of 300 against a full roll of 200. For an outer
// diameter of 20,001 the room on each side of the core is half of 0,001, less than the thinnest
// step. A ribbon of 0,0629 m is 62,9 mm, just short of the 63 mm pitch.
const UnreachedCase kUnreached[] = {
    {PlanningMode::Labels,
     {{"Vnejsi", "10"}},
     "The roll holds no whole label, so no number of rolls fills the order.",
     "Na roli není ani jedna celá etiketa, zakázku nesplní žádný počet rolí."},
    // a length below zero
    {PlanningMode::Labels,
     {{"Vnejsi", "1"}, {"Vnitrni", "-100"}},
     "The roll holds no whole label, so no number of rolls fills the order.",
     "Na roli není ani jedna celá etiketa, zakázku nesplní žádný počet rolí."},
    {PlanningMode::Labels,
     {{"Tloustka", "0"}},
     "The thickness of the label must be above 0.",
     "Tloušťka etikety musí být větší než 0."},
    {PlanningMode::OuterForLabels,
     {{"Roztec", "abc"}},
     "The pitch of the labels must be above 0.",
     "Rozteč etiket musí být větší než 0."},
    {PlanningMode::OuterForLength,
     {{"Tloustka", "-0,12"}},
     "The thickness of the label must be above 0.",
     "Tloušťka etikety musí být větší než 0."},
    {PlanningMode::ThicknessForLabels,
     {{"Vnitrni", "-1E291"}},
     "The inner diameter of the roll must be at least -1E290 mm.",
     "Vnitřní průměr role musí být nejméně -1E290 mm."},
    {PlanningMode::OuterForLabels,
     {{"Tloustka", "1000000"}, {"Roztec", "1E200"}},
     "No outer diameter on the grid of 0,01 mm, up to 99999999999999999,99 mm, is enough. Nor "
     "is any larger one.",
     "Žádný vnější průměr na mřížce s krokem 0,01 mm až do 99999999999999999,99 mm nestačí. "
     "Nestačí ani žádný větší."},
    {PlanningMode::OuterForLength,
     {{"Tloustka", "100"}, {"KrokPrumeru", "0,000000001"}, {"CilDelka", "1E17"}},
     nullptr,  // see below: the diameter beyond the grid
     nullptr},
    {PlanningMode::OuterForLabels,
     {{"Roztec", "1E300"}, {"CilEtiket", "999999999999999999"}},
     "So many labels need a web longer than can be counted.",
     "Na tolik etiket by byl pás delší, než lze spočítat."},
    {PlanningMode::OuterForLength,
     {{"CilDelka", "1E306"}},
     "No web that long can be counted: its length is beyond the range of numbers.",
     "Tak dlouhý pás nelze spočítat: jeho délka je mimo rozsah čísel."},
    {PlanningMode::OuterForLength,
     {{"CilDelka", "1E40"}},
     "From an outer diameter of 2251799813685248,26 mm the roll would never end (the thickness "
     "of the label is too small against the diameter). One step smaller, 2251799813685248,25 mm, "
     "gives only 3,13460651983334E28 m of web.",
     "Od vnějšího průměru 2251799813685248,26 mm by role nikdy neskončila (tloušťka etikety je "
     "vůči průměru příliš malá). O krok menší průměr, 2251799813685248,25 mm, dá jen "
     "3,13460651983334E28 m pásu."},
    {PlanningMode::ThicknessForLabels,
     {{"CilEtiket", "1000000000"}},
     "Not even the thinnest label on the grid, 0,001 mm, is enough: it gives only 493672 whole "
     "labels.",
     "Ani nejtenčí etiketa na mřížce, 0,001 mm, nestačí: dá jen 493672 celých etiket."},
    {PlanningMode::ThicknessForLabels,
     {{"Vnejsi", "20,001"}},
     "Not even the thinnest label on the grid, 0,001 mm, fits between the inner and the outer "
     "diameter.",
     "Ani nejtenčí etiketa na mřížce, 0,001 mm, se mezi vnitřní a vnější průměr nevejde."},
    {PlanningMode::ThicknessForLabels,
     {{"Vnejsi", "1E9"},
      {"Vnitrni", "0"},
      {"KrokTloustky", "0,000000001"},
      {"CilEtiket", "999999999999999999"},
      {"Roztec", "1000000000000"}},
     "With a thickness of 0,000000029 mm or less the roll would never end (the label is too "
     "thin against the diameter). One step thicker, 0,000000030 mm, gives only 16543232319944 "
     "whole labels.",
     "Při tloušťce 0,000000029 mm a tenčí by role nikdy neskončila (etiketa je vůči průměru "
     "příliš tenká). O krok větší tloušťka, 0,000000030 mm, dá jen 16543232319944 celých "
     "etiket."},
    // A core below zero as large as the roll, of 1E12 mm, on a grid of 0,001 mm.
    {PlanningMode::ThicknessForLabels,
     {{"Vnejsi", "1E12"}, {"Vnitrni", "-1,01E12"}, {"CilEtiket", "1"}},
     "No thickness above 0,086 mm is enough. Whether a thinner one is, Tuvek cannot settle "
     "within its limit of work: with an inner diameter below zero its bounds do not rule out "
     "the thinner ones here, and each would have to be worked out.",
     "Žádná tloušťka větší než 0,086 mm nestačí. Zda stačí tenčí, Tuvek v mezích své práce "
     "nerozhodne: u záporného vnitřního průměru zde jeho odhady tenčí etikety nevyloučí a "
     "každou by musel spočítat."},
    {PlanningMode::ThicknessForLabels,
     {{"Vnejsi", "1E300"}, {"Vnitrni", "0"}, {"CilEtiket", "1"}},
     "With a thickness of 9999999999999999,999 mm or less the length of the web would be beyond "
     "the range of numbers.",
     "Při tloušťce 9999999999999999,999 mm a tenčí by délka pásu přesáhla rozsah čísel."},
    {PlanningMode::ThicknessFromLabels,
     {{"EtiketNaKrabici", "5000000"}},
     "Not even the thinnest label on the grid, 0,0001 mm, is enough: it gives only 4936778 "
     "whole labels.",
     "Ani nejtenčí etiketa na mřížce, 0,0001 mm, nestačí: dá jen 4936778 celých etiket."},
    {PlanningMode::ThicknessFromLength,
     {{"DelkaNaKrabici", "400000"}},
     "Not even the thinnest label on the grid, 0,0001 mm, is enough: it gives only 311017,064 m "
     "of web.",
     "Ani nejtenčí etiketa na mřížce, 0,0001 mm, nestačí: dá jen 311017,064 m pásu."},
    {PlanningMode::ThicknessFromLength,
     {{"DelkaNaKrabici", "1E306"}},
     "No web that long can be counted: its length is beyond the range of numbers.",
     "Tak dlouhý pás nelze spočítat: jeho délka je mimo rozsah čísel."},
    {PlanningMode::ThicknessFromLabels,
     {{"Vnejsi", "20,0001"}, {"SoucasnyVnejsi", "20"}},
     "Not even the thinnest label on the grid, 0,0001 mm, fits between the inner and the outer "
     "diameter.",
     "Ani nejtenčí etiketa na mřížce, 0,0001 mm, se mezi vnitřní a vnější průměr nevejde."},
    // a roll measured larger now than when it was full
    {PlanningMode::ThicknessFromLabels,
     {{"SoucasnyVnejsi", "200,01"}},
     "The outer diameter of the roll now, 200,01 mm, is above that of the full roll.",
     "Vnější průměr role nyní, 200,01 mm, je větší než vnější průměr plné role."},
    {PlanningMode::ThicknessFromLength,
     {{"Roztec", "0"}, {"SoucasnyVnejsi", "300"}},
     "The pitch of the labels must be above 0.",
     "Rozteč etiket musí být větší než 0."},
    {PlanningMode::Ribbons,
     {{"DelkaPasky", "0,0629"}},
     "The ribbon is shorter than the pitch of the labels, so no number of ribbons fills the "
     "order.",
     "Páska je kratší než rozteč etiket, zakázku nesplní žádný počet pásek."},
    {PlanningMode::Ribbons,
     {{"Roztec", "-63"}},
     "The pitch of the labels must be above 0.",
     "Rozteč etiket musí být větší než 0."},
};

// Runs with the decimal comma only. The expected messages are whole sentences with numbers in
// them, and turning them to another separator with `WithPoint` would change the commas between
// clauses as well.
TYPED_TEST(Planning, TargetsThatCannotBeMet) {
    using X = TypeParam;
    for (const UnreachedCase& c : kUnreached) {
        SCOPED_TRACE(std::string(DescriptionOf(c.mode).command) + " " + Describe(c.settings));
        const PlanningAnswer answer = BasicPlan<X>(c.mode, TextsOf(c.settings, ','), ',');
        // Must be fatal, since the lines below dereference the optional.
        ASSERT_TRUE(answer.unreached.has_value());
        // A message and results exclude each other: a caller that finds no results can rely on
        // `unreached` to say why, and the figures one step short appear in the message only.
        EXPECT_TRUE(answer.results.empty());
        // The diameter that would be enough is given as "about", so its digits are left out of the
        // comparison and only the fixed words around it are held. The grid's end is exact: with a
        // step of 0,000000001 mm it lies one step below 1E10 mm.
        if (c.english == nullptr) {
            // 1E20 mm of a web 100 mm thick: some 1.1E11 mm, beyond the grid's 1E10 mm.
            EXPECT_TRUE(answer.unreached->english.starts_with(
                "No outer diameter on the grid of 0,000000001 mm, up to 9999999999,999999999 mm, "
                "is enough. Only one of about "));
            EXPECT_TRUE(answer.unreached->english.ends_with(" mm, off the grid, would be."));
            EXPECT_TRUE(answer.unreached->czech.ends_with(" mm, mimo mřížku."));
            continue;
        }
        EXPECT_EQ(answer.unreached->english, c.english);
        EXPECT_EQ(answer.unreached->czech, c.czech);
    }
}

// One input of a mode given a text that breaks that input's own rules. The identifier has to be an
// input that the mode reads, since a text in any other input is ignored and no error would come.
struct BadInputCase {
    PlanningMode mode;
    std::string_view identifier;
    std::string_view text;
    const char* english;
};

// The texts sit at the edges of what each kind of input takes. Counts run from 1 to eighteen
// nines, so 1000000000000000000 is the first one too large; they take no sign, exponent or inner
// space, though spaces around the digits pass, as " 102700 " does in `kCases`. Lengths take an
// exponent but no point while the separator is a comma. Steps take no exponent, and 0,0000000001
// has ten decimals, one more than allowed.
const BadInputCase kBadInputs[] = {
    {PlanningMode::Labels, "VedleSebe", "0",
     "'0' is not a whole number from 1 to 999999999999999999"},
    {PlanningMode::Labels, "VedleSebe", "1,5",
     "'1,5' is not a whole number from 1 to 999999999999999999"},
    {PlanningMode::Labels, "Zakazka", "", "'' is not a whole number from 1 to 999999999999999999"},
    {PlanningMode::Labels, "Zakazka", "-5",
     "'-5' is not a whole number from 1 to 999999999999999999"},
    {PlanningMode::Labels, "Zakazka", "5E3",
     "'5E3' is not a whole number from 1 to 999999999999999999"},
    {PlanningMode::Labels, "Zakazka", "5 000",
     "'5 000' is not a whole number from 1 to 999999999999999999"},
    {PlanningMode::OuterForLabels, "CilEtiket", "1000000000000000000",
     "'1000000000000000000' is not a whole number from 1 to 999999999999999999"},
    {PlanningMode::OuterForLabels, "CilEtiket", "99999999999999999999999999",
     "'99999999999999999999999999' is not a whole number from 1 to 999999999999999999"},
    {PlanningMode::Labels, "Nabeh", "-1", "'-1' is below 0"},
    {PlanningMode::Labels, "Nabeh", "x", "'x' is not a number"},
    {PlanningMode::ThicknessForLabels, "Dobeh", "1E999", "'1E999' is beyond the range of numbers"},
    {PlanningMode::ThicknessForLabels, "Dobeh", "1.5", "'1.5' is not a number"},
    {PlanningMode::OuterForLength, "CilDelka", "0", "'0' is not above 0"},
    {PlanningMode::OuterForLength, "CilDelka", "-0", "'-0' is not above 0"},
    {PlanningMode::OuterForLength, "CilDelka", "", "'' is not a number"},
    {PlanningMode::OuterForLength, "KrokPrumeru", "0",
     "'0' is not a step: a number above 0 without sign or exponent, with at most 9 decimals and "
     "18 digits"},
    {PlanningMode::ThicknessForLabels, "KrokTloustky", "1E-3",
     "'1E-3' is not a step: a number above 0 without sign or exponent, with at most 9 decimals "
     "and 18 digits"},
    {PlanningMode::ThicknessForLabels, "KrokTloustky", "0,0000000001",
     "'0,0000000001' is not a step: a number above 0 without sign or exponent, with at most 9 "
     "decimals and 18 digits"},
};

// Planning inputs that fail to parse throw `PlanningError`, which names the input and carries the
// message in both languages. The test holds the three ways to get that message against each other:
// the error's `Message`, its `Texts`, and `CheckPlanningInput` on the same text.
TYPED_TEST(Planning, InputsThatCannotBeRead) {
    using X = TypeParam;
    for (const BadInputCase& c : kBadInputs) {
        SCOPED_TRACE(std::string(c.identifier) + " '" + std::string(c.text) + "'");
        // Starting anew from the defaults for each case leaves one bad text at a time, so the
        // error can only be about that input.
        PlanningTexts texts = PlanningTexts::Defaults(',');
        *texts.Text(c.identifier) = c.text;
        // A plain try is used where `EXPECT_THROW` would do for the type alone, because the
        // contents of the error are examined below.
        try {
            BasicPlan<X>(c.mode, texts, ',');
            // Reached only when the plan returns normally. It records a failure without leaving
            // the loop, so the remaining cases are still tried.
            ADD_FAILURE() << "no error";
        } catch (const PlanningError& error) {
            EXPECT_EQ(error.Identifier(), c.identifier);
            EXPECT_EQ(error.Message(), c.english);
            EXPECT_EQ(error.Texts().english, c.english);
            // The Czech message quotes the text as typed too.
            EXPECT_TRUE(error.Texts().czech.starts_with("'" + std::string(c.text) + "' "));
            EXPECT_NE(error.Texts().czech, error.Texts().english);
            // A single input can be checked without running a plan, and the outcome must be the
            // message that the plan would throw. The function returns an optional that is empty
            // for a good text, so this comparison also fails if it finds nothing wrong.
            EXPECT_EQ(CheckPlanningInput(error.Identifier(), c.text, ','), error.Texts());
        }
    }
    // An input that the mode does not read may hold anything.
    PlanningTexts texts = PlanningTexts::Defaults(',');
    *texts.Text("CilDelka") = "abc";
    *texts.Text("Vnejsi") = "1E400";
    *texts.Text("Rychlost") = "1E400";
    // This mode looks for the outer diameter from a number of labels, so it reads neither the
    // wanted length, nor the outer diameter, nor the print speed. A check of all the texts in
    // advance would fail here: "abc" is no length, and 1E400 in a field that is read overflows, as
    // the next test shows.
    EXPECT_FALSE(BasicPlan<X>(PlanningMode::OuterForLabels, texts, ',').results.empty());
}

// A number too large in a field of the roll throws `EOverflow`, not `PlanningError`; compare 1E999
// in "Dobeh" above, a planning input, which gets a message. In the last check 1E300 itself fits a
// double, but the length of web grows with the square of the diameter, about 1E600, and does not.
TYPED_TEST(Planning, NumbersBeyondTheDoubleRangeOverflow) {
    using X = TypeParam;
    // The inner diameter is an input of each of these modes, whether they count labels, seek a
    // diameter for labels or seek one for a length, so the same bad text must come out as the same
    // exception from all three.
    for (const PlanningMode mode :
         {PlanningMode::Labels, PlanningMode::OuterForLabels, PlanningMode::OuterForLength}) {
        EXPECT_THROW(BasicPlan<X>(mode, TextsOf({{"Vnitrni", "1E400"}}, ','), ','), EOverflow);
    }
    // The roll's length leaves the double range, as the forward calculation's does.
    EXPECT_THROW(BasicPlan<X>(PlanningMode::Labels, TextsOf({{"Vnejsi", "1E300"}}, ','), ','),
                 EOverflow);
}

// Checks the descriptive tables against each other, so that an entry added to one but not to the
// rest is caught here. No arithmetic type is involved, hence a plain `TEST`. Sets do most of the
// work: `insert(...).second` is false for a name that is already there.
TEST(PlanningTables, EveryModeNamesItsInputsAndResults) {
    std::set<std::string_view> identifiers;
    std::set<std::string_view> options;
    // The roll's identifiers go in first, so a planning input that reuses the name of a roll field
    // fails as a duplicate in the next loop. The joint set is used again at the end to look up the
    // texts.
    for (const FieldDescription& field : kRollFields) {
        identifiers.insert(field.identifier);
    }
    for (const PlanningInputDescription& input : kPlanningInputs) {
        SCOPED_TRACE(input.identifier);
        EXPECT_TRUE(identifiers.insert(input.identifier).second);
        EXPECT_TRUE(options.insert(input.option).second);
        // Holds in both directions: an input with a unit shows it in brackets after a space, and
        // one without a unit has no empty " []" in its caption.
        EXPECT_EQ(
            input.caption.find(" [" + std::string(input.unit) + "]") != std::string_view::npos,
            !input.unit.empty());
        // The semicolon is no usual decimal mark; it shows that the defaults follow whatever
        // separator is given and are not tied to the comma or the point.
        for (const char separator : {',', '.', ';'}) {
            EXPECT_EQ(CheckPlanningInput(input.identifier,
                                         WithSeparator(input.defaultText, separator), separator),
                      std::nullopt);
        }
    }
    // These sets gather names over all modes, while `own` below is made anew for each one. Their
    // sizes are compared with the tables after the loop.
    std::set<std::string_view> inputsUsed;
    std::set<std::string_view> resultsUsed;
    std::set<std::string_view> commands;
    for (const PlanningModeDescription& mode : kPlanningModes) {
        SCOPED_TRACE(mode.identifier);
        // Finding a mode by its enum value must lead back to the same entry; the tests above and
        // the forward check take `command` and `answers` through this lookup.
        EXPECT_EQ(DescriptionOf(mode.mode).identifier, mode.identifier);
        EXPECT_TRUE(commands.insert(mode.command).second);
        std::set<std::string_view> own;
        for (const std::string_view input : mode.inputs) {
            // A mode with fewer inputs than the array has room for leaves the rest empty. Those
            // entries are skipped; otherwise the second one would count as a duplicate.
            if (!input.empty()) {
                EXPECT_TRUE(FieldIndex(input).has_value() || PlanningInputIndex(input).has_value())
                    << input;
                EXPECT_TRUE(own.insert(input).second) << input;
                inputsUsed.insert(input);
            }
        }
        // The roll's fields come first, in their order.
        std::size_t lastField = 0;
        // Once a planning input has been seen, no field of the roll may follow. Together with
        // `lastField` this fixes the order within a mode: roll fields with rising index, then the
        // planning inputs in any order. Equal indices pass the comparison, but the duplicate check
        // above has already ruled them out.
        bool planningInputSeen = false;
        for (const std::string_view input : mode.inputs) {
            if (const auto field = FieldIndex(input)) {
                EXPECT_FALSE(planningInputSeen);
                EXPECT_GE(*field, lastField);
                lastField = *field;
            } else if (!input.empty()) {
                planningInputSeen = true;
            }
        }
        for (const std::string_view result : mode.results) {
            if (!result.empty()) {
                EXPECT_TRUE(PlanningResultIndex(result).has_value()) << result;
                resultsUsed.insert(result);
            }
        }
        // What a mode looks for is no input of it; nothing reads the print speed.
        EXPECT_FALSE(own.contains("Rychlost"));
        // The two modes that find a thickness from the box have no branch here; the general check
        // on `answers` below covers whatever field they name.
        if (mode.mode == PlanningMode::ThicknessForLabels) {
            EXPECT_FALSE(own.contains("Tloustka"));
        } else if (mode.mode == PlanningMode::OuterForLabels ||
                   mode.mode == PlanningMode::OuterForLength) {
            EXPECT_FALSE(own.contains("Vnejsi"));
        }
        // Modes that seek no field of the roll leave `answers` empty. For the inverse modes it
        // must name a roll field, because the forward check writes the found value into that
        // field.
        if (!mode.answers.empty()) {
            EXPECT_TRUE(FieldIndex(mode.answers).has_value());
            EXPECT_FALSE(own.contains(mode.answers));
        }
        // The pitch's parts stand in its place.
        const std::vector<std::string_view> parts = InputsOf(mode.mode, PitchForm::LabelAndGap);
        EXPECT_EQ(std::count(parts.begin(), parts.end(), "Roztec"), 0);
        EXPECT_EQ(std::count(parts.begin(), parts.end(), "Mezera"), own.contains("Roztec") ? 1 : 0);
        // The label's length and the gap replace one input by two, so the list grows by one
        // exactly when the mode has a pitch. For ribbons, pitch, lanes, ribbon length and order
        // are four inputs and become the five listed below.
        EXPECT_EQ(parts.size(), own.size() + (own.contains("Roztec") ? 1 : 0));
        // Adds the names of the pitch's parts, which do not occur in `mode.inputs`; without them
        // the count of used inputs below would fall short.
        inputsUsed.insert(parts.begin(), parts.end());
    }
    EXPECT_EQ(InputsOf(PlanningMode::Ribbons, PitchForm::LabelAndGap),
              (std::vector<std::string_view>{"DelkaEtikety", "Mezera", "VedleSebe", "DelkaPasky",
                                             "Zakazka"}));
    // The one taken off is the print speed, which was shown above to be no input of any mode.
    // Equal counts then mean that no other field or planning input is left unused, so a new input
    // that no mode lists fails here.
    EXPECT_EQ(inputsUsed.size(), kPlanningInputCount + kFieldCount - 1);
    // Each name collected was found in the table of results, so equal counts mean that no result
    // in it goes unused.
    EXPECT_EQ(resultsUsed.size(), kPlanningResultCount);
    // Looser than the check on the inputs: the bracketed unit may stand anywhere in the caption,
    // with no space required before it.
    for (const PlanningResultDescription& result : kPlanningResults) {
        EXPECT_EQ(
            result.caption.find("[" + std::string(result.unit) + "]") != std::string_view::npos,
            !result.unit.empty())
            << result.identifier;
    }
    // Every name that a mode uses leads to its text.
    PlanningTexts texts;
    for (const std::string_view identifier : identifiers) {
        EXPECT_NE(texts.Text(identifier), nullptr) << identifier;
    }
    // An unknown name gives null, not some other input's text, so a mistyped identifier can be
    // told from an empty field.
    EXPECT_EQ(texts.Text("Konec"), nullptr);
}

// The note's figure is the defaults' own: their length against the closed form's.
TEST(PlanningTables, TheLengthNoteGivesTheReasons) {
    // The formula is written alike in both languages, while the figures differ in their decimal
    // mark and are looked for separately below.
    for (const std::string_view note : {kLengthNote, kEnglishLengthNote}) {
        EXPECT_NE(note.find("π(D² − d²)/(4t)"), std::string_view::npos);
    }
    EXPECT_NE(kLengthNote.find("π = 3,14159"), std::string_view::npos);
    EXPECT_NE(kLengthNote.find("o 0,13 %"), std::string_view::npos);
    EXPECT_NE(kEnglishLengthNote.find("π as 3.14159"), std::string_view::npos);
    EXPECT_NE(kEnglishLengthNote.find("by 0.13 %"), std::string_view::npos);
    // Recomputes the percentage that the notes quote, so that a change of the defaults or of the
    // length calculation cannot leave them out of date.
    const RollCalculation defaults({"200", "20", "0,12", "63", "100"}, ',');
    // π × (40000 − 400) / 0.48 is about 259181.4 mm, against 258835.6 mm from the forward
    // calculation. The shortfall of 345.8 mm is 0.133 %, and the tolerance of 0.005 admits just
    // the values that round to the 0.13 in the notes.
    const double closedForm = std::numbers::pi * (200.0 * 200 - 20.0 * 20) / (4 * 0.12);
    EXPECT_NEAR(100 * (1 - defaults.Loop().state.lengthSum / closedForm), 0.13, 0.005);
}

}  // namespace
}  // namespace tuvek
