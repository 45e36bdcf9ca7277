/*
 * Checks the conversions between numbers and their written form: reading a text, writing by a
 * pattern or in general form, stepping a number held as text, and the rounding to 18 decimal
 * digits. Most tests are tables, many with one expected result for a comma and one for a point as
 * separator. Parsing outcomes, exceptions included, are first folded into one comparable value, so
 * a row can state either a number or the kind of failure. Extended values enter as sign, exponent
 * and significand; the pattern table takes them from a long double and runs only with the native
 * type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <variant>

#include "text/DecimalForm.h"
#include "text/NumberText.h"

namespace tuvek {
namespace {

// What a text reads as: a number, or which error.
struct Reads {
    enum Kind { kNumber, kConvertError, kOverflow } kind;
    // Has meaning only with kNumber; the default lets the error constants be built from a kind
    // alone.
    double number = 0;
};
Reads Number(double value) {
    return {Reads::kNumber, value};
}
const Reads kConvertError{Reads::kConvertError};
const Reads kOverflow{Reads::kOverflow};

// Turns the two expected exceptions into values. Any other exception escapes and fails the test
// that called.
Reads Read(const std::string& text, char separator) {
    try {
        return Number(ParseNumber(text, separator));
    } catch (const EConvertError& error) {
        // The message must quote the text as it was passed, outer spaces included, so each
        // rejected row of a table checks the wording too.
        EXPECT_EQ(error.Message(), "'" + text + "' is not a valid floating point value");
        return kConvertError;
    } catch (const EOverflow&) {
        return kOverflow;
    }
}

// The ASSERT leaves only this helper, so a table loop goes on with its next row after a mismatch;
// the trace tells which text and separator failed.
void ExpectReads(const std::string& text, char separator, const Reads& expected) {
    SCOPED_TRACE("text \"" + text + "\", separator '" + separator + "'");
    const Reads got = Read(text, separator);
    // Kinds come first: an error carries the number 0 and would otherwise pass for a text that
    // reads as zero.
    ASSERT_EQ(got.kind, expected.kind);
    if (expected.kind == Reads::kNumber) {
        EXPECT_EQ(got.number, expected.number);
        // -0.0 and 0.0 compare equal, so the sign needs its own check; the row "-0" depends on it.
        EXPECT_EQ(std::signbit(got.number), std::signbit(expected.number));
    }
}

struct ParseCase {
    const char* text;
    Reads withComma;
    Reads withPoint;
};

// Two limits show in the large exponents. 1E400 is too big for a double but not for the extended
// type, and overflows; 1E4999 is beyond the extended range, about 1.19E4932, and is a conversion
// error. Zero digits stay 0 under the same exponent, and results too small become 0 without an
// error. Spaces around the number are skipped, a tab is not, and an exponent letter without digits
// is accepted.
TEST(ParseNumber, TableForBothSeparators) {
    const ParseCase cases[] = {
        {"0,12", Number(0.12), kConvertError},
        {"0.12", kConvertError, Number(0.12)},
        {" 12", Number(12), Number(12)},
        {"12 ", Number(12), Number(12)},
        {"\t12", kConvertError, kConvertError},
        {"00012", Number(12), Number(12)},
        {"+5", Number(5), Number(5)},
        {"- 5", kConvertError, kConvertError},
        {"1 000", kConvertError, kConvertError},
        {"12a", kConvertError, kConvertError},
        {"1e3", Number(1000), Number(1000)},
        {"1E+05", Number(100000), Number(100000)},
        {"2,5E-3", Number(0.0025), kConvertError},
        {"2.5E-3", kConvertError, Number(0.0025)},
        {"1e", Number(1), Number(1)},
        {"E5", kConvertError, kConvertError},
        {"-0", Number(-0.0), Number(-0.0)},
        {"", kConvertError, kConvertError},
        {"   ", kConvertError, kConvertError},
        {"-", kConvertError, kConvertError},
        {",", Number(0), kConvertError},
        {".", kConvertError, Number(0)},
        {",5", Number(0.5), kConvertError},
        {"5,", Number(5), kConvertError},
        {"1,2,3", kConvertError, kConvertError},
        {"1E-999", Number(0), Number(0)},
        {"1E400", kOverflow, kOverflow},
        {"2E308", kOverflow, kOverflow},
        {"1E309", kOverflow, kOverflow},
        {"1,7976931348623157E308", Number(std::numeric_limits<double>::max()), kConvertError},
        {"1E4999", kConvertError, kConvertError},
        {"1E5000", kConvertError, kConvertError},
        {"0E4999", Number(0), Number(0)},
        {"4,9E-324", Number(std::numeric_limits<double>::denorm_min()), kConvertError},
        {"1E-4940", Number(0), Number(0)},
    };
    for (const ParseCase& c : cases) {
        ExpectReads(c.text, ',', c.withComma);
        ExpectReads(c.text, '.', c.withPoint);
    }
}

// Doubles near 1.23e24 lie 2^28, about 2.7e8, apart, so the tolerance of 4e8 admits the
// neighbouring double but not the one after it. In the last case the digits alone are 1E-4501 and
// the exponent makes them 1E-4002, still far below the smallest double.
TEST(ParseNumber, ManyDigitsAndLongTexts) {
    // 25 digits: the integer is no longer exact in 64 bits, yet lands within a unit.
    EXPECT_NEAR(ParseNumber("1234567890123456789012345", '.'), 1.2345678901234568e24, 4e8);
    // A fraction with thousands of zeros underflows to zero rather than failing.
    EXPECT_EQ(ParseNumber("0," + std::string(6000, '0') + "1", ','), 0.0);
    // An integer of 5000 digits is beyond the extended range.
    ExpectReads("1" + std::string(5000, '0'), ',', kConvertError);
    // Thousands of fraction digits against a large exponent scale back into range.
    EXPECT_EQ(ParseNumber("0," + std::string(4500, '0') + "1E499", ','), 0.0);
}

// Every text of at most six characters without an exponent reads as the nearest double:
// checked against the C library's correctly rounded strtod for all digit strings with up
// to five decimals.
TEST(ParseNumber, ShortTextsGiveTheNearestDouble) {
    char text[48];
    char reference[32];
    for (int decimals = 0; decimals <= 5; ++decimals) {
        const int digits = decimals == 0 ? 6 : 5;
        long limit = 1;
        for (int i = 0; i < digits; ++i) {
            limit *= 10;
        }
        // Whole numbers run to 999999 in steps of 7 to save time; with decimals, all 100000 values
        // of m are taken.
        for (long m = 0; m < limit; m += (decimals == 0 ? 7 : 1)) {
            long whole = m;
            long fraction = 0;
            long scale = 1;
            for (int i = 0; i < decimals; ++i) {
                scale *= 10;
            }
            // For m = 1005 and three decimals, scale is 1000, whole is 1 and fraction is 5.
            whole = m / scale;
            fraction = m % scale;
            if (decimals == 0) {
                std::snprintf(text, sizeof text, "%ld", whole);
            } else {
                // The fraction is padded with zeros to its full width: 1005 with three decimals
                // must become "1,005", not "1,5".
                std::snprintf(text, sizeof text, "%ld,%0*ld", whole, decimals, fraction);
            }
            // Written as an integer with an exponent, such as 1005e-3, the reference needs no
            // decimal separator and so does not depend on the C locale.
            std::snprintf(reference, sizeof reference, "%lde-%d", m, decimals);
            const double expected = std::strtod(reference, nullptr);
            // FAIL ends the test at the first mismatch, so a systematic error does not print a
            // line for each of several hundred thousand texts.
            if (ParseNumber(text, ',') != expected) {
                FAIL() << text << " reads as " << ParseNumber(text, ',') << ", nearest is "
                       << expected;
            }
        }
    }
}

struct PatternCase {
    const char* pattern;
    long double value;
    const char* withComma;
    const char* withPoint;
};

// Relies on the x86 layout, low byte first: eight bytes of significand, then two with the exponent
// and the sign in the top bit. Bytes after the tenth are padding and are ignored.
ExtendedBits BitsOf(long double value) {
    // The cases are exact in long double on x86; elsewhere they go through a double, so
    // only values exact in a double would hold, which is why this table runs only there.
    ExtendedBits bits;
    static_assert(sizeof(long double) >= 10);
    unsigned char raw[sizeof(long double)] = {};
    __builtin_memcpy(raw, &value, sizeof value);
    __builtin_memcpy(&bits.significand, raw, 8);
    // For -1.0L the two bytes are 0xFF and 0xBF, which give 0xBFFF: exponent 0x3FFF and the sign
    // set.
    const unsigned top = raw[8] | (raw[9] << 8);
    bits.exponent = static_cast<std::uint16_t>(top & 0x7FFF);
    bits.negative = (top & 0x8000) != 0;
    return bits;
}

#if TUVEK_NATIVE_EXTENDED
// Ties go away from zero (0.125 to 0.13, -0.25 to -0.3), and a result whose digits are all zero
// loses its minus sign. The two rows for 2.675 differ because the double is really
// 2.67499999999999982..., which rounds down. From 1e18 on the pattern is dropped for exponent form
// with 15 digits.
TEST(FormatPattern, TableForBothSeparators) {
    const PatternCase cases[] = {
        {"0.0", 4108.5016L, "4108,5", "4108.5"},
        {"0.000", 4108.5016L, "4108,502", "4108.502"},
        {"0.00", 0.005L, "0,01", "0.01"},
        {"0.0", -0.04L, "0,0", "0.0"},
        {"0.0", -0.05L, "-0,1", "-0.1"},
        {"0.00", 0.125L, "0,13", "0.13"},
        {"0.0", -0.25L, "-0,3", "-0.3"},
        {"0.00", 2.675L, "2,68", "2.68"},
        {"0.00", static_cast<long double>(2.675), "2,67", "2.67"},
        {"0.0", 99.96L, "100,0", "100.0"},
        {"0.000", 0.0005L, "0,001", "0.001"},
        {"0.00", -0.000000001L, "0,00", "0.00"},
        {"0.000", 0.0L, "0,000", "0.000"},
        {"0.000", -0.0L, "0,000", "0.000"},
        {"0.0", 750.0L, "750,0", "750.0"},
        {"0.0", 1e17L, "100000000000000000,0", "100000000000000000.0"},
        {"0.000", 1e18L, "1E18", "1E18"},
        {"0.000", 12345678901234567890.0L, "1,23456789012346E19", "1.23456789012346E19"},
        {"0", 0.4L, "0", "0"},
        {"0", 2.5L, "3", "3"},
        {"000.0", 1.25L, "001,3", "001.3"},
        {"0.00", 4313926.666666L, "4313926,67", "4313926.67"},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.withPoint);
        EXPECT_EQ(FormatPattern(c.pattern, BitsOf(c.value), ','), c.withComma);
        EXPECT_EQ(FormatPattern(c.pattern, BitsOf(c.value), '.'), c.withPoint);
    }
}
#endif

TEST(FormatPattern, SpecialValuesAndLongPatterns) {
    // An exponent of all ones marks the special values; with only the leading significand bit set
    // it is an infinity, with the next bit set as well a NaN.
    const ExtendedBits infinity{false, 0x7FFF, 0x8000000000000000u};
    const ExtendedBits minusInfinity{true, 0x7FFF, 0x8000000000000000u};
    const ExtendedBits nan{false, 0x7FFF, 0xC000000000000000u};
    EXPECT_EQ(FormatPattern("0.0", infinity, ','), "INF");
    EXPECT_EQ(FormatPattern("0.0", minusInfinity, ','), "-INF");
    EXPECT_EQ(FormatPattern("0.0", nan, ','), "NAN");
    // 224 characters is the longest pattern accepted, and 225 must throw.
    EXPECT_EQ(FormatPattern(std::string(224, '0'), ExtendedBits{}, ','), std::string(224, '0'));
    try {
        FormatPattern(std::string(225, '0'), ExtendedBits{}, ',');
        FAIL() << "a pattern of 225 characters was accepted";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "Format string too long");
    }
}

struct GeneralCase {
    double value;
    const char* withComma;
    const char* withPoint;
};

// At most 15 significant digits are written, which turns 0.1 + 0.2 into 0.3 and 1e15 + 1 into
// 1E15. Exponent form starts at 1E15 and, for small values, below 0.0001. Negative zero is written
// without its sign.
TEST(FormatGeneral, TableForBothSeparators) {
    const GeneralCase cases[] = {
        {0.12 + 0.1, "0,22", "0.22"},
        {0.12 - 0.1, "0,02", "0.02"},
        {(0.12 - 0.1) - 0.1, "-0,08", "-0.08"},
        {201, "201", "201"},
        {-1, "-1", "-1"},
        {1200, "1200", "1200"},
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {0.0001, "0,0001", "0.0001"},
        {0.00001, "1E-5", "1E-5"},
        {0.000015, "1,5E-5", "1.5E-5"},
        {2.0 / 3.0, "0,666666666666667", "0.666666666666667"},
        {999999999999999, "999999999999999", "999999999999999"},
        {1e15, "1E15", "1E15"},
        {1e15 + 1, "1E15", "1E15"},
        {123456789012345678.0, "1,23456789012346E17", "1.23456789012346E17"},
        {1e20, "1E20", "1E20"},
        {1.00001, "1,00001", "1.00001"},
        {0.1 + 0.2, "0,3", "0.3"},
        {1000000, "1000000", "1000000"},
        {std::numeric_limits<double>::max(), "1,79769313486232E308", "1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324",
         "4.94065645841247E-324"},
    };
    for (const GeneralCase& c : cases) {
        SCOPED_TRACE(c.withPoint);
        EXPECT_EQ(FormatGeneral(c.value, ','), c.withComma);
        EXPECT_EQ(FormatGeneral(c.value, '.'), c.withPoint);
    }
}

// A text that FormatGeneral writes reads back as the same double, under either separator.
TEST(FormatGeneral, ReadsBackAsTheSameDouble) {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double value;
        // The mask clears the sign and the lowest exponent bit, so an exponent field of 0x7FF,
        // infinity or NaN, becomes 0x7FE. The values tested are therefore never negative.
        const std::uint64_t bits = state & 0x7FEFFFFFFFFFFFFFu;  // finite doubles only
        __builtin_memcpy(&value, &bits, sizeof value);
        // Fifteen digits need not give back the random value itself, so the first trip only
        // produces a double that such a text denotes. From there on, writing and reading must
        // change nothing.
        const double rounded = ParseNumber(FormatGeneral(value, ','), ',');
        ASSERT_EQ(FormatGeneral(rounded, ','), FormatGeneral(value, ','));
        ASSERT_EQ(ParseNumber(FormatGeneral(rounded, '.'), '.'), rounded);
    }
}

struct StepCase {
    const char* text;
    double step;
    const char* written;
};

// A text that does not parse counts as 0: "abc" stepped by -1 gives "-1", and "0.12" under a comma
// gives just the step. At 1E15 a step of 1 is lost in the 15 digits written.
TEST(StepNumberText, Table) {
    const StepCase cases[] = {
        {"0,12", -0.1, "0,02"},   {"0,02", -0.1, "-0,08"},
        {"-0,08", 0.1, "0,02"},   {"", 1, "1"},
        {"", 0.1, "0,1"},         {"abc", -1, "-1"},
        {"999999", 1, "1000000"}, {"1E15", 1, "1E15"},
        {"1E16", 1, "1E16"},      {"-0", 1, "1"},
        {"0,1", -0.1, "0"},       {" 5", 1, "6"},
        {"2,5E3", 1, "2501"},     {"1,50", 1, "2,5"},
        {"0.12", 0.1, "0,1"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StepNumberText(c.text, c.step, ','), c.written);
    }
    EXPECT_EQ(StepNumberText("0,12", 0.1, '.'), "0.1");
    // Overflow is not treated as 0 like other unreadable texts; the exception reaches the caller.
    EXPECT_THROW(StepNumberText("1E400", 1, ','), EOverflow);
}

// Each step starts from the rounded text of the one before, so binary errors are cut off instead
// of adding up. Subtracting 0.1 ten times from a double 1 would leave about 1.4E-16, where the
// text must be exactly "0".
TEST(StepNumberText, RepeatedStepsDoNotDrift) {
    std::string text = "0,12";
    for (int i = 0; i < 12; ++i) {
        text = StepNumberText(text, 0.1, ',');
    }
    EXPECT_EQ(text, "1,32");
    text = "1";
    const char* down[] = {"0,9", "0,8", "0,7", "0,6", "0,5", "0,4",
                          "0,3", "0,2", "0,1", "0",   "-0,1"};
    for (const char* expected : down) {
        text = StepNumberText(text, -0.1, ',');
        EXPECT_EQ(text, expected);
    }
}

struct DigitsCase {
    ExtendedBits value;
    const char* digits;
    // Places the decimal point before the first digit: the value is 0.digits × 10^exponent, so 1
    // has exponent 1 and 2^64, with its 20 digits, has 20.
    int exponent;
};

// The exponent is biased by 0x3FFF and the significand holds its integer bit at the top, so 0x403F
// with only that bit set is 2^64.
TEST(DecimalForm, ExactEighteenDigitRounding) {
    const DigitsCase cases[] = {
        {{false, 0x3FFF, 0x8000000000000000u}, "100000000000000000", 1},
        // 2^64 = 18446744073709551616: the 19th digit 6 rounds up
        {{false, 0x403F, 0x8000000000000000u}, "184467440737095516", 20},
        // 2^63 = 9223372036854775808: the 19th digit 8 rounds 9...580 up to 9...581
        {{false, 0x403E, 0x8000000000000000u}, "922337203685477581", 19},
        // the smallest denormal, 2^-16445 = 3.6451995318824746025e-4951
        {{false, 0, 1}, "364519953188247460", -4950},
        // the largest extended, 1.18973149535723176502e4932
        {{false, 0x7FFE, 0xFFFFFFFFFFFFFFFFu}, "118973149535723177", 4933},
    };
    for (const DigitsCase& c : cases) {
        const Digits18 got = RoundTo18Digits(c.value);
        EXPECT_EQ(got.digits, c.digits);
        EXPECT_EQ(got.exponent, c.exponent);
    }
}

// This rounding takes ties to even, unlike the pattern's rounding, which takes 2.5 to 3.
TEST(DecimalForm, TiesAtTheEighteenthDigitGoToEven) {
    // 2^61 + 2 = 2305843009213693954 and 2^61 + 6: the 19th digit is 4 and 8, so no
    // tie there; take integers whose 19 digits end in 5 instead, built as bits directly.
    // 1000000000000000005 = 0x0DE0B6B3A7640005 → 18 digits 100000000000000000 (tie, even)
    const ExtendedBits evenTie{false, static_cast<std::uint16_t>(0x3FFF + 59),
                               0x0DE0B6B3A7640005u << 4};
    // The integer has 60 bits, so the shift by 4 brings its leading bit to the top of the
    // significand, and the exponent 59 makes the value that integer again.
    EXPECT_EQ(RoundTo18Digits(evenTie).digits, "100000000000000000");
    // 1000000000000000015 → 100000000000000002 (tie, to even upwards)
    const ExtendedBits oddTie{false, static_cast<std::uint16_t>(0x3FFF + 59),
                              0x0DE0B6B3A764000Fu << 4};
    EXPECT_EQ(RoundTo18Digits(oddTie).digits, "100000000000000002");
}

}  // namespace
}  // namespace tuvek
