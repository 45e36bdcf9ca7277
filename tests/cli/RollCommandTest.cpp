#include "RollCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tuvek {
namespace {

struct CommandCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string expectedOutput;
    std::string expectedErrors;
    int expectedStatus;
    char localeSeparator = ',';
};

// Test listings then show the case's name, not its bytes.
void PrintTo(const CommandCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

const std::string kDefaults = "258,836\n4108,5\n749,0\n43,14\n";
const std::string kDefaultsPoint = "258.836\n4108.5\n749.0\n43.14\n";
const std::string kDefaultsLine = "258,836\t4108,5\t749,0\t43,14\n";
const std::string kZeros = "0\n0\n0\n0\n";
const std::string kInfinity = "\xE2\x88\x9E\n\xE2\x88\x9E\n\xE2\x88\x9E\n\xE2\x88\x9E\n";
const std::string kOverflow = "Floating point overflow.\n";
const std::string kUsage =
    "Usage: tuvek-roll [--separator C] OUTER INNER THICKNESS PITCH SPEED\n"
    "       tuvek-roll [--separator C] < LINES\n"
    "Try 'tuvek-roll --help' for more information.\n";

std::string UsageError(const std::string& problem) {
    return "tuvek-roll: " + problem + "\n" + kUsage;
}

std::string ShortLine(int line, int fields) {
    return "tuvek-roll: line " + std::to_string(line) +
           ": expected 5 fields separated by tabs, found " + std::to_string(fields) + "\n";
}

// A table reads better one case to a line or two than as the formatter would lay it out.
// clang-format off
const CommandCase kCases[] = {
    // Five numbers.
    {"Defaults", {"200", "20", "0,12", "63", "100"}, "", kDefaults, "", 0},
    {"ManyPasses", {"200", "20", "0,0001", "63", "100"}, "",
     "311017,064\n4936778,8\n899999,0\n51836,18\n", "", 0},
    {"OneTurnAtTheCore", {"20,5", "20", "0,25", "63", "100"}, "", "0,063\n1,0\n1,0\n0,01\n", "",
     0},
    {"CoreOfZero", {"200", "0", "0,12", "63", "100"}, "", "261,485\n4150,6\n833,0\n43,58\n", "",
     0},
    {"Rejected", {"10", "20", "0,12", "63", "100"}, "", kZeros, "", 0},
    {"EmptyOperandIsZero", {"", "20", "0,12", "63", "100"}, "", kZeros, "", 0},
    {"NoNumberIsZero", {"abc", "20", "0,12", "63", "100"}, "", kZeros, "", 0},
    {"LoneMinusIsAnOperand", {"-", "20", "0,12", "63", "100"}, "", kZeros, "", 0},
    {"NeverEnds", {"200", "20", "1E-15", "63", "100"}, "", kInfinity, "", 0},
    {"NeverEndsAtTheTopOfTheRange", {"--separator", ",", "3,177E291", "0", "0,12", "63", "100"},
     "", kInfinity, "", 0},
    {"LargeTimeInFull", {"200", "20", "0,12", "63", "0,001"}, "",
     "258,836\n4108,5\n749,0\n4313926,67\n", "", 0},

    // Negative numbers, with and without "--".
    {"NegativeOperands", {"-10", "-20", "0,12", "63", "100"}, "", "-1,937\n-30,7\n41,0\n-0,32\n",
     "", 0},
    {"NegativeAfterDoubleDash", {"--", "-10", "-20", "0,12", "63", "100"}, "",
     "-1,937\n-30,7\n41,0\n-0,32\n", "", 0},
    {"NegativeLength", {"1", "-100", "0,12", "63", "100"}, "", "-65,340\n-1037,1\n420,0\n-10,89\n",
     "", 0},
    {"NegativeStartingWithSeparator", {"200", "20", "-,12", "63", "100"}, "", kZeros, "", 0},
    {"NegativeStartingWithPoint",
     {"--separator", ".", "200", "20", "-.12", "63", "100"}, "", "0\n0\n0\n0\n", "", 0},
    {"DoubleDashMakesOptionsOperands", {"--", "--help", "20", "0,12", "63", "100"}, "", kZeros, "",
     0},

    // The decimal separator.
    {"LocalePoint", {"200", "20", "0.12", "63", "100"}, "", kDefaultsPoint, "", 0, '.'},
    {"LocalePointRejectsComma", {"200", "20", "0,12", "63", "100"}, "", kZeros, "", 0, '.'},
    {"SeparatorPoint", {"--separator", ".", "200", "20", "0.12", "63", "100"}, "", kDefaultsPoint,
     "", 0},
    {"SeparatorComma", {"--separator", ",", "200", "20", "0,12", "63", "100"}, "", kDefaults, "",
     0, '.'},
    {"SeparatorCommaRejectsPoint", {"--separator", ",", "200", "20", "0.12", "63", "100"}, "",
     kZeros, "", 0, '.'},
    {"SeparatorWithEquals", {"--separator=.", "200", "20", "0.12", "63", "100"}, "",
     kDefaultsPoint, "", 0},
    {"SeparatorAfterOperands", {"200", "20", "0.12", "63", "100", "--separator", "."}, "",
     kDefaultsPoint, "", 0},
    {"LastSeparatorWins", {"--separator", ".", "--separator", ",", "200", "20", "0,12", "63", "100"},
     "", kDefaults, "", 0},

    // Overflow.
    {"OverflowOuter", {"1E309", "20", "0,12", "63", "100"}, "", "", kOverflow, 1},
    {"OverflowSpeed", {"200", "20", "0,12", "63", "1E309"}, "", "", kOverflow, 1},
    {"OverflowInTheWalk", {"1E308", "-1E308", "1E308", "1", "1"}, "", "", kOverflow, 1},
    {"BeyondExtendedIsNoNumber", {"1E4999", "20", "0,12", "63", "100"}, "", kZeros, "", 0},

    // Wrong usage.
    {"TooFewOperands", {"200", "20", "0,12", "63"}, "", "", UsageError("expected 5 numbers, got 4"),
     2},
    {"TooManyOperands", {"200", "20", "0,12", "63", "100", "1"}, "", "",
     UsageError("expected 5 numbers, got 6"), 2},
    {"UnknownLongOption", {"--frobnicate"}, "", "", UsageError("unknown option '--frobnicate'"), 2},
    {"UnknownShortOption", {"-x", "200", "20", "0,12", "63", "100"}, "", "",
     UsageError("unknown option '-x'"), 2},
    {"ExponentOnlyIsAnOption", {"-e5", "20", "0,12", "63", "100"}, "", "",
     UsageError("unknown option '-e5'"), 2},
    {"SeparatorWithoutValue", {"200", "20", "0,12", "63", "100", "--separator"}, "", "",
     UsageError("option --separator needs a character"), 2},
    {"SeparatorEmpty", {"--separator", "", "200", "20", "0,12", "63", "100"}, "", "",
     UsageError("the separator must be exactly one character, not ''"), 2},
    {"SeparatorTooLong", {"--separator", ",,", "200", "20", "0,12", "63", "100"}, "", "",
     UsageError("the separator must be exactly one character, not ',,'"), 2},
    {"SeparatorMultibyte", {"--separator=\xD9\xAB"}, "", "",
     UsageError("the separator must be exactly one character, not '\xD9\xAB'"), 2},
    {"SeparatorDigit", {"--separator", "5", "200", "20", "0,12", "63", "100"}, "", "",
     UsageError("'5' cannot be the decimal separator"), 2},
    {"SeparatorTab", {"--separator", "\t"}, "", "",
     UsageError("'\t' cannot be the decimal separator"), 2},

    // Lines on standard input.
    {"BatchDefaults", {}, "200\t20\t0,12\t63\t100\n", kDefaultsLine, "", 0},
    {"BatchEmptyInput", {}, "", "", "", 0},
    {"BatchLastLineWithoutEnd", {}, "200\t20\t0,12\t63\t100", kDefaultsLine, "", 0},
    {"BatchCrLf", {}, "200\t20\t0,12\t63\t100\r\n200\t20\t0,0001\t63\t100\r\n",
     kDefaultsLine + "311017,064\t4936778,8\t899999,0\t51836,18\n", "", 0},
    {"BatchEmptyFields", {}, "\t20\t0,12\t63\t100\n200\t\t0,12\t63\t100\n\t\t\t\t\n",
     "0\t0\t0\t0\n261,485\t4150,6\t833,0\t43,58\n0\t0\t0\t0\n", "", 0},
    {"BatchSeparator", {"--separator", "."}, "200\t20\t0.12\t63\t100\n",
     "258.836\t4108.5\t749.0\t43.14\n", "", 0},
    {"BatchShortLine", {}, "200\t20\t0,12\t63\t100\n200\t20\t0,12\t63\n200\t20\t0,12\t63\t100\n",
     kDefaultsLine + "\n" + kDefaultsLine, ShortLine(2, 4), 1},
    {"BatchLongLine", {}, "200\t20\t0,12\t63\t100\t1\n", "\n", ShortLine(1, 6), 1},
    {"BatchEmptyLine", {}, "\n200\t20\t0,12\t63\t100\n", "\n" + kDefaultsLine, ShortLine(1, 1),
     1},
    {"BatchBlanksAreNoTabs", {}, "200 20 0,12 63 100\r\n", "\n", ShortLine(1, 1), 1},
    {"BatchOverflowLine", {},
     "200\t20\t0,12\t63\t100\n1E309\t20\t0,12\t63\t100\n200\t20\t0,12\t63\t100\n",
     kDefaultsLine + kOverflow + kDefaultsLine, "", 1},
    {"BatchNeverEnds", {}, "200\t20\t1E-15\t63\t100\n",
     "\xE2\x88\x9E\t\xE2\x88\x9E\t\xE2\x88\x9E\t\xE2\x88\x9E\n", "", 0},
    {"BatchEverything", {},
     "1E308\t-1E308\t1E308\t1\t1\r\n200\r\n\t20\t0,12\t63\t100\r\n-10\t-20\t0,12\t63\t100",
     kOverflow + "\n0\t0\t0\t0\n-1,937\t-30,7\t41,0\t-0,32\n", ShortLine(2, 1), 1},
    {"BatchAfterDoubleDash", {"--"}, "200\t20\t0,12\t63\t100\n", kDefaultsLine, "", 0},
};
// clang-format on

class RollCommandTable : public testing::TestWithParam<CommandCase> {};

TEST_P(RollCommandTable, GivesOutputErrorsAndStatus) {
    const CommandCase& testCase = GetParam();
    std::istringstream input(testCase.input);
    std::ostringstream output;
    std::ostringstream errors;
    RollCommand command(input, output, errors, testCase.localeSeparator);
    const int status = command.Run(testCase.arguments);
    EXPECT_EQ(output.str(), testCase.expectedOutput);
    EXPECT_EQ(errors.str(), testCase.expectedErrors);
    EXPECT_EQ(status, testCase.expectedStatus);
}

INSTANTIATE_TEST_SUITE_P(Cases, RollCommandTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CommandCase>& info) {
                             return std::string(info.param.name);
                         });

struct RunResult {
    std::string output;
    std::string errors;
    int status;
};

RunResult RunCommand(const std::vector<std::string>& arguments, char separator = ',',
                     const std::string& inputText = "") {
    std::istringstream input(inputText);
    std::ostringstream output;
    std::ostringstream errors;
    RollCommand command(input, output, errors, separator);
    const int status = command.Run(arguments);
    return {output.str(), errors.str(), status};
}

TEST(RollCommandHelp, GoesToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        const RunResult result = RunCommand({option});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.errors, "");
        EXPECT_TRUE(result.output.starts_with(
            "Usage: tuvek-roll [--separator C] OUTER INNER THICKNESS PITCH SPEED\n"));
        EXPECT_NE(result.output.find("--separator C"), std::string::npos);
        EXPECT_NE(result.output.find("Exit status: 0"), std::string::npos);
    }
}

TEST(RollCommandHelp, NamesTheSeparatorInForce) {
    EXPECT_NE(RunCommand({"--help"}, ',').output.find("here it is ','"), std::string::npos);
    EXPECT_NE(RunCommand({"--help"}, '.').output.find("here it is '.'"), std::string::npos);
    EXPECT_NE(RunCommand({"--separator", ";", "--help"}, '.').output.find("here it is ';'"),
              std::string::npos);
}

TEST(RollCommandHelp, WinsOverOperands) {
    const RunResult result = RunCommand({"200", "20", "--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.output.starts_with("Usage: "));
}

TEST(RollCommandHelp, LinesFitATerminal) {
    std::istringstream lines(RunCommand({"--help"}).output);
    std::string line;
    while (std::getline(lines, line)) {
        // Each multi-byte character (the infinity sign) counts once.
        std::size_t width = 0;
        for (const char c : line) {
            width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        EXPECT_LE(width, 80u) << line;
    }
}

class FailingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(RollCommandStreams, WriteErrorFails) {
    FailingBuffer buffer;
    std::ostream output(&buffer);
    std::istringstream input;
    std::ostringstream errors;
    RollCommand command(input, output, errors, ',');
    EXPECT_EQ(command.Run({"200", "20", "0,12", "63", "100"}), 1);
    EXPECT_EQ(errors.str(), "tuvek-roll: cannot write the results\n");
}

TEST(RollCommandStreams, WriteErrorEndsTheBatch) {
    FailingBuffer buffer;
    std::ostream output(&buffer);
    std::istringstream input("200\t20\t0,12\t63\t100\n200\t20\t0,12\t63\n");
    std::ostringstream errors;
    RollCommand command(input, output, errors, ',');
    EXPECT_EQ(command.Run({}), 1);
    EXPECT_EQ(errors.str(), "tuvek-roll: cannot write the results\n");
}

TEST(RollCommandStreams, ReadErrorFails) {
    std::istringstream input("200\t20\t0,12\t63\t100\n");
    input.setstate(std::ios::badbit);
    std::ostringstream output;
    std::ostringstream errors;
    RollCommand command(input, output, errors, ',');
    EXPECT_EQ(command.Run({}), 1);
    EXPECT_EQ(output.str(), "");
    EXPECT_EQ(errors.str(), "tuvek-roll: cannot read the input\n");
}

}  // namespace
}  // namespace tuvek
