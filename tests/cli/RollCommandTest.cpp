/*
 * Tests the roll command from the outside: arguments, standard input and a locale's decimal point
 * go in, and the exact output, error text and exit status are compared. Many cases are rows of
 * tables run through RunCommand, their expected texts put together from shared constants and small
 * builders, so a change of wording is made in one place. With five operands the results come one
 * to a line; without operands each line of input gets one line of output. Further tests look at
 * the help, at outputs that fail to write and at an input that fails to read, the last with a
 * RollCommand built directly on its streams.
 */
#include "RollCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "RunCommand.h"
#include "SeparatorCases.h"
#include "calculation/RollFields.h"

namespace tuvek {
namespace {

using test::FailingOutput;
using test::RunCommand;
using test::RunResult;

// One run of the command and what it must give. Rows fill the members by position, so a new member
// belongs at the end with a default, or the rows above have to change with it.
struct CommandCase {
    // Also becomes the test's name, so it must be unique in its table and hold only what
    // GoogleTest takes in a name: letters, digits and underscores.
    const char* name;
    // The words after the program's name. Without operands among them, as in {} or {"--separator",
    // "."}, the command works through the input's lines instead.
    std::vector<std::string> arguments;
    // A std::string and not a C string, so that a case can hold a NUL byte inside a field.
    std::string input;
    std::string expectedOutput;
    std::string expectedErrors;
    // 0 when the run succeeds, also for operands that give only zeros; 1 when a calculation
    // overflows or a line is refused; 2 for wrong usage, where nothing is calculated.
    int expectedStatus;
    // The comma is the default, so rows that leave this out write 0,12. An empty string is a
    // locale without a decimal point: '.' is then used, and no warning is expected.
    const char* localeDecimalPoint = ",";
};

// Test listings then show the case's name, not its bytes.
void PrintTo(const CommandCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

// Results for 200 20 0,12 63 100. The figures hang together, which helps to work out a new row:
// 258836 / 63 gives 4108,5 and 258836 / 100 / 60 gives 43,14. These constants must stay above the
// tables that copy them, as objects of one source file are initialized in the order of their
// definitions.
const std::string kDefaults = "258,836\n4108,5\n749,0\n43,14\n";
const std::string kDefaultsPoint = "258.836\n4108.5\n749.0\n43.14\n";
// The same four results as a batch writes them: tabs between them and one line feed at the end.
const std::string kDefaultsLine = "258,836\t4108,5\t749,0\t43,14\n";
const std::string kDefaultsPointLine = "258.836\t4108.5\t749.0\t43.14\n";
// What operands that give no roll lead to, such as an outer 10 with an inner 20, or a text that is
// no number. This is a normal result with status 0, not an error, and it has no decimals to carry
// a separator.
const std::string kZeros = "0\n0\n0\n0\n";
// The infinity sign in UTF-8, three bytes, once for each result. Expected when the thickness is so
// small against the diameter that the winding never ends, as with 200 and 1E-15.
const std::string kInfinity = "\xE2\x88\x9E\n\xE2\x88\x9E\n\xE2\x88\x9E\n\xE2\x88\x9E\n";
// Where this goes depends on the mode: with operands it is expected on the error stream and the
// output stays empty, while in a batch it stands in the output in place of the line's results. The
// status is 1 both times.
const std::string kOverflow = "Floating point overflow.\n";
// Follows each usage problem on the error stream. The help starts with the same first line but
// goes to standard output.
const std::string kUsage =
    "Usage: tuvek-roll [--separator C] OUTER INNER THICKNESS PITCH SPEED\n"
    "       tuvek-roll [--separator C] [--line-buffered] < LINES\n"
    "Try 'tuvek-roll --help' for more information.\n";

// The problem in one line, then the usage. Rows that expect this also expect status 2 and an empty
// output.
std::string UsageError(const std::string& problem) {
    return "tuvek-roll: " + problem + "\n" + kUsage;
}

// Takes the separator as the message shows it, already escaped: the byte B7 is passed as the four
// characters \xb7, a tab as \t, and a printable character or valid UTF-8 as it is.
std::string RefusedSeparator(const std::string& shown) {
    return UsageError("'" + shown +
                      "' cannot be the decimal separator, which must be one printable ASCII "
                      "character other than a digit, '+', '-', 'e' or 'E'");
}

// Only a warning: the usage does not follow, the run goes on with '.' and the status stays 0. A
// separator given by option keeps the warning away, since the locale's point is then not needed.
std::string LocaleRefused(const std::string& shown) {
    return "tuvek-roll: warning: the locale's decimal point '" + shown +
           "' cannot be the decimal separator; '.' is used\n";
}

// Serves for too many fields as well as too few. Fields are counted as tabs plus one, so an empty
// line has 1 field and five tabs make 6. The output keeps an empty line in the refused line's
// place, so that line n of the output still belongs to line n of the input.
std::string ShortLine(int line, int fields) {
    return "tuvek-roll: line " + std::to_string(line) +
           ": expected 5 fields separated by tabs, found " + std::to_string(fields) + "\n";
}

std::string TooLong(int line) {
    // The limit counts the line without its end: a line of exactly kMaxLineBytes passes with a
    // line feed, with a carriage return and line feed, or with no end at all, and one byte more is
    // refused in all three forms.
    return "tuvek-roll: line " + std::to_string(line) + ": longer than " +
           std::to_string(RollCommand::kMaxLineBytes) + " bytes\n";
}

// The defaults' line with its last field filled up with blanks to `size` bytes.
std::string Padded(std::size_t size) {
    // These are 18 bytes, so `size` must be at least 18; a smaller one would cut into the fields.
    std::string line = "200\t20\t0,12\t63\t100";
    // The blanks all land behind the 100 in the last field, where they leave the number unchanged.
    // That is why a padded line within the limit still expects the defaults' results.
    line.resize(size, ' ');
    return line;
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
    // A sum that stalls below its binade's top for some 5e15 passes: at once, not a crash.
    {"SumStalledBelowItsBinadesTop",
     {"--separator", ".", "--", "2.2758150499495247", "0", "2.220446049250313e-16", "63", "100"},
     "", "18014398509481.776\n285942833483837.7\n5124679905458423.0\n3002399751580.30\n", "",
     0},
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
    {"LocalePoint", {"200", "20", "0.12", "63", "100"}, "", kDefaultsPoint, "", 0, "."},
    {"LocalePointRejectsComma", {"200", "20", "0,12", "63", "100"}, "", kZeros, "", 0, "."},
    {"SeparatorPoint", {"--separator", ".", "200", "20", "0.12", "63", "100"}, "", kDefaultsPoint,
     "", 0},
    {"SeparatorComma", {"--separator", ",", "200", "20", "0,12", "63", "100"}, "", kDefaults, "",
     0, "."},
    {"SeparatorCommaRejectsPoint", {"--separator", ",", "200", "20", "0.12", "63", "100"}, "",
     kZeros, "", 0, "."},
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
     RefusedSeparator(""), 2},
    {"SeparatorTooLong", {"--separator", ",,", "200", "20", "0,12", "63", "100"}, "", "",
     RefusedSeparator(",,"), 2},
    {"SeparatorMultibyte", {"--separator=\xD9\xAB"}, "", "", RefusedSeparator("\xD9\xAB"), 2},
    {"SeparatorOneCharacterOfTwoBytes", {"--separator", "\xC3\xA9"}, "", "",
     RefusedSeparator("\xC3\xA9"), 2},
    {"SeparatorLatin1Byte", {"--separator", "\xB7", "200", "20", "0\xB7" "12", "63", "100"}, "", "",
     RefusedSeparator("\\xb7"), 2},
    {"SeparatorDigit", {"--separator", "5", "200", "20", "0,12", "63", "100"}, "", "",
     RefusedSeparator("5"), 2},
    {"SeparatorExponentLetter", {"--separator", "e", "200", "20", "0e12", "63", "100"}, "", "",
     RefusedSeparator("e"), 2},
    {"SeparatorBlank", {"--separator", " ", "200", "20", "0 12", "63", "100"}, "", "",
     RefusedSeparator(" "), 2},
    {"SeparatorTab", {"--separator", "\t"}, "", "", RefusedSeparator("\\t"), 2},
    {"SeparatorControl", {"--separator", "\x01", "200", "20", "0\x01" "12", "63", "100"}, "", "",
     RefusedSeparator("\\x01"), 2},

    // Texts in messages: control characters and broken UTF-8 escaped, the rest as it is.
    {"UnknownOptionWithEscapeSequence", {"--\x1B[2J"}, "", "",
     UsageError("unknown option '--\\x1b[2J'"), 2},
    {"UnknownOptionWithLineEnds", {"--a\r\nb\x7F"}, "", "",
     UsageError("unknown option '--a\\r\\nb\\x7f'"), 2},
    {"UnknownOptionWithBackslash", {"--a\\tb"}, "", "", UsageError("unknown option '--a\\\\tb'"),
     2},
    {"UnknownOptionInCzech", {"--oddělovač"}, "", "", UsageError("unknown option '--oddělovač'"), 2},
    {"UnknownOptionWithBrokenUtf8", {"--\xC3(\xFF\xED\xA0\x80"}, "", "",
     UsageError("unknown option '--\\xc3(\\xff\\xed\\xa0\\x80'"), 2},
    {"UnknownOptionWithC1Control", {"--\xC2\x9B" "31m"}, "", "",
     UsageError("unknown option '--\\xc2\\x9b" "31m'"), 2},

    // A locale whose decimal point cannot be the separator.
    {"LocaleTabFallsBackToPoint", {"200", "20", "0.12", "63", "100"}, "", kDefaultsPoint,
     LocaleRefused("\\t"), 0, "\t"},
    {"LocaleDigitFallsBackToPoint", {}, "200\t20\t0.12\t63\t100\n", kDefaultsPointLine,
     LocaleRefused("5"), 0, "5"},
    {"LocaleMinusFallsBackToPoint", {"-10", "-20", "0.12", "63", "100"}, "",
     "-1.937\n-30.7\n41.0\n-0.32\n", LocaleRefused("-"), 0, "-"},
    {"LocaleByteFFFallsBackToPoint", {"200", "20", "0.12", "63", "100"}, "", kDefaultsPoint,
     LocaleRefused("\\xff"), 0, "\xFF"},
    {"LocaleWithoutPointGivesPointSilently", {"200", "20", "0.12", "63", "100"}, "",
     kDefaultsPoint, "", 0, ""},
    {"LocaleRefusedButSeparatorGiven", {"--separator", ",", "200", "20", "0,12", "63", "100"}, "",
     kDefaults, "", 0, "\t"},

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
    {"BatchLineBuffered", {"--line-buffered"}, "200\t20\t0,12\t63\t100\n200\t20\t0,12\t63\n",
     kDefaultsLine + "\n", ShortLine(2, 4), 1},
    {"BatchNulInAField", {}, std::string("200\t20\t0,12\t63\t1\0" "00\n", 18), "0\t0\t0\t0\n", "", 0},

    // The longest line and one byte more (the defaults padded with blanks).
    {"BatchLongestLine", {}, Padded(RollCommand::kMaxLineBytes) + "\n", kDefaultsLine, "", 0},
    {"BatchLongestLineWithCrLf", {}, Padded(RollCommand::kMaxLineBytes) + "\r\n", kDefaultsLine,
     "", 0},
    {"BatchLongestLineWithoutEnd", {}, Padded(RollCommand::kMaxLineBytes), kDefaultsLine, "", 0},
    {"BatchLineTooLong", {},
     Padded(RollCommand::kMaxLineBytes + 1) + "\n200\t20\t0,12\t63\t100\n",
     "\n" + kDefaultsLine, TooLong(1), 1},
    {"BatchLineTooLongWithCrLf", {}, Padded(RollCommand::kMaxLineBytes + 1) + "\r\n",
     "\n", TooLong(1), 1},
    {"BatchLineTooLongWithoutEnd", {},
     "200\t20\t0,12\t63\t100\n" + Padded(RollCommand::kMaxLineBytes + 1),
     kDefaultsLine + "\n", TooLong(2), 1},
    {"BatchLineTooLongByFar", {},
     Padded(3 * RollCommand::kMaxLineBytes) + "\n" + Padded(RollCommand::kMaxLineBytes + 2) +
         "\n200\t20\t0,12\t63\t100\n",
     "\n\n" + kDefaultsLine, TooLong(1) + TooLong(2), 1},
};
// clang-format on

class RollCommandTable : public testing::TestWithParam<CommandCase> {};

TEST_P(RollCommandTable, GivesOutputErrorsAndStatus) {
    const CommandCase& testCase = GetParam();
    // Both streams are caught as separate texts, so a row says which stream a message is on, but
    // not how the two would mix on a terminal.
    const RunResult result =
        RunCommand(testCase.arguments,
                   {.input = testCase.input, .localeDecimalPoint = testCase.localeDecimalPoint});
    // EXPECT and not ASSERT, so that a failing row shows output, errors and status together; the
    // error text often tells why the output differs.
    EXPECT_EQ(result.output, testCase.expectedOutput);
    EXPECT_EQ(result.errors, testCase.expectedErrors);
    EXPECT_EQ(result.status, testCase.expectedStatus);
}

INSTANTIATE_TEST_SUITE_P(Cases, RollCommandTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CommandCase>& info) {
                             // Names each test after its row instead of its index, so that adding
                             // a row in the middle does not rename the ones behind it.
                             return std::string(info.param.name);
                         });

// Whether `text` holds a control character other than line feeds, or a byte of no
// well-formed UTF-8 character (a rough check: lead bytes and continuation bytes in order).
bool ShowsRawBytes(std::string_view text) {
    // Goes from character to character, not byte to byte: the body skips the continuation bytes it
    // has checked. An empty text has nothing to object to and gives false.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, a byte such as 0xC3 would be negative and count as a control
        // character below 0x20, so it is compared as unsigned.
        const auto byte = static_cast<unsigned char>(text[i]);
        // Here a character must begin. A continuation byte (80 to BF) may not stand in this place,
        // C0 and C1 could only start overlong forms, and from F5 on the character would lie beyond
        // the last Unicode code point.
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F || byte >= 0xF5 || byte == 0xC0 ||
            byte == 0xC1 || (byte >= 0x80 && byte < 0xC0)) {
            return true;
        }
        // The lead byte tells how many bytes follow: 0xC3 calls for one, 0xE2 for two, 0xF0 for
        // three and an ASCII character for none.
        const std::size_t following = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        for (std::size_t k = 1; k <= following; ++k) {
            // The length is tested first, so a character cut off at the end of the text is
            // reported without reading past it. A continuation byte has 10 as its top bits: in C3
            // 28 the second byte gives 28 & C0 = 0, and the text is reported.
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return true;
            }
        }
        // Without this the next round would meet the A9 of a well-formed C3 A9 as if it began a
        // character, and report it.
        i += following;
    }
    return false;
}

// The locale's decimal point through the command line's own path, one row of the table
// that the window and the core share: a point that qualifies is the separator, silently;
// any other gives '.', with a warning that shows no raw byte, unless there is none at all.
class LocaleSeparatorTable : public testing::TestWithParam<test::SeparatorCase> {};

TEST_P(LocaleSeparatorTable, IsTheSeparatorOrFallsBackToPoint) {
    const test::SeparatorCase& testCase = GetParam();
    const std::string point(testCase.decimalPoint);
    // A row without a separator is one whose decimal point does not qualify, and '.' takes its
    // place.
    const char separator = testCase.separator.value_or('.');
    const RunResult result =
        RunCommand({"200", "20", std::string("0") + separator + "12", "63", "100"},
                   {.localeDecimalPoint = point});
    EXPECT_EQ(result.status, 0);
    std::string expected = kDefaults;
    // Each comma in kDefaults is a decimal one, as line feeds part the results. With ';' the first
    // line becomes 258;836.
    std::replace(expected.begin(), expected.end(), ',', separator);
    EXPECT_EQ(result.output, expected);
    // Two cases are silent: a point that qualifies, and a locale that has none, where there is
    // nothing to refuse.
    if (testCase.separator || point.empty()) {
        EXPECT_EQ(result.errors, "");
    } else {
        // Only the frame of the warning is compared, since the text between the quotes differs by
        // row. How single bytes are escaped is pinned down in kCases.
        EXPECT_TRUE(result.errors.starts_with("tuvek-roll: warning: the locale's decimal point '"))
            << result.errors;
        EXPECT_TRUE(result.errors.ends_with("' cannot be the decimal separator; '.' is used\n"))
            << result.errors;
        EXPECT_FALSE(ShowsRawBytes(result.errors)) << result.errors;
    }
}

// The same row as the argument of --separator: taken, or refused as wrong usage.
TEST_P(LocaleSeparatorTable, FollowsTheSameRuleAsTheSeparatorOption) {
    const test::SeparatorCase& testCase = GetParam();
    const std::string point(testCase.decimalPoint);
    // The locale gives '.', which qualifies and so causes no warning. What the error stream holds
    // therefore comes from the option alone.
    const RunResult result =
        RunCommand({"--separator", point, "200", "20", "0" + point + "12", "63", "100"},
                   {.localeDecimalPoint = "."});
    if (testCase.separator) {
        std::string expected = kDefaults;
        std::replace(expected.begin(), expected.end(), ',', *testCase.separator);
        EXPECT_EQ(result.output, expected);
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(result.status, 0);
    } else {
        // The refusal comes before any calculation, so not even zeros are written.
        EXPECT_EQ(result.output, "");
        // Searched for in the middle, because the rest of the sentence and the usage follow it.
        EXPECT_TRUE(result.errors.find("' cannot be the decimal separator, which must be one "
                                       "printable ASCII character") != std::string::npos)
            << result.errors;
        // The usage has several lines, which is why ShowsRawBytes lets line feeds pass.
        EXPECT_FALSE(ShowsRawBytes(result.errors)) << result.errors;
        EXPECT_EQ(result.status, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LocaleSeparatorTable, testing::ValuesIn(test::kSeparatorCases),
                         [](const testing::TestParamInfo<test::SeparatorCase>& info) {
                             return std::string(info.param.name);
                         });

// Help that was asked for is a result: it goes to standard output with status 0, unlike the short
// usage after a mistake, which goes to the error stream with status 2.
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

// The help is not a fixed text: it names the separator this very run would use, so the locale and
// the options before --help have to be settled before it is written.
TEST(RollCommandHelp, NamesTheSeparatorInForce) {
    EXPECT_NE(RunCommand({"--help"}, {.localeDecimalPoint = ","}).output.find("here it is ','"),
              std::string::npos);
    EXPECT_NE(RunCommand({"--help"}, {.localeDecimalPoint = "."}).output.find("here it is '.'"),
              std::string::npos);
    // The option goes before the locale here too: ';' is named although the locale has '.'.
    EXPECT_NE(RunCommand({"--separator", ";", "--help"}, {.localeDecimalPoint = "."})
                  .output.find("here it is ';'"),
              std::string::npos);
    // A refused point is explained inside the help, with the tab shown as a backslash and a t and
    // not as a raw tab.
    EXPECT_NE(RunCommand({"--help"}, {.localeDecimalPoint = "\t"})
                  .output.find("here it is '.', as the locale's '\\t' cannot be one."),
              std::string::npos);
}

// The searched texts hold the help's own line breaks, so wrapping its lines anew means changing
// them here. The limit is written out as 65536, whereas the table uses kMaxLineBytes; if the limit
// changes, this text needs a look as well.
TEST(RollCommandHelp, SaysTheRules) {
    const std::string help = RunCommand({"--help"}).output;
    for (const char* rule : {
             "one printable ASCII character other than a digit,\n'+', '-', 'e' or 'E'",
             "hold at\nmost 65536 bytes",
             "--line-buffered  write each result line as soon as it is known",
             "A read error of standard input is reported\nwith its reason",
             "or memory run out",
         }) {
        EXPECT_NE(help.find(rule), std::string::npos) << rule;
    }
}

TEST(RollCommandHelp, DescribesEveryFieldAndResult) {
    const std::string help = RunCommand({"--help"}).output;
    // Each field on a line of its own, its operand first, in the order of the usage line.
    std::size_t previous = 0;
    for (const FieldDescription& field : kRollFields) {
        // The line feed and two blanks in front find the field's own line and pass over the usage
        // line, where a single blank stands before each operand.
        const std::size_t at = help.find("\n  " + std::string(field.operand) + " ");
        // ASSERT, because the position is used below: with npos, at + 1 would wrap to 0 and the
        // first line of the help would be examined instead.
        ASSERT_NE(at, std::string::npos) << field.operand;
        // Positions must grow from field to field, which checks the order. Starting from 0 works,
        // as the help begins with "Usage" and so has no match at position 0.
        EXPECT_GT(at, previous) << field.operand;
        previous = at;
        // Cuts out the line without its line feeds. With one at 10 and the next at 30, it takes 30
        // - 10 - 1 = 19 characters from position 11 on.
        const std::string line = help.substr(at + 1, help.find('\n', at + 1) - at - 1);
        EXPECT_TRUE(line.ends_with(" " + std::string(field.englishCaption))) << line;
    }
    for (const ResultDescription& result : kRollResults) {
        // A result's caption must fill its line alone, between the indent and the line feed.
        // Unlike the fields, the results are not checked for their order.
        EXPECT_NE(help.find("\n  " + std::string(result.englishCaption) + "\n"), std::string::npos)
            << result.englishCaption;
    }
}

TEST(RollCommandHelp, WinsOverOperands) {
    // Two operands alone would be wrong usage with status 2, so --help must be heeded before the
    // operands are counted. Behind "--" it is an operand like any other, as a row of kCases shows.
    const RunResult result = RunCommand({"200", "20", "--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.output.starts_with("Usage: "));
}

TEST(RollCommandHelp, LinesFitATerminal) {
    std::istringstream lines(RunCommand({"--help"}).output);
    std::string line;
    while (std::getline(lines, line)) {
        // Measured in terminal columns and not with line.size(), which counts bytes and would make
        // a line with multibyte characters look too wide.
        EXPECT_LE(test::TerminalWidth(line), 80u) << line;
    }
}

TEST(RollCommandStreams, WriteErrorFails) {
    // Made without an error number, so the expected message ends without a reason; kWriteErrors
    // covers the failures that have one.
    FailingOutput output;
    const RunResult result =
        RunCommand({"200", "20", "0,12", "63", "100"}, {.outputBuffer = &output});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "tuvek-roll: cannot write the results\n");
}

TEST(RollCommandStreams, WriteErrorEndsTheBatch) {
    FailingOutput output;
    const RunResult result = RunCommand(
        {}, {.input = "200\t20\t0,12\t63\t100\n200\t20\t0,12\t63\n", .outputBuffer = &output});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "tuvek-roll: cannot write the results\n");
}

// A write that fails with a reason, as a full disk, a closed output and a pipe without a
// reader give it, is reported with that reason, whether the results are one roll's, a
// batch's or the help; a batch ends at the error, whatever the lines after it hold.
struct WriteErrorCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    // An errno value, handed to FailingOutput as the reason its writes fail with.
    int error;
    // There is no member for the status, since every row must end with 1. The reasons are the
    // system's own English texts for the errno values.
    std::string expectedErrors;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WriteErrorCase.
void PrintTo(const WriteErrorCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

// Ends with a colon and a blank for the reason to follow, where the message without a reason ends
// in a line feed.
const std::string kCannotWrite = "tuvek-roll: cannot write the results: ";

// clang-format off
const WriteErrorCase kWriteErrors[] = {
    {"FullDisk", {"200", "20", "0,12", "63", "100"}, "", ENOSPC,
     kCannotWrite + "No space left on device\n"},
    {"ClosedOutput", {"200", "20", "0,12", "63", "100"}, "", EBADF,
     kCannotWrite + "Bad file descriptor\n"},
    {"BrokenPipeInABatch", {}, "200\t20\t0,12\t63\t100\n200\t20\t0,12\t63\n", EPIPE,
     kCannotWrite + "Broken pipe\n"},
    {"FullDiskAfterAShortLine", {}, "200\t20\n200\t20\n", ENOSPC,
     ShortLine(1, 2) + kCannotWrite + "No space left on device\n"},
    {"Help", {"--help"}, "", ENOSPC, kCannotWrite + "No space left on device\n"},
};
// clang-format on

class WriteErrorTable : public testing::TestWithParam<WriteErrorCase> {};

TEST_P(WriteErrorTable, SaysWhy) {
    const WriteErrorCase& testCase = GetParam();
    FailingOutput output(testCase.error);
    const RunResult result =
        RunCommand(testCase.arguments, {.input = testCase.input, .outputBuffer = &output});
    EXPECT_EQ(result.errors, testCase.expectedErrors);
    EXPECT_EQ(result.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteErrorTable, testing::ValuesIn(kWriteErrors),
                         [](const testing::TestParamInfo<WriteErrorCase>& info) {
                             return std::string(info.param.name);
                         });

// An input that cannot be read must not pass for an empty one, which gives status 0 and no
// message. The command is built by hand here because the test needs the input stream itself, to
// set its state before Run.
TEST(RollCommandStreams, ReadErrorFails) {
    std::istringstream input("200\t20\t0,12\t63\t100\n");
    // With badbit set each read fails at once, although the buffer holds a good line. The empty
    // output below shows that this line was not calculated.
    input.setstate(std::ios::badbit);
    std::ostringstream output;
    std::ostringstream errors;
    RollCommand command(input, output, errors, {.localeDecimalPoint = ","});
    // No arguments, so the command turns to its input; with five operands there would be no lines
    // to read.
    EXPECT_EQ(command.Run({}), 1);
    EXPECT_EQ(output.str(), "");
    EXPECT_EQ(errors.str(), "tuvek-roll: cannot read the input\n");
}

}  // namespace
}  // namespace tuvek
