// tuvek-roll's planning modes: a table of questions per mode, figures in other units and the
// pitch as label plus gap text for text equal to the millimetre call, lines of a batch with
// errors and unmet targets among them, wrong usage, the answers held against the core, and
// the help that the tables generate.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "PlanningOptions.h"
#include "RunCommand.h"
#include "planning/Planning.h"
#include "planning/PlanningUnits.h"

namespace tuvek {
namespace {

using test::RunCommand;
using test::RunResult;

// One run: the arguments after the program's name (with the separator '.'), standard input,
// and what it must give.
struct PlanningCase {
    // Ends up in the name of the generated test, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> arguments;
    // Lines are read when the arguments give no figure. A single question therefore names at least
    // one figure, even at its default, as the case Ribbons does with --across 1.
    std::string input;
    std::string expectedOutput;
    std::string expectedErrors = "";
    // 0 also where a target cannot be met, since the reason is then the answer; 1 for a rejected
    // line or for a single question that overflows; 2 for wrong usage.
    int expectedStatus = 0;
};

void PrintTo(const PlanningCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

// Puts the separator first, so that the figures do not depend on the machine's locale. A
// --separator among the arguments comes later and wins, which SeparatorAfterTheMode relies on.
RunResult RunPlanning(const std::vector<std::string>& arguments, const std::string& input = "") {
    std::vector<std::string> withSeparator{"--separator", "."};
    withSeparator.insert(withSeparator.end(), arguments.begin(), arguments.end());
    return RunCommand(withSeparator, {.input = input});
}

std::string Usage(std::string_view mode) {
    const std::string command = "tuvek-roll " + std::string(mode);
    // This mode asks for a length of web and has no pitch to split; NoPitchToSplit holds that the
    // option is refused there too.
    const std::string labelPlusGap = mode == "outer-for-length" ? "" : "[--label-plus-gap] ";
    return "Usage: " + command + " [--separator C] --OPTION VALUE...\n       " + command +
           " [--separator C] [--line-buffered]\n           " + labelPlusGap +
           "[--UNIT-OPTION UNIT]... < LINES\nTry '" + command + " --help' for more information.\n";
}

// The whole text belongs on standard error with status 2, while standard output stays empty.
std::string UsageError(std::string_view mode, const std::string& problem) {
    return "tuvek-roll: " + problem + "\n" + Usage(mode);
}

// Diameter, whole labels and metres of web at the smallest diameter that is enough, then the same
// three one step of 0.01 smaller. At a pitch of 63 mm, 315.023 m is 5000.4 labels, cut to 5000;
// 314.934 m is 4998.95, cut to 4998, which misses the target. The constants stand above the tables
// because objects in one file are initialized in order and the tables copy them.
const std::string kOuterForLabels = "220.41\n5000\n315.023\n220.40\n4998\n314.934\n";
const std::string kOuterForLabelsLine = "220.41\t5000\t315.023\t220.40\t4998\t314.934\n";
// Expected on standard output, both for a single question and for a line of a batch, because an
// unmet target counts as an answer.
const std::string kNoThickness = "The thickness of the label must be above 0.\n";

// A table reads better one case to a line or two than as the formatter would lay it out.
// clang-format off
const PlanningCase kModeCases[] = {
    // Whole labels: the floor of the length by the pitch, times the lanes; rolls for an order
    // a ceiling, exactly at a multiple and one label above it.
    {"LabelsAtTheDefaults", {"labels", "--outer", "200"}, "", "4108\n4108\n25\n"},
    {"LabelsTwoAcross", {"labels", "--pitch", "62.993", "--across", "2"}, "", "4108\n8216\n13\n"},
    {"LabelsOrderAtAMultiple", {"labels", "--pitch", "62.993", "--across", "2", "--order", "8216"},
     "", "4108\n8216\n1\n"},
    {"LabelsOrderOneAbove", {"labels", "--pitch", "62.993", "--across", "2", "--order", "8217"},
     "", "4108\n8216\n2\n"},
    {"LabelsLeaderAndTrailer", {"labels", "--leader", "500", "--trailer", "300"}, "",
     "4095\n4095\n25\n"},
    {"LabelsOrderOfOne", {"labels", "--across", "3", "--order", "1"}, "", "4108\n12324\n1\n"},
    {"LabelsNeverEnds", {"labels", "--thickness", "1E-15"}, "",
     "\xE2\x88\x9E\n\xE2\x88\x9E\n1\n"},
    {"LabelsNoRoll", {"labels", "--outer", "10"}, "",
     "The roll holds no whole label, so no number of rolls fills the order.\n"},
    {"LabelsNegativeValue", {"labels", "--inner", "-20"}, "", "4109\n4109\n25\n"},
    {"LabelsWithEquals", {"labels", "--pitch=62.993", "--across=2"}, "", "4108\n8216\n13\n"},
    {"LabelsLastOptionWins", {"labels", "--across", "5", "--across", "2", "--pitch", "62.993"}, "",
     "4108\n8216\n13\n"},

    // The smallest outer diameter for a number of labels.
    {"OuterForLabels", {"outer-for-labels", "--labels", "5000"}, "", kOuterForLabels},
    {"OuterForLabelsTwoAcross", {"outer-for-labels", "--labels", "5000", "--across", "2"}, "",
     "156.55\n5000\n157.511\n156.54\n4998\n157.493\n"},
    {"OuterForOneLabel", {"outer-for-labels", "--labels", "1"}, "",
     "20.30\n1\n0.063\n20.29\n0\n0.063\n"},
    {"OuterForLabelsCoarseStepAndLeader",
     {"outer-for-labels", "--labels", "5000", "--leader", "1000", "--outer-step", "0.5"}, "",
     "221.0\n5011\n316.698\n220.5\n4988\n315.259\n"},
    {"OuterForLabelsInInches", {"outer-for-labels", "--labels", "5000", "--outer-unit", "in"}, "",
     "8.6773\n5000\n315.006\n8.6772\n4999\n314.999\n"},
    {"OuterForLabelsUnreached", {"outer-for-labels", "--thickness", "0"}, "", kNoThickness},

    // The smallest outer diameter for a length of web.
    {"OuterForLength", {"outer-for-length", "--length", "300"}, "",
     "215.14\n300.006\n215.13\n299.981\n"},
    {"OuterForLengthInFeet",
     {"outer-for-length", "--length", "1000", "--length-unit", "ft", "--web-length-unit", "ft"},
     "", "216.84\n1000.015\n216.83\n999.931\n"},
    {"OuterForLengthWholeMillimetres", {"outer-for-length", "--length", "300", "--outer-step", "1"},
     "", "216\n302.395\n215\n299.586\n"},

    // The largest thickness for a number of labels.
    {"ThicknessForLabels", {"thickness-for-labels", "--labels", "4108"}, "",
     "0.120\n4108\n258.836\n0.121\n4074\n256.706\n"},
    {"ThicknessForMoreLabels", {"thickness-for-labels", "--labels", "5000"}, "",
     "0.098\n5032\n317.059\n0.099\n4982\n313.871\n"},
    {"ThicknessForLabelsCoarseStep",
     {"thickness-for-labels", "--labels", "2000", "--thickness-step", "0.01"}, "",
     "0.24\n2052\n129.308\n0.25\n1970\n124.124\n"},
    {"ThicknessForLabelsInMils",
     {"thickness-for-labels", "--labels", "4108", "--thickness-unit", "mil"}, "",
     "4.72\n4112\n259.097\n4.73\n4104\n258.585\n"},
    {"ThicknessForLabelsUnreached", {"thickness-for-labels", "--labels", "999999999999"}, "",
     "Not even the thinnest label on the grid, 0.001 mm, is enough: it gives only 493672 whole "
     "labels.\n"},

    // The thickness of a roll from its box, and what it holds now.
    {"ThicknessFromLabels", {"thickness-from-labels", "--box-labels", "4108"}, "",
     "0.1200\n4108\n258.836\n0.1201\n4105\n258.659\n1451\n91.431\n"},
    {"ThicknessFromLabelsFullRoll",
     {"thickness-from-labels", "--box-labels", "4108", "--current-outer", "200"}, "",
     "0.1200\n4108\n258.836\n0.1201\n4105\n258.659\n4108\n258.836\n"},
    {"ThicknessFromLabelsEmptyRoll",
     {"thickness-from-labels", "--box-labels", "4108", "--current-outer", "10"}, "",
     "0.1200\n4108\n258.836\n0.1201\n4105\n258.659\n0\n0\n"},
    {"ThicknessFromLength", {"thickness-from-length", "--box-length", "258.836"}, "",
     "0.1199\n259.075\n0.1200\n258.836\n1453\n91.548\n"},
    {"ThicknessFromShortLength",
     {"thickness-from-length", "--box-length", "100", "--current-outer", "150"}, "",
     "0.3100\n100.025\n0.3101\n99.999\n884\n55.745\n"},

    // Ribbons: a floor, and a ceiling at a multiple and one above.
    {"Ribbons", {"ribbons", "--across", "1"}, "", "7142\n15\n"},
    {"RibbonsTwoAcross", {"ribbons", "--across", "2"}, "", "14284\n8\n"},
    {"RibbonsOrderAtAMultiple", {"ribbons", "--pitch", "450", "--order", "1000"}, "", "1000\n1\n"},
    {"RibbonsOrderOneAbove", {"ribbons", "--pitch", "450", "--order", "1001"}, "", "1000\n2\n"},

    // The separator: after the mode too, and the locale's when none is given.
    {"SeparatorAfterTheMode", {"labels", "--separator", ",", "--pitch", "62,993", "--across", "2"},
     "", "4108\n8216\n13\n"},
};

const PlanningCase kBatchCases[] = {
    {"Lines", {"outer-for-labels"},
     "20\t0.12\t63\t5000\t1\t0\t0\t0.01\n20\t0.12\t63\t5000\t2\t0\t0\t0.01\n",
     kOuterForLabelsLine + "156.55\t5000\t157.511\t156.54\t4998\t157.493\n"},
    {"EmptyColumnsTakeTheDefaults", {"outer-for-labels"}, "\t\t\t\t\t\t\t\n",
     kOuterForLabelsLine},
    {"ErrorsAndUnmetTargetsAmongTheLines", {"outer-for-labels"},
     "20\t0.12\t63\t5000\t1\t0\t0\t0.01\r\n"
     "20\t0.12\t63\t0\t1\t0\t0\t0.01\r\n"
     "20\t0\t63\t5000\t1\t0\t0\t0.01\r\n"
     "20\t0.12\n"
     "20\tabc\t63\t5000\t1\t0\t0\t0.01\n"
     "20\t1E309\t63\t5000\t1\t0\t0\t0.01\n"
     "20\t0.12\t63\t5000\t1\t0\t0\t0.01",
     kOuterForLabelsLine + "\n" + kNoThickness + "\n\nFloating point overflow.\n" +
         kOuterForLabelsLine,
     "tuvek-roll: line 2: column 4 (labels): '0' is not a whole number from 1 to "
     "999999999999999999\n"
     "tuvek-roll: line 4: expected 8 fields separated by tabs, found 2\n"
     "tuvek-roll: line 5: column 2 (thickness): 'abc' is not a number\n",
     1},
    {"UnmetTargetIsNoFailure", {"ribbons"}, "63\t2\t450\t100000\n\n63\t1\t450\t100000\n",
     "14284\t8\n\n7142\t15\n", "tuvek-roll: line 2: expected 4 fields separated by tabs, found 1\n",
     1},
    {"LabelPlusGapColumns", {"ribbons", "--label-plus-gap"}, "60\t3\t2\t450\t100000\n",
     "14284\t8\n"},
    {"UnitsForEveryLine", {"ribbons", "--pitch-unit", "in", "--ribbon-length-unit", "ft"},
     "2.5\t1\t1476\t100000\n", "7084\t15\n"},
    {"LineBuffered", {"labels", "--line-buffered"}, "200\t20\t0.12\t62.993\t0\t0\t2\t100000\n",
     "4108\t8216\t13\n"},
    {"LineTooLong", {"ribbons"},
     std::string(RollCommand::kMaxLineBytes + 1, ' ') + "\n63\t2\t450\t100000\n", "\n14284\t8\n",
     "tuvek-roll: line 1: longer than 65536 bytes\n", 1},
};

// A call refused for its form ends with status 2 and the usage of its mode. The last case differs:
// 1E309 is well formed but beyond the largest double, about 1.8E308, so it gives status 1 and the
// bare message. In UnitWithEscapes the escape byte must come back as the four characters \x1b, so
// that the message cannot control the terminal.
const PlanningCase kUsageCases[] = {
    {"UnknownOption", {"labels", "--frobnicate"}, "", "",
     UsageError("labels", "the mode labels takes no option '--frobnicate'"), 2},
    {"OptionOfAnotherMode", {"labels", "--labels", "5000"}, "", "",
     UsageError("labels", "the mode labels takes no option '--labels'"), 2},
    {"Operand", {"ribbons", "63"}, "", "", UsageError("ribbons", "the mode ribbons takes no "
     "operand '63'"), 2},
    {"NoPitchToSplit", {"outer-for-length", "--label-plus-gap"}, "", "",
     UsageError("outer-for-length", "the mode outer-for-length takes no option "
                                    "'--label-plus-gap'"), 2},
    {"MissingValue", {"labels", "--outer"}, "", "",
     UsageError("labels", "option --outer needs a value"), 2},
    {"UnknownUnit", {"outer-for-labels", "--outer-unit", "mil"}, "", "",
     UsageError("outer-for-labels",
                "option --outer-unit: 'mil' is not a unit of the diameter; use mm or in"), 2},
    {"UnknownSpeedLikeUnit", {"ribbons", "--pitch-unit", "ips"}, "", "",
     UsageError("ribbons", "option --pitch-unit: 'ips' is not a unit of the pitch; use mm or in"),
     2},
    {"UnitWithEscapes", {"labels", "--thickness-unit", "c\x1B[m"}, "", "",
     UsageError("labels", "option --thickness-unit: 'c\\x1b[m' is not a unit of the thickness; "
                          "use mm, um, mil or in"), 2},
    {"CountNotWhole", {"labels", "--across", "1.5"}, "", "",
     UsageError("labels", "option --across: '1.5' is not a whole number from 1 to "
                          "999999999999999999"), 2},
    {"RollFieldNoNumber", {"outer-for-labels", "--inner", "abc"}, "", "",
     UsageError("outer-for-labels", "option --inner: 'abc' is not a number"), 2},
    {"NegativeLeader", {"labels", "--leader", "-1"}, "", "",
     UsageError("labels", "option --leader: '-1' is below 0"), 2},
    {"BadStep", {"outer-for-labels", "--outer-step", "1E-2"}, "", "",
     UsageError("outer-for-labels", "option --outer-step: '1E-2' is not a step: a number above 0 "
                "without sign or exponent, with at most 9 decimals and 18 digits"), 2},
    {"BadGap", {"labels", "--gap", "3x"}, "", "",
     UsageError("labels", "option --gap: '3x' is not a number"), 2},
    {"PitchBothWays", {"labels", "--pitch", "63", "--gap", "3"}, "", "",
     UsageError("labels", "option --pitch cannot be given with --label-plus-gap, --label-length "
                          "or --gap"), 2},
    {"BadSeparator", {"labels", "--separator", "e"}, "", "",
     UsageError("labels", "'e' cannot be the decimal separator, which must be one printable ASCII "
                          "character other than a digit, '+', '-', 'e' or 'E'"), 2},
    {"Overflow", {"labels", "--outer", "1E309"}, "", "", "Floating point overflow.\n", 1},
};
// clang-format on

class PlanningCommandTable : public testing::TestWithParam<PlanningCase> {};

TEST_P(PlanningCommandTable, GivesOutputErrorsAndStatus) {
    const PlanningCase& testCase = GetParam();
    const RunResult result = RunPlanning(testCase.arguments, testCase.input);
    EXPECT_EQ(result.output, testCase.expectedOutput);
    EXPECT_EQ(result.errors, testCase.expectedErrors);
    EXPECT_EQ(result.status, testCase.expectedStatus);
}

// Shared by all the tables that run through PlanningCommandTable. The prefix of each instantiation
// keeps them apart, so a name has to be unique only within its table: UnknownUnit stands both
// among the usage cases and among those of the five numbers.
const auto kCaseName = [](const testing::TestParamInfo<PlanningCase>& info) {
    return std::string(info.param.name);
};
INSTANTIATE_TEST_SUITE_P(Modes, PlanningCommandTable, testing::ValuesIn(kModeCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(Batch, PlanningCommandTable, testing::ValuesIn(kBatchCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(Usage, PlanningCommandTable, testing::ValuesIn(kUsageCases), kCaseName);

// A figure in another unit, or the pitch as label plus gap, and the same in millimetres:
// text for text the same answer, once and as a line.
struct SameAnswer {
    const char* name;
    // For a planning mode, the mode's name and then options and values as separate words, because
    // LineOf walks the call in steps of two; a form such as --pitch=63 would upset it. For the
    // five numbers, the options first and the numbers as the last five words.
    std::vector<std::string> inUnits;
    // Lengths of web and ribbon are in metres here in spite of the name: 1000 ft stands against
    // 304.8. Each pair is an exact decimal conversion, such as 5 mil and 0.127 mm, since the
    // answers are compared as text.
    std::vector<std::string> inMillimetres;
};

void PrintTo(const SameAnswer& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

// clang-format off
const SameAnswer kSameAnswers[] = {
    {"OuterInInches", {"labels", "--outer-unit", "in", "--outer", "8"},
     {"labels", "--outer", "203.2"}},
    {"CoreInInches", {"outer-for-labels", "--inner-unit", "in", "--inner", "3"},
     {"outer-for-labels", "--inner", "76.2"}},
    {"ThicknessInMils", {"outer-for-labels", "--thickness-unit", "mil", "--thickness", "5"},
     {"outer-for-labels", "--thickness", "0.127"}},
    {"ThicknessInMicrometres", {"outer-for-length", "--thickness-unit", "um", "--thickness", "120"},
     {"outer-for-length", "--thickness", "0.12"}},
    {"ThicknessInMicrometresBySymbol",
     {"outer-for-length", "--thickness-unit", "\xC2\xB5m", "--thickness", "95"},
     {"outer-for-length", "--thickness", "0.095"}},
    {"ThicknessInInches", {"labels", "--thickness-unit", "in", "--thickness", "0.0047"},
     {"labels", "--thickness", "0.11938"}},
    {"LabelPlusGap", {"labels", "--label-length", "60", "--gap", "3"}, {"labels", "--pitch", "63"}},
    {"LabelPlusGapDecimals", {"labels", "--label-length", "101.6", "--gap", "3.175"},
     {"labels", "--pitch", "104.775"}},
    {"LabelInInchesPlusGap",
     {"outer-for-labels", "--label-length-unit", "in", "--label-length", "4", "--gap", "3.175"},
     {"outer-for-labels", "--pitch", "104.775"}},
    {"PitchInInches", {"ribbons", "--pitch-unit", "in", "--pitch", "2.5"},
     {"ribbons", "--pitch", "63.5"}},
    {"LeaderInInches", {"labels", "--leader-unit", "in", "--leader", "10"},
     {"labels", "--leader", "254"}},
    {"LengthWantedInFeet", {"outer-for-length", "--length-unit", "ft", "--length", "1000"},
     {"outer-for-length", "--length", "304.8"}},
    {"BoxLengthInFeet", {"thickness-from-length", "--box-length-unit", "ft", "--box-length", "800"},
     {"thickness-from-length", "--box-length", "243.84"}},
    {"DiameterNowInInches",
     {"thickness-from-labels", "--current-outer-unit", "in", "--current-outer", "5"},
     {"thickness-from-labels", "--current-outer", "127"}},
    {"RibbonInFeet", {"ribbons", "--ribbon-length-unit", "ft", "--ribbon-length", "1476"},
     {"ribbons", "--ribbon-length", "449.8848"}},
};
// clang-format on

class PlanningInUnits : public testing::TestWithParam<SameAnswer> {};

// The figure options of a call as the line of its mode's columns, the others empty (their
// defaults), and the call's other options.
struct AsLine {
    std::vector<std::string> options;
    std::string line;
};

// Turns a single question into its batch form in three passes: find the columns, fill them,
// collect the options. The call ribbons --pitch-unit in --pitch 2.5 gives the options ribbons
// --pitch-unit in, and a line of 2.5 followed by three empty fields for across, ribbon length and
// order.
AsLine LineOf(const std::vector<std::string>& call) {
    PlanningOptions mode(*PlanningOptions::ModeNamed(call[0]));
    for (std::size_t i = 1; i + 1 < call.size(); i += 2) {
        // A unit changes how a column is read, not which columns there are. The figures must be
        // taken before Columns() is asked, because a label length or a gap replaces the pitch
        // column by two.
        if (!call[i].ends_with("-unit")) {
            mode.Take(call[i], call[i + 1]);
        }
    }
    AsLine asLine{{call[0]}, ""};
    const std::vector<std::string_view> columns = mode.Columns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // A column that the call does not name gets no text, and the command reads an empty field
        // as the default, just as the single question does.
        for (std::size_t i = 1; i + 1 < call.size(); i += 2) {
            if (call[i] == PlanningOptions::OptionOf(columns[c])) {
                asLine.line += call[i + 1];
            }
        }
        asLine.line += c + 1 < columns.size() ? "\t" : "\n";
    }
    for (std::size_t i = 1; i + 1 < call.size(); i += 2) {
        if (call[i].ends_with("-unit") || call[i] == "--label-length" || call[i] == "--gap") {
            // A part of the pitch as a column asks for that form of the columns.
            if (!call[i].ends_with("-unit")) {
                // A call with both --label-length and --gap adds this switch twice, so the command
                // has to accept the repetition.
                asLine.options.push_back("--label-plus-gap");
            } else {
                asLine.options.insert(asLine.options.end(), {call[i], call[i + 1]});
            }
        }
    }
    return asLine;
}

TEST_P(PlanningInUnits, GiveTheMillimetreAnswer) {
    const SameAnswer& testCase = GetParam();
    const RunResult inMillimetres = RunPlanning(testCase.inMillimetres);
    // Stops here on failure: two calls failing alike would otherwise pass as equal answers, and
    // the replacement below needs output that is not empty.
    ASSERT_EQ(inMillimetres.status, 0) << inMillimetres.errors;
    const RunResult inUnits = RunPlanning(testCase.inUnits);
    EXPECT_EQ(inUnits.output, inMillimetres.output);
    EXPECT_EQ(inUnits.errors, "");
    EXPECT_EQ(inUnits.status, 0);

    const AsLine unitsLine = LineOf(testCase.inUnits);
    const AsLine millimetresLine = LineOf(testCase.inMillimetres);
    // The mode and its unit options go in as arguments and the figures as standard input, so the
    // conversion is tested on the path for lines as well.
    const RunResult batchInUnits = RunPlanning(unitsLine.options, unitsLine.line);
    const RunResult batchInMillimetres = RunPlanning(millimetresLine.options, millimetresLine.line);
    EXPECT_EQ(batchInUnits.errors, "");
    EXPECT_EQ(batchInUnits.output, batchInMillimetres.output);
    std::string tabbed = inMillimetres.output;
    // Leaves out the last character, the newline that ends the line: 4108, 4108 and 25 on three
    // lines become one line with two tabs.
    std::replace(tabbed.begin(), tabbed.end() - 1, '\n', '\t');
    EXPECT_EQ(batchInMillimetres.output, tabbed);
}

// kCaseName takes a PlanningCase, so this table needs a functor of its own.
INSTANTIATE_TEST_SUITE_P(Cases, PlanningInUnits, testing::ValuesIn(kSameAnswers),
                         [](const testing::TestParamInfo<SameAnswer>& info) {
                             return std::string(info.param.name);
                         });

// The five numbers' form in units: text for text the millimetre call, once and in lines.
// clang-format off
const SameAnswer kFiveNumbersInUnits[] = {
    {"OuterInInches", {"--outer-unit", "in", "8", "20", "0.12", "63", "100"},
     {"203.2", "20", "0.12", "63", "100"}},
    {"CoreInInches", {"--inner-unit=in", "200", "3", "0.12", "63", "100"},
     {"200", "76.2", "0.12", "63", "100"}},
    {"ThicknessInMils", {"--thickness-unit", "mil", "200", "20", "5", "63", "100"},
     {"200", "20", "0.127", "63", "100"}},
    {"ThicknessInMicrometres", {"--thickness-unit", "\xC2\xB5m", "200", "20", "95", "63", "100"},
     {"200", "20", "0.095", "63", "100"}},
    {"PitchInInches", {"--pitch-unit", "in", "200", "20", "0.12", "2.5", "100"},
     {"200", "20", "0.12", "63.5", "100"}},
    {"SpeedInInchesPerSecond", {"--speed-unit", "in/s", "200", "20", "0.12", "63", "4"},
     {"200", "20", "0.12", "63", "101.6"}},
    {"SpeedInMetresPerMinute", {"--speed-unit", "m/min", "200", "20", "0.12", "63", "6"},
     {"200", "20", "0.12", "63", "100"}},
    {"NoNumberStaysZero", {"--outer-unit", "in", "abc", "20", "0.12", "63", "100"},
     {"abc", "20", "0.12", "63", "100"}},
};
// clang-format on

class FiveNumbersInUnits : public testing::TestWithParam<SameAnswer> {};

// The five numbers' form treats a word that is no number as zero, and a unit must not turn that
// into an error; the case NoNumberStaysZero covers it.
TEST_P(FiveNumbersInUnits, GiveTheMillimetreAnswer) {
    const SameAnswer& testCase = GetParam();
    const RunResult inMillimetres = RunPlanning(testCase.inMillimetres);
    const RunResult inUnits = RunPlanning(testCase.inUnits);
    EXPECT_EQ(inUnits.output, inMillimetres.output);
    EXPECT_EQ(inUnits.errors, "");
    EXPECT_EQ(inUnits.status, 0);
    // The same as a line, the unit option kept.
    const std::vector<std::string> options(testCase.inUnits.begin(),
                                           testCase.inUnits.end() - kFieldCount);
    std::string line;
    // The words from here on are the figures, and those before them became the options. The case
    // OuterInInches gives the options --outer-unit in and a line of 8, 20, 0.12, 63 and 100 with
    // tabs between.
    for (std::size_t i = testCase.inUnits.size() - kFieldCount; i < testCase.inUnits.size(); ++i) {
        line += testCase.inUnits[i] + (i + 1 < testCase.inUnits.size() ? "\t" : "\n");
    }
    std::string tabbed = inMillimetres.output;
    std::replace(tabbed.begin(), tabbed.end() - 1, '\n', '\t');
    EXPECT_EQ(RunPlanning(options, line).output, tabbed);
}

INSTANTIATE_TEST_SUITE_P(Cases, FiveNumbersInUnits, testing::ValuesIn(kFiveNumbersInUnits),
                         [](const testing::TestParamInfo<SameAnswer>& info) {
                             return std::string(info.param.name);
                         });

// Also the usage shown for an unknown mode, which has none of its own to show. It has to stand
// above kFiveNumbersCases, whose messages are built from it at start-up, in the order of the file.
const std::string kFiveUsage =
    "Usage: tuvek-roll [--separator C] OUTER INNER THICKNESS PITCH SPEED\n"
    "       tuvek-roll [--separator C] [--line-buffered] < LINES\n"
    "Try 'tuvek-roll --help' for more information.\n";

// clang-format off
const PlanningCase kFiveNumbersCases[] = {
    {"LengthInFeet", {"--web-length-unit", "ft", "200", "20", "0.127", "63", "100"}, "",
     "802.400\n3882.1\n708.0\n40.76\n"},
    {"LengthInFeetNeverEnds", {"--web-length-unit", "ft", "200", "20", "1E-15", "63", "100"}, "",
     "\xE2\x88\x9E\n\xE2\x88\x9E\n\xE2\x88\x9E\n\xE2\x88\x9E\n"},
    {"LengthInFeetRejected", {"--web-length-unit", "ft", "10", "20", "0.12", "63", "100"}, "",
     "0\n0\n0\n0\n"},
    {"OverflowInInches", {"--outer-unit", "in", "1E308", "20", "0.12", "63", "100"}, "", "",
     "Floating point overflow.\n", 1},
    {"UnknownUnit", {"--speed-unit", "ips", "200", "20", "0.12", "63", "100"}, "", "",
     "tuvek-roll: option --speed-unit: 'ips' is not a unit of the speed; use mm/s, in/s or "
     "m/min\n" + kFiveUsage, 2},
    {"UnknownMode", {"outer-for-label", "--labels", "5000"}, "", "",
     "tuvek-roll: unknown mode 'outer-for-label'; the modes are labels, outer-for-labels, "
     "outer-for-length, thickness-for-labels, thickness-from-labels, thickness-from-length, "
     "ribbons\n" + kFiveUsage, 2},
    {"UnknownModeAlone", {"--line-buffered", "ribbon"}, "", "",
     "tuvek-roll: unknown mode 'ribbon'; the modes are labels, outer-for-labels, "
     "outer-for-length, thickness-for-labels, thickness-from-labels, thickness-from-length, "
     "ribbons\n" + kFiveUsage, 2},
    {"WordAmongFiveNumbersIsZero", {"abc", "20", "0.12", "63", "100"}, "", "0\n0\n0\n0\n"},
    {"UnitMissing", {"200", "20", "0.12", "63", "100", "--outer-unit"}, "", "",
     "tuvek-roll: option --outer-unit needs a unit\n" + kFiveUsage, 2},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(FiveNumbers, PlanningCommandTable, testing::ValuesIn(kFiveNumbersCases),
                         kCaseName);

// Plan() asked directly: the request built by hand from the tables, not through the
// command's options.
std::string Answered(const PlanningRequest& request) {
    const PlanningAnswer answer = Plan(request);
    // A target that cannot be met replaces all the results by one sentence, which the command
    // prints in English on standard output.
    if (answer.unreached) {
        return answer.unreached->english + "\n";
    }
    std::string text;
    for (const std::string& result : answer.results) {
        text += result + "\n";
    }
    return text;
}

TEST(PlanningCommandCore, EveryModeAnswersAsTheCoreDoes) {
    for (const PlanningModeDescription& mode : kPlanningModes) {
        PlanningRequest request = PlanningRequest::Defaults(mode.mode, '.');
        // The modes reject a roll figure that is no number, as RollFieldNoNumber shows, while the
        // five numbers' form takes it as zero. The request has to follow the modes' rule to be
        // comparable.
        request.rollFields = NoNumber::IsAnError;
        // One figure off its default, so that the command answers once.
        const std::string_view first = mode.inputs[0];
        *request.texts.Text(first) = first == "Vnejsi" ? "180" : first == "Vnitrni" ? "25" : "50";
        // The option's name comes from the same identifier as the field set above, so an option
        // that filled another field would show as a different answer.
        const RunResult result =
            RunPlanning({std::string(mode.command), PlanningOptions::OptionOf(first),
                         *request.texts.Text(first)});
        EXPECT_EQ(result.status, 0) << mode.command << ": " << result.errors;
        EXPECT_EQ(result.output, Answered(request)) << mode.command;
    }
}

TEST(PlanningCommandCore, UnitsAnswerAsTheCoreDoes) {
    PlanningRequest request = PlanningRequest::Defaults(PlanningMode::ThicknessFromLabels, '.');
    request.rollFields = NoNumber::IsAnError;
    // The units are set before DefaultText is called below, because the default step is looked up
    // for the units chosen. The command is given no step either and must arrive at the same one.
    request.units.Set("Tloustka", Unit::Mil);
    request.units.Set("Vnejsi", Unit::Inch);
    request.units.Set("Delka", Unit::Foot);
    *request.texts.Text("KrokKalibrace") = DefaultText("KrokKalibrace", request.units, '.');
    *request.texts.Text("Vnejsi") = "8";
    *request.texts.Text("SoucasnyVnejsi") = "150";
    const RunResult result =
        RunPlanning({"thickness-from-labels", "--thickness-unit", "mil", "--outer-unit", "in",
                     "--web-length-unit", "ft", "--outer", "8", "--current-outer", "150"});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, Answered(request));
}

// The smallest outer diameter, typed back into the labels mode, gives the labels wanted, and
// one step smaller does not: the command's answers bracket the target by the forward count.
TEST(PlanningCommandCore, OuterDiameterBracketsTheTarget) {
    for (const char* labels : {"1", "999", "4108", "5000", "123457"}) {
        const RunResult answer = RunPlanning({"outer-for-labels", "--labels", labels});
        ASSERT_EQ(answer.status, 0) << answer.errors;
        std::istringstream lines(answer.output);
        std::string outer;
        std::string count;
        std::string length;
        std::string smaller;
        // Only the first four of the answer's lines are needed. For 5000 labels they are 220.41,
        // 5000, 315.023 and 220.40, the last being the diameter one step smaller.
        lines >> outer >> count >> length >> smaller;
        const auto labelsAt = [](const std::string& diameter) {
            std::istringstream whole(RunPlanning({"labels", "--outer", diameter}).output);
            // The first line of the labels mode is the count in one lane. A roll too small for one
            // label gives a sentence instead, so the extraction fails and leaves 0. That happens
            // for the target 1, where the smaller diameter is 20.29, and 0 is rightly below 1.
            unsigned long long inLane = 0;
            whole >> inLane;
            return inLane;
        };
        // For 5000 labels, 220.41 has to give at least 5000 and 220.40 fewer. The printed text is
        // what gets typed back, so a diameter rounded only for display could fail here.
        EXPECT_GE(labelsAt(outer), std::stoull(labels)) << outer;
        EXPECT_EQ(std::to_string(labelsAt(outer)), count);
        EXPECT_LT(labelsAt(smaller), std::stoull(labels)) << smaller;
    }
}

// A mode's columns by their names, separated by blanks.
std::string ColumnsOf(PlanningMode mode, PitchForm form) {
    std::string columns;
    for (const std::string_view input : InputsOf(mode, form)) {
        // The blank goes before each name but the first, so the list can be searched for as one
        // run of text. A column missing or out of order makes that search fail.
        columns += (columns.empty() ? "" : " ") + FigureOption(input);
    }
    return columns;
}

TEST(PlanningCommandHelp, NamesEveryOptionColumnAndResult) {
    for (const PlanningModeDescription& mode : kPlanningModes) {
        const RunResult result = RunPlanning({std::string(mode.command), "--help"});
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.output.starts_with("Usage: tuvek-roll " + std::string(mode.command)));
        for (const PitchForm form : {PitchForm::Pitch, PitchForm::LabelAndGap}) {
            for (const std::string_view input : InputsOf(mode.mode, form)) {
                // The newline and two blanks tie the match to the start of an entry, so a mention
                // in running text does not count. The N after the name keeps --outer from being
                // found in --outer-step.
                EXPECT_NE(result.output.find("\n  " + PlanningOptions::OptionOf(input) + " N"),
                          std::string::npos)
                    << mode.command << " " << input;
            }
            // A long list of columns may be wrapped in the help. Turning newlines into blanks
            // joins it again, provided that the lines it continues on are not indented.
            std::string unwrapped = result.output;
            std::replace(unwrapped.begin(), unwrapped.end(), '\n', ' ');
            EXPECT_NE(unwrapped.find(ColumnsOf(mode.mode, form)), std::string::npos)
                << mode.command;
        }
        for (const std::string_view identifier : mode.results) {
            if (!identifier.empty()) {
                const std::string caption =
                    CaptionOf(identifier, PlanningUnits(), Language::English);
                EXPECT_NE(result.output.find("\n  " + caption + "\n"), std::string::npos)
                    << caption;
            }
        }
    }
}

TEST(PlanningCommandHelp, ListsTheModesAndTheLengthNote) {
    const std::string help = RunCommand({"--help"}).output;
    for (const PlanningModeDescription& mode : kPlanningModes) {
        // Tied to the start of a line, because labels followed by a blank could otherwise be found
        // at the end of outer-for-labels.
        EXPECT_NE(help.find("\n  " + std::string(mode.command) + " "), std::string::npos)
            << mode.command;
    }
    std::string unwrapped = help;
    std::replace(unwrapped.begin(), unwrapped.end(), '\n', ' ');
    EXPECT_NE(unwrapped.find(kEnglishLengthNote), std::string::npos);
}

TEST(PlanningCommandHelp, LinesFitATerminal) {
    for (const PlanningModeDescription& mode : kPlanningModes) {
        std::istringstream lines(RunPlanning({std::string(mode.command), "-h"}).output);
        std::string line;
        while (std::getline(lines, line)) {
            // line.size() would count bytes, and a character such as the micro sign takes two of
            // them in UTF-8.
            EXPECT_LE(test::TerminalWidth(line), 80u) << line;
        }
    }
}

// The manual, with its escaped hyphens as hyphens, names every mode, every figure's option
// and every mode's columns as the tables give them.
TEST(PlanningCommandManual, NamesEveryModeOptionAndColumn) {
    std::ifstream file(TUVEK_MANUAL);
    if (!file) {
        GTEST_SKIP() << "the manual is not readable here: " << TUVEK_MANUAL;
    }
    std::stringstream read;
    read << file.rdbuf();
    std::string manual = read.str();
    // The search goes on from the hyphen just put in, so neighbouring escapes are all found:
    // \-\-outer becomes --outer in two rounds. Each round shortens the text by one character, so
    // the loop ends.
    for (std::size_t at = manual.find("\\-"); at != std::string::npos;
         at = manual.find("\\-", at)) {
        manual.replace(at, 2, "-");
    }
    for (const PlanningModeDescription& mode : kPlanningModes) {
        EXPECT_NE(manual.find("\n.B " + std::string(mode.command) + "\n"), std::string::npos)
            << mode.command;
        // The line right after the mode's name must hold its columns in full. Newlines are not
        // replaced here as they are for the help, so the manual has to keep each list on one line.
        EXPECT_NE(manual.find("\n.B " + std::string(mode.command) + "\n" +
                              ColumnsOf(mode.mode, PitchForm::Pitch) + "\n"),
                  std::string::npos)
            << mode.command;
        // The second form brings in the label length and the gap, which the list checked above,
        // with the pitch, does not contain.
        for (const PitchForm form : {PitchForm::Pitch, PitchForm::LabelAndGap}) {
            for (const std::string_view input : InputsOf(mode.mode, form)) {
                EXPECT_NE(manual.find(PlanningOptions::OptionOf(input)), std::string::npos)
                    << input;
            }
        }
    }
}

// A word that names no mode is a number of the five numbers' form, as it always was.
TEST(PlanningCommandDefault, FiveNumbersStayTheDefault) {
    // Runs without the separator that RunPlanning adds, so the figures go in and come out with a
    // decimal comma. The results hang together: 258.836 m at 63 mm is 4108.5 labels, and at 100
    // mm/s it takes 2588 s, or 43.14 minutes.
    EXPECT_EQ(RunCommand({"200", "20", "0,12", "63", "100"}).output,
              "258,836\n4108,5\n749,0\n43,14\n");
    // Mode names are matched with their case, so Labels is an ordinary word here and counts as
    // zero. After "--", even the exact name labels is read as a figure.
    const RunResult word = RunCommand({"Labels", "20", "0,12", "63", "100"});
    EXPECT_EQ(word.output, "0\n0\n0\n0\n");
    EXPECT_EQ(word.status, 0);
    EXPECT_EQ(RunCommand({"--", "labels", "20", "0,12", "63", "100"}).output, "0\n0\n0\n0\n");
}

}  // namespace
}  // namespace tuvek
