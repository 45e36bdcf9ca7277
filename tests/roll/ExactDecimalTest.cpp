// The exact arithmetic under the unit conversions: the number texts' scanner, exact
// decimals and their texts, and the nearest double to a rational (the big naturals under
// them in ExactArithmeticTest.cpp).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "TestRandom.h"
#include "text/ExactDecimal.h"
#include "text/NearestDouble.h"
#include "text/NumberSyntax.h"
#include "text/NumberText.h"

namespace tuvek {
namespace {

// A text and the parts it should split into. The defaults let a refused text give just its
// `number` as false; the fields after it are compared only for texts that are numbers.
struct ScanCase {
    const char* text;
    bool number;
    bool negative = false;
    const char* integerDigits = "";
    const char* fractionDigits = "";
    int exponent = 0;
};

TEST(ScanNumber, Parts) {
    // Some rules worth knowing before a change: outer spaces are dropped but a tab is not, a lone
    // separator counts as a number without digits, and an "e" with nothing after it means exponent
    // 0. An exponent of 4999 is read and 5000 refused, while leading zeros do not count towards
    // its size.
    const ScanCase cases[] = {
        {" -12,50E+3 ", true, true, "12", "50", 3},
        {",", true},
        {"5,", true, false, "5"},
        {",5", true, false, "", "5"},
        {"1e", true, false, "1"},
        {"1E-0499", true, false, "1", "", -499},
        {"1E4999", true, false, "1", "", 4999},
        {"1E500", true, false, "1", "", 500},
        {"1E5000", false},
        {"1E00000000000000000007", true, false, "1", "", 7},
        {"", false},
        {"+", false},
        {"E5", false},
        {"0.12", false},
        {"- 5", false},
        {"\t1", false},
        {"1 2", false},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<NumberParts> parts = ScanNumber(c.text, ',');
        ASSERT_EQ(parts.has_value(), c.number);
        if (parts) {
            EXPECT_EQ(parts->negative, c.negative);
            EXPECT_EQ(parts->integerDigits, c.integerDigits);
            EXPECT_EQ(parts->fractionDigits, c.fractionDigits);
            EXPECT_EQ(parts->exponent, c.exponent);
        }
    }
}

// The number is `digits` × 10^`exponent`, so "2032" with −1 is 203,2. Empty digits stand for zero.
struct TextCase {
    bool negative;
    const char* digits;
    long long exponent;
    std::string text;
};

TEST(ExactDecimal, Texts) {
    // The layout changes with size: 10^18 is written out and 10^19 as "1E19"; 0,0000254 is written
    // out and a tenth of it as "2,54E-6". An exponent of 5000 either way goes back to plain
    // digits, as ScanNumber refuses "1E5000" and the text has to stay readable.
    const TextCase cases[] = {
        {false, "2032", -1, "203,2"},
        {false, "63500", -3, "63,5"},
        {false, "120", -3, "0,12"},
        {true, "0", 5, "-0"},
        {false, "", 0, "0"},
        {false, "254", 2, "25400"},
        {false, "1", 18, "1000000000000000000"},
        {false, "1", 19, "1E19"},
        {false, "254", 298, "2,54E300"},
        {false, "15", -10, "1,5E-9"},
        {false, "254", -7, "0,0000254"},
        {false, "254", -8, "2,54E-6"},
        // Trailing zeros go where the reading is exactly rounded (M below 2^64, |n| up to
        // 27) and stay elsewhere: there they are part of how the text reads.
        {false, "18446744073709551610", -2, "184467440737095516,1"},
        {false, "18446744073709551620", -2, "184467440737095516,20"},
        {false, "10", 27, "1,0E28"},
        {false, "100", 25, "1E27"},
        {false, "2000250", -44, "2,000250E-38"},
        {false, "1", -4999, "1E-4999"},
        {false, "1", -5000, "0," + std::string(4999, '0') + "1"},
        {false, "1", 4999, "1E4999"},
        {false, "1", 5000, "1" + std::string(5000, '0')},
    };
    // The rows with long digits sit on both sides of 2^64 = 18446744073709551616: the one ending
    // in 610 loses its last zero, the one ending in 620 keeps it. "10" with 27 keeps its zero too,
    // since dropping it would need an exponent of 28.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.digits) + "E" + std::to_string(c.exponent));
        EXPECT_EQ(ExactDecimal(c.negative, c.digits, c.exponent).Text(','), c.text);
    }
}

// The text of any M and n reads as the same M and n written as "ME<n>": the plain layouts,
// the dropped zeros and the exponent layout change nothing of the reading.
TEST(ExactDecimal, TextsReadAsTheirDigitsAndExponent) {
    TestRandom random(22);
    for (int i = 0; i < 20000; ++i) {
        std::string digits(static_cast<std::size_t>(random.Between(1, 40)), '0');
        for (char& digit : digits) {
            digit = static_cast<char>('0' + random.Between(0, 9));
        }
        // Random digits seldom end in more than a zero or two, so half of the numbers get a run of
        // zeros for Text to drop or keep.
        if (random.Chance(50)) {
            digits.append(static_cast<std::size_t>(random.Between(1, 25)), '0');
        }
        const long long exponent = random.Between(-400, 400);
        const ExactDecimal number(random.Chance(20), digits, exponent);
        // The reference spelling keeps the digits as they are, leading and trailing zeros
        // included, so it does not depend on the layout that Text chooses.
        const std::string spelled =
            (number.Negative() ? "-" : "") + (digits + "E") + std::to_string(exponent);
        const std::string text = number.Text(',');
        double expected = 0;
        try {
            // Exponents go up to 400, so many of the numbers are too large for a double. Then the
            // text from Text must overflow as well, and there is no value left to compare.
            expected = ParseNumber(spelled, ',');
        } catch (const EOverflow&) {
            ASSERT_THROW(ParseNumber(text, ','), EOverflow) << spelled << " " << text;
            continue;
        }
        // Compared as bits, because negative numbers too small for a double read as -0, and the
        // sign must survive the text.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(ParseNumber(text, ',')),
                  std::bit_cast<std::uint64_t>(expected))
            << spelled << " " << text;
    }
}

struct SumCase {
    const char* a;
    const char* b;
    const char* sum;
};

TEST(ExactDecimal, Sums) {
    // Zeros follow the rule of floating-point addition: -0 + -0 stays -0, while -0 + 0 and 5 + -5
    // give a zero without sign. "0,001" with "-1000" needs both numbers brought to the same
    // exponent and a borrow through the whole length.
    const SumCase cases[] = {
        {"60", "3", "63"},
        {"101,6", "3,175", "104,775"},
        {"0,1", "0,2", "0,3"},
        {"-0,1", "0,2", "0,1"},
        {"0,1", "-0,2", "-0,1"},
        {"-5", "-7", "-12"},
        {"999", "1", "1000"},
        {"1000", "-1", "999"},
        {"0,001", "-1000", "-999,999"},
        {"5", "-5", "0"},
        {"-5", "5", "0"},
        {"-0", "-0", "-0"},
        {"-0", "0", "0"},
        {"0", "-0", "0"},
        {"-0", "7", "7"},
        {"1E300", "2E300", "3E300"},
        {"1E-300", "-1E-300", "0"},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " + " + c.b);
        // The optional is dereferenced unchecked, so each text in the table has to be a number
        // written with a comma.
        const ExactDecimal a = *ExactDecimal::Read(c.a, ',');
        const ExactDecimal b = *ExactDecimal::Read(c.b, ',');
        EXPECT_EQ((a + b).Text(','), c.sum);
        // Swapping the two puts the longer, the larger or the negative number on the other side,
        // and the text must not change.
        EXPECT_EQ((b + a).Text(','), c.sum) << "the other way round";
    }
}

// `digits` rounded to at most `count` digits; `exponent` is the power of ten that the digits left
// out, or zeros dropped, add up to.
struct RoundCase {
    const char* digits;
    std::size_t count;
    const char* rounded;
    long long exponent;
};

TEST(ExactDecimal, RoundedTo) {
    // Exact halves go to the even digit, so 25 gives 2 and 35 gives 4, but 2501 is above the half
    // and gives 3. 996 to two digits carries into 1000, whose zeros are dropped to leave 1 with
    // exponent 3. A count of 0 acts as 1.
    const RoundCase cases[] = {
        {"166666666666666678509", 17, "16666666666666668", 4},
        {"25", 1, "2", 1},
        {"35", 1, "4", 1},
        {"2501", 1, "3", 3},
        {"996", 2, "1", 3},
        {"999", 5, "999", 0},
        {"12000", 5, "12", 3},
        {"12000", 0, "1", 4},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.digits);
        const ExactDecimal rounded = ExactDecimal(false, c.digits, 0).RoundedTo(c.count);
        EXPECT_EQ(rounded.Digits(), c.rounded);
        EXPECT_EQ(rounded.Exponent(), c.exponent);
    }
}

TEST(ExactDecimal, TimesAndDivision) {
    const ExactDecimal eight = *ExactDecimal::Read("8,0", ',');
    // "8,0" holds the digits 80 with exponent −1, so the product is 80 × 254 = 20320 with exponent
    // −2, which is 203,2.
    EXPECT_EQ(eight.Times(254, -1), ExactDecimal(false, "20320", -2));
    EXPECT_EQ(ExactDecimal(true, "", 0).Times(254, -1).Text(','), "-0");
    const ExactDecimal big(false, std::string(300, '9'), 0);
    // The factor is the largest 32-bit number m, and (10^300 − 1) × m = m × 10^300 − m. That gives
    // m − 1 in front, 290 nines, and 10^10 − m = 5705032705 at the end, with carries along the
    // whole number.
    EXPECT_EQ(
        big.Times(4294967295u, 0).Text(','),
        ExactDecimal(false, "4294967294" + std::string(290, '9') + "5705032705", 0).Text(','));
    const ExactDecimal fifteen(false, "15", -1);
    // Remainder and DividedBy work on the digits and leave the exponent alone: 15 leaves nothing
    // over 3, although the number itself is 1,5. The quotient keeps the exponent −1.
    EXPECT_EQ(fifteen.Remainder(3), 0u);
    EXPECT_EQ(fifteen.DividedBy(3), ExactDecimal(false, "5", -1));
    // 10 leaves 1 over 3, and so does each power of ten, here one with a hundred zeros.
    EXPECT_EQ(ExactDecimal(false, "1" + std::string(100, '0'), 0).Remainder(3), 1u);
}

// The rational is `digits` × 10^`exponent` / `divisor`. `value` counts only for Kind::Double; the
// rows beyond the range put 0 there as a filler.
struct NearestCase {
    const char* digits;
    long long exponent;
    std::uint32_t divisor;
    RationalReading::Kind kind;
    double value;
};

TEST(NearestDouble, Table) {
    using Kind = RationalReading::Kind;
    // The range is judged after the division: 5E308 is itself above the largest double, but a
    // third of it is not, whereas a third of 6E308 still is. BeyondDouble and BeyondExtended meet
    // between two neighbouring 20-digit numbers, so a change of one in the last digit changes the
    // kind.
    const NearestCase cases[] = {
        {"5", 1, 3, Kind::Double, 0x1.0aaaaaaaaaaabp+4},
        {"1", 0, 1, Kind::Double, 1.0},
        {"1", -1, 1, Kind::Double, 0.1},
        // halfway between 1 and its neighbour above: to even, which is 1
        {"100000000000000011102230246251565404236316680908203125", -53, 1, Kind::Double, 1.0},
        // halfway between the next two: to even, which is the upper one
        {"100000000000000033306690738754696212708950042724609375", -53, 1, Kind::Double,
         0x1.0000000000002p+0},
        {"5", 308, 3, Kind::Double, 0x1.daaeb3488f90bp+1023},
        // the largest double, and the halfway point above it, which overflows
        {"179769313486231570814527423731704356798070567525844996598917476803157260780028538760"
         "589558632766878171540458953514382464234321326889464182768467546703537516986049910576"
         "551282076245490090389328944075868508455133942304583236903222948165808559332123348274"
         "797826204144723168738177180919299881250404026184124858368",
         0, 1, Kind::Double, std::numeric_limits<double>::max()},
        {"179769313486231580793728971405303415079934132710037826936173778980444968292764750946"
         "649017977587207096330286416692887910946555547851940402630657488671505820681908902000"
         "708383676273854845817711531764475730270069855571366959622842914819860834936475292719"
         "074168444365510704342711559699508093042880177904174497792",
         0, 1, Kind::BeyondDouble, 0},
        {"6", 308, 3, Kind::BeyondDouble, 0},
        {"11897314953572317650", 4913, 1, Kind::BeyondDouble, 0},
        {"11897314953572317651", 4913, 1, Kind::BeyondExtended, 0},
        {"4", 4932, 3, Kind::BeyondExtended, 0},
        {"1", 10000, 3, Kind::BeyondExtended, 0},
        // the smallest subnormal, and half of it, which goes to even: zero
        {"5", -324, 1, Kind::Double, std::numeric_limits<double>::denorm_min()},
        {"24703282292062327208828439", -349, 1, Kind::Double, 0.0},
        {"2470328229206232720882844", -348, 1, Kind::Double,
         std::numeric_limits<double>::denorm_min()},
        {"1", -400, 3, Kind::Double, 0.0},
        {"1", -10000, 3, Kind::Double, 0.0},
    };
    for (const NearestCase& c : cases) {
        SCOPED_TRACE(std::string(c.digits).substr(0, 30) + "E" + std::to_string(c.exponent));
        // Rounding and range are symmetric, so each row is tried with both signs. Where the result
        // is zero, the negative one must come back as -0.
        for (const bool negative : {false, true}) {
            const RationalReading reading =
                NearestDouble(ExactDecimal(negative, c.digits, c.exponent), c.divisor);
            EXPECT_EQ(reading.kind, c.kind);
            if (c.kind == Kind::Double) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(reading.value),
                          std::bit_cast<std::uint64_t>(negative ? -c.value : c.value));
            }
        }
    }
}

// Over random doubles: the exact decimal of a double reads back, rounded once, as itself,
// and so do its neighbours' halfway points nudged by one digit either way.
TEST(NearestDouble, ExactDecimalsOfDoublesAndTheirHalfways) {
    TestRandom random(7);
    for (int i = 0; i < 3000; ++i) {
        // The mask clears the sign, the lowest exponent bit and the lowest fraction bit. The
        // exponent can then never be that of infinity or NaN, and the even last bit makes bits + 1
        // the next double up, without a carry and still finite.
        const std::uint64_t bits = random.Next() & 0x7FEFFFFFFFFFFFFEu;
        const double value = std::bit_cast<double>(bits);
        const double above = std::bit_cast<double>(bits + 1);
        const ExactDecimal exact = ExactDecimalOf(value);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(NearestDouble(exact, 1).value), bits);
        // value + (above − value) / 2, exactly, then a hair above and below it
        const ExactDecimal twice = exact + ExactDecimalOf(above);
        // Half the sum as times 5 and one decimal place down, which is exact and needs no
        // division.
        ExactDecimal halfway = twice.Times(5, -1);
        // One unit in the decimal place after the halfway point's last digit: small enough to stay
        // between the two doubles, yet enough to decide the rounding.
        const ExactDecimal hair(false, "1", halfway.Exponent() - 1);
        const ExactDecimal negativeHair(true, "1", halfway.Exponent() - 1);
        // With the hair added the upper neighbour must win, with it taken away the lower. A reader
        // that cut off the last digits would see a tie and go to the even `bits` both times.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(NearestDouble(halfway + hair, 1).value), bits + 1);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(NearestDouble(halfway + negativeHair, 1).value),
                  bits);
    }
    EXPECT_EQ(ExactDecimalOf(0.5), ExactDecimal(false, "5", -1));
    EXPECT_EQ(ExactDecimalOf(0.1),
              ExactDecimal(false, "1000000000000000055511151231257827021181583404541015625", -55));
    EXPECT_EQ(ExactDecimalOf(-0.0), ExactDecimal(true, "", 0));
    EXPECT_EQ(ExactDecimalOf(1024.0), ExactDecimal(false, "1024", 0));
    // The smallest subnormal is 2^-1074 = 5^1074 × 10^-1074, and 5^1074 has 751 digits.
    EXPECT_EQ(ExactDecimalOf(std::numeric_limits<double>::denorm_min()).Digits().size(), 751u);
}

}  // namespace
}  // namespace tuvek
