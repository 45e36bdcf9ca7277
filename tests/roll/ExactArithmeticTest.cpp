// The exact arithmetic of the number texts and of planning: BigNatural against 128-bit
// integers and against decimal texts worked out elsewhere, DyadicNumber against the
// doubles' own order and against quotients and roundings known by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "PlanningPrinters.h"
#include "TestRandom.h"
#include "extended/WideInteger.h"
#include "planning/DyadicNumber.h"
#include "text/BigNatural.h"

namespace tuvek {
namespace {

using internal::UWide;

// The ends of the positive doubles: kMax is 2^1024 − 2^971 and kDenormMin is 2^-1074.
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();

// Takes digits from the low end and puts each in front. The loop tests after its body, so that
// zero gives "0" and not an empty text.
std::string DecimalOf(UWide value) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return text;
}

// Joins two 64-bit halves with ShiftedLeft and +, so the comparisons that use it lean on these two
// operations as well. AgainstWideIntegers below builds its numbers from decimal texts instead.
BigNatural BigOf(UWide value) {
    return BigNatural::FromUint64(static_cast<std::uint64_t>(value >> 64)).ShiftedLeft(64) +
           BigNatural::FromUint64(static_cast<std::uint64_t>(value));
}

UWide RandomWide(TestRandom& random, int bits) {
    const UWide value = (UWide{random.Next()} << 64) | random.Next();
    // Shifting a 128-bit one by 128 is undefined, hence the separate case for the full width. For
    // 0 bits the mask is 0 and so is the value.
    return bits >= 128 ? value : value & ((UWide{1} << bits) - 1);
}

TEST(BigNatural, AgreesWithWideIntegers) {
    TestRandom random(21);
    for (int i = 0; i < 4000; ++i) {
        // At most 126 bits each, so a + b stays below 2^127 and the 128-bit sum cannot wrap.
        const UWide a = RandomWide(random, random.Between(0, 126));
        const UWide b = RandomWide(random, random.Between(0, 126));
        // a × factor stays below 2^128
        const int factorBits = std::min(64, 128 - std::max(internal::BitLength(a), 1));
        // The factor gets the bits that a leaves free, at most 64: with a of 100 bits it has at
        // most 28, and the product still fits in 128.
        const auto factor =
            static_cast<std::uint64_t>(RandomWide(random, random.Between(0, factorBits)));
        // The shift binds tighter than the |, so the low bit is set last. The divisor is therefore
        // odd and never zero, while its length varies from 1 to 64 bits.
        const std::uint64_t divisor = random.Next() >> random.Between(0, 63) | 1;
        // Leaves room at the top: a of 100 bits is shifted by at most 27, so a << shift drops no
        // bits and can serve as the expected value.
        const int shift = random.Between(0, 127 - std::max(internal::BitLength(a), 1));
        SCOPED_TRACE(DecimalOf(a) + " " + DecimalOf(b));
        EXPECT_EQ((BigOf(a) + BigOf(b)).DecimalText(), DecimalOf(a + b));
        // A natural number has no negative values and UWide would wrap, so the smaller is always
        // taken from the larger.
        const UWide larger = a > b ? a : b;
        const UWide smaller = a > b ? b : a;
        EXPECT_EQ((BigOf(larger) - BigOf(smaller)).DecimalText(), DecimalOf(larger - smaller));
        EXPECT_EQ(BigOf(a).Times(factor), BigOf(a * factor));
        const BigNatural::Division division = BigOf(a).DividedBy(divisor);
        EXPECT_EQ(division.quotient, BigOf(a / divisor));
        EXPECT_EQ(division.remainder, static_cast<std::uint64_t>(a % divisor));
        // b can be drawn as zero, and a / b on the 128-bit integers would then be undefined.
        if (b != 0) {
            const BigNatural::LongDivision longDivision = BigOf(a).DividedBy(BigOf(b));
            EXPECT_EQ(longDivision.quotient, BigOf(a / b));
            EXPECT_EQ(longDivision.remainder, BigOf(a % b));
        }
        EXPECT_EQ(BigOf(a).ShiftedLeft(shift), BigOf(a << shift));
        EXPECT_EQ(BigOf(a).ShiftedRight(shift), BigOf(a >> shift));
        EXPECT_EQ(BigOf(a).BitLength(), internal::BitLength(a));
        EXPECT_EQ(BigOf(a) < BigOf(b), a < b);
        // For a shift of 0 the mask is 0, so no bit lies below and the answer must be false.
        EXPECT_EQ(BigOf(a).AnyBitBelow(shift), (a & ((UWide{1} << shift) - 1)) != 0);
        // A value is expected exactly when the upper 64 bits are zero; larger numbers must give an
        // empty optional, not their low half.
        EXPECT_EQ(BigOf(a).ToUint64().has_value(), (a >> 64) == 0);
    }
}

TEST(BigNatural, LargeNumbersAsDecimalTexts) {
    // The texts from an independent big-integer implementation.
    const BigNatural twoTo300 = BigNatural::FromUint64(1).ShiftedLeft(300);
    EXPECT_EQ((twoTo300 + BigNatural::FromUint64(12345)).DecimalText(),
              "2037035976334486086268445688409378161051468393665936250636140449354381299763336"
              "706183409721");
    BigNatural sevenTo200 = BigNatural::FromUint64(1);
    // Two hundred small multiplications in a row make the number grow past 128 bits, with carries
    // into new places on the way.
    for (int i = 0; i < 200; ++i) {
        sevenTo200 = sevenTo200.Times(7);
    }
    EXPECT_EQ(sevenTo200.DecimalText(),
              "1046183829131435717501889961181681365981918855017023365995014008403512576742426"
              "2251774382614909364050293065248252546314174063180343683591188150754267339816534"
              "637456120001");
    // 2^1000 - 1 over 2^52 + 1: a quotient of 248 digits and its remainder.
    const BigNatural::Division division =
        (BigNatural::FromUint64(1).ShiftedLeft(1000) - BigNatural::FromUint64(1))
            .DividedBy((std::uint64_t{1} << 52) + 1);
    EXPECT_EQ(division.quotient.DecimalText().substr(0, 40),
              "2379227053564452372182368861374711848820");
    EXPECT_EQ(division.quotient.DecimalText().size(), 286u);
    // Can be checked by hand: 2^52 is −1 modulo 2^52 + 1, and 1000 = 19 × 52 + 12, so 2^1000
    // leaves −4096. Less 1 that is −4097, and 2^52 + 1 − 4097 = 4503599627366400.
    EXPECT_EQ(division.remainder, 4503599627366400u);
    // Digits in whole chunks of nineteen, inner zeros kept.
    EXPECT_EQ(BigNatural::FromUint64(10'000'000'000'000'000'000u).Times(10).DecimalText(),
              "100000000000000000000");
    EXPECT_EQ(BigNatural().DecimalText(), "0");
}

// Big naturals against 128-bit integers.
TEST(BigNatural, AgainstWideIntegers) {
    // In three pieces of 19 digits, the leading zeros then dropped.
    const auto decimal = [](UWide value) {
        // 10^19 is the largest power of ten that fits in 64 bits. A 128-bit number has at most 39
        // digits, so the first of the three pieces is at most 3.
        constexpr std::uint64_t kPiece = 10000000000000000000u;
        char buffer[64];
        // The lower two pieces are padded to 19 digits, as zeros inside the number would otherwise
        // be lost.
        std::snprintf(buffer, sizeof buffer, "%llu%019llu%019llu",
                      static_cast<unsigned long long>(value / kPiece / kPiece),
                      static_cast<unsigned long long>(value / kPiece % kPiece),
                      static_cast<unsigned long long>(value % kPiece));
        const std::string text = buffer;
        const std::size_t first = text.find_first_not_of('0');
        // For zero the text holds nothing but zeros and no first digit is found, so "0" is given
        // directly.
        return first == std::string::npos ? std::string("0") : text.substr(first);
    };
    // Numbers enter through FromDecimal, so the comparison with DecimalText below is a round trip
    // through both directions.
    const auto big = [&decimal](UWide value) { return BigNatural::FromDecimal(decimal(value)); };
    TestRandom random(128);
    // Random values of any bit length up to `bits`.
    const auto upTo = [&random](int bits) {
        const UWide value = static_cast<UWide>(random.Next()) << 64 | random.Next();
        const int length = random.Between(0, bits);
        // Picking the length first gives short numbers as often as long ones. Length 0 stands
        // apart because a shift by 128 is undefined.
        return length == 0 ? UWide{0} : value >> (128 - length);
    };
    for (int i = 0; i < 20000; ++i) {
        const UWide a = upTo(128);
        ASSERT_EQ(big(a).DecimalText(), decimal(a));
        ASSERT_EQ(big(a).BitLength(), internal::BitLength(a));

        // 96 bits times a 32-bit factor, or shifted by up to 32, still fits in the 128 bits of the
        // expected value.
        const UWide narrow = upTo(96);
        const auto factor = static_cast<std::uint32_t>(random.Next());
        ASSERT_EQ(big(narrow).Times(factor), big(narrow * factor));
        const int shift = random.Between(0, 32);
        ASSERT_EQ(big(narrow).ShiftedLeft(shift), big(narrow << shift));

        const UWide b = upTo(128);
        ASSERT_EQ(big(a) <=> big(b), a <=> b);
        const UWide low = a < b ? a : b;
        const UWide high = a < b ? b : a;
        ASSERT_EQ(big(high) - big(low), big(high - low));

        const auto x = static_cast<std::uint64_t>(upTo(64));
        const auto y = static_cast<std::uint64_t>(upTo(64));
        ASSERT_EQ(big(x) * big(y), big(static_cast<UWide>(x) * y));

        // A divisor large enough that the quotient fits in 64 bits.
        const UWide divisor = (high >> 63) + 1 + upTo(64);
        // The divisor is above high / 2^63, so the quotient is below 2^63 and ToUint64 must hold
        // it; the 1 added also keeps the divisor from being zero. For a large `high` the divisor
        // can be wider than 64 bits.
        const BigNatural::LongDivision division = big(high).DividedBy(big(divisor));
        ASSERT_EQ(division.quotient.ToUint64(), static_cast<std::uint64_t>(high / divisor));
        ASSERT_EQ(division.remainder, big(high % divisor));
    }
    EXPECT_EQ(BigNatural::PowerOf(10, 40).DecimalText(), "1" + std::string(40, '0'));
    EXPECT_EQ(BigNatural::PowerOf(5, 3).DecimalText(), "125");
    EXPECT_EQ(BigNatural::PowerOf(3, 0).DecimalText(), "1");
    EXPECT_EQ(BigNatural().DecimalText(), "0");
    EXPECT_EQ(BigNatural::FromDecimal("000").DecimalText(), "0");
    EXPECT_EQ(BigNatural::FromDecimal("1000000000000000000000").DecimalText(),
              "1000000000000000000000");
}

// Doubles from all over the range, both signs, subnormals and the largest included.
double RandomDouble(TestRandom& random) {
    // Case 0 gives tiny numbers at or near the subnormals, case 1 large ones up to the order of
    // kMax, and the remaining four in six numbers of moderate size, where sums and comparisons of
    // two draws have bits in common.
    switch (random.Between(0, 5)) {
        case 0:
            return std::ldexp(random.Unit(), random.Between(-1074, -1000));
        case 1:
            return (random.Chance(50) ? 1 : -1) * kMax * random.Unit();
        default:
            return (random.Chance(50) ? 1 : -1) *
                   std::ldexp(0.5 + random.Unit() / 2, random.Between(-60, 60));
    }
}

TEST(DyadicNumber, OrdersAsTheDoublesDo) {
    TestRandom random(2121);
    for (int i = 0; i < 4000; ++i) {
        const double a = RandomDouble(random);
        // Two independent draws are hardly ever equal, so one time in ten b repeats a to try the
        // equality side too.
        const double b = random.Chance(10) ? a : RandomDouble(random);
        SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
        const DyadicNumber x = DyadicNumber::FromDouble(a);
        const DyadicNumber y = DyadicNumber::FromDouble(b);
        EXPECT_EQ(x < y, a < b);
        EXPECT_EQ(x == y, a == b);
        EXPECT_EQ(x.CeilingDouble(), a);
        // A sum that a double holds exactly, by Sterbenz's lemma: a − b for b in [a/2, 2a].
        if (a > 0 && b >= a / 2 && b <= 2 * a) {
            // No rounding takes place in a − b here, so the exact difference must come back
            // unchanged, also when it is zero or, for b above a, negative.
            EXPECT_EQ((x - y).CeilingDouble(), a - b);
        }
    }
    // Both double zeros become the same number, which carries no sign.
    EXPECT_EQ(DyadicNumber::FromDouble(-0.0), DyadicNumber::FromDouble(0.0));
    EXPECT_FALSE(DyadicNumber::FromDouble(-0.0).IsNegative());
}

TEST(DyadicNumber, CeilingIsTheSmallestDoubleAtLeastAsLarge) {
    struct Case {
        DyadicNumber number;
        double ceiling;
    };
    const DyadicNumber tenth = DyadicNumber::FromDouble(0.1);
    const DyadicNumber zero;
    // The ceiling goes towards plus infinity, not away from zero: 1 + 2^-60 becomes 1 + 2^-52, but
    // −1 − 2^-60 becomes −1. For the same reason a sum just above kMax gives infinity, while −2 ×
    // kMax gives −kMax, the smallest finite double above it.
    const Case cases[] = {
        // 3 × 0.1000000000000000055… = 0.3000000000000000166…, between 0.29999999999999998890
        // and 0.30000000000000004441
        {tenth.Times(3), 0.30000000000000004},
        {zero - tenth.Times(3), -0.3},
        {tenth + DyadicNumber::FromDouble(0.2), 0.30000000000000004},
        {DyadicNumber::FromDouble(1) + DyadicNumber::FromDouble(0x1p-60), 1 + 0x1p-52},
        {DyadicNumber::FromDouble(1) - DyadicNumber::FromDouble(0x1p-60), 1},
        {zero - DyadicNumber::FromDouble(1) - DyadicNumber::FromDouble(0x1p-60), -1},
        {DyadicNumber::FromDouble(kDenormMin).Times(3), 3 * kDenormMin},
        {DyadicNumber::FromDouble(0x1p-1022) - DyadicNumber::FromDouble(kDenormMin),
         0x1p-1022 - kDenormMin},
        {DyadicNumber::FromDouble(kMax), kMax},
        {DyadicNumber::FromDouble(kMax) - DyadicNumber::FromDouble(0x1p969), kMax},
        {DyadicNumber::FromDouble(kMax) + DyadicNumber::FromDouble(kDenormMin),
         std::numeric_limits<double>::infinity()},
        {zero - DyadicNumber::FromDouble(kMax).Times(2), -kMax},
        {DyadicNumber::FromDouble(0x1p1023).Times(2), std::numeric_limits<double>::infinity()},
        {zero, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ceiling);
        // Bits are compared so that the ceiling of zero has to be 0 and not -0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(c.number.CeilingDouble()),
                  std::bit_cast<std::uint64_t>(c.ceiling));
    }
}

// Checks the definition instead of known values: the ceiling is not below the exact sum, and the
// next double down is. Together the two leave just one double that can pass.
TEST(DyadicNumber, CeilingPropertyOverRandomSums) {
    TestRandom random(1221);
    for (int i = 0; i < 3000; ++i) {
        const double a = RandomDouble(random);
        const double b = RandomDouble(random);
        const auto k = static_cast<std::uint64_t>(random.Between(1, 1'000'000));
        const DyadicNumber sum = DyadicNumber::FromDouble(a) + DyadicNumber::FromDouble(b).Times(k);
        const double ceiling = sum.CeilingDouble();
        SCOPED_TRACE(std::to_string(a) + " + " + std::to_string(k) + " x " + std::to_string(b));
        // b times k can go far past the doubles. Infinity is right only if the sum is above kMax,
        // and it has no exact number to compare with, so the round ends here.
        if (std::isinf(ceiling)) {
            EXPECT_GT(sum, DyadicNumber::FromDouble(kMax));
            continue;
        }
        EXPECT_GE(DyadicNumber::FromDouble(ceiling), sum);
        const double below = std::nextafter(ceiling, -std::numeric_limits<double>::infinity());
        // Below −kMax comes minus infinity, which is no finite number to compare with the sum.
        if (std::isfinite(below)) {
            EXPECT_LT(DyadicNumber::FromDouble(below), sum);
        }
    }
}

TEST(DyadicNumber, FloorQuotients) {
    struct Case {
        double numerator;
        double divisor;
        // A decimal text, because quotients here go far past the integer types: 1 over 2^-1074 is
        // 2^1074, a number of 324 digits.
        const char* floor;
    };
    // The quotient must be floored from its exact value. Dividing 10 by 0.1 in doubles rounds to
    // 100, though the exact quotient lies just below it and its floor is 99.
    const Case cases[] = {
        {6, 2, "3"},
        {6, 2.0000000000000004, "2"},
        {6, 1.9999999999999998, "3"},
        // 0.1 as a double is above a tenth: 10 over it is 99.99999999999999445…
        {10, 0.1, "99"},
        {0.3, 0.1, "2"},
        {1, 3, "0"},
        {0, 3, "0"},
        {kDenormMin, 1, "0"},
        {1, kDenormMin,
         "202402253307310618352495346718917307049556649764142118356901358027430339"
         "567995346891960383701437124495187077864316811911389808737385793476867013"
         "399940738509921517424276566361364466907742093216341239767678472745068562"
         "007483424692698618103355649159556340810056512358769552333414615230502532"
         "186327508646006263307707741093494784"},
        {3 * kDenormMin, 2 * kDenormMin, "1"},
        {258835.60009999643, 62.993, "4108"},
        {258835.60009999643, 63, "4108"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + " / " + std::to_string(c.divisor));
        EXPECT_EQ(DyadicNumber::FromDouble(c.numerator).FloorQuotient(c.divisor).DecimalText(),
                  c.floor);
    }
    // The largest quotient there is: 2^1024 − 2^971 over 2^-1074.
    const std::string largest =
        DyadicNumber::FromDouble(kMax).FloorQuotient(kDenormMin).DecimalText();
    // 2^1024 − 2^971 over 2^-1074 is 2^2098 − 2^2045, about 3.64 × 10^631, hence 632 digits.
    EXPECT_EQ(largest.size(), 632u);
    EXPECT_EQ(largest.substr(0, 12), "363857141251");
}

}  // namespace
}  // namespace tuvek
