// The 128-bit integers against the compiler's own: the helpers of the loop engine in this
// build's type, and the two-word type, which stands in where a compiler has none, in every
// build.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestRandom.h"
#include "extended/WideInteger.h"

namespace tuvek {
namespace {

using internal::UWide;

// Joins two draws into 128 bits and keeps the low ones, so the result is below 2^bits but may well
// be shorter than that. With bits 0 the mask is 0 and so is the result.
UWide Wide(TestRandom& random, int bits) {
    const UWide wide = (UWide{random.Next()} << 64) | random.Next();
    // A width of 128 goes round the mask, because bit 128 has no place in a 128-bit word.
    return bits >= 128 ? wide : wide & (internal::Bit(bits) - 1);
}

// The bit length is the position of the highest set bit counted from 1, and 0 for zero. Bits below
// the highest do not matter: bit 100 with 5 beneath it still gives 101.
TEST(WideInteger, BitLength) {
    EXPECT_EQ(internal::BitLength(0), 0);
    EXPECT_EQ(internal::BitLength(1), 1);
    EXPECT_EQ(internal::BitLength(255), 8);
    EXPECT_EQ(internal::BitLength(internal::Bit(64)), 65);
    EXPECT_EQ(internal::BitLength(internal::Bit(100) | 5), 101);
}

// Quotients of every size, exact multiples among them, where the floating-point estimate
// may fall just short of the quotient and one step of correction has to raise it.
TEST(WideInteger, DivideAgreesWithTheDivisionOfTheCompiler) {
    TestRandom random(51);
    int raised = 0;
    for (int i = 0; i < 200000; ++i) {
        // Setting the lowest bit keeps the divisor from being zero.
        const UWide divisor = Wide(random, random.Between(1, 100)) | 1;
        const UWide quotient = Wide(random, random.Between(0, 44));
        // Shape 0 leaves the exact multiple, shape 1 adds the largest remainder there is, shape 2
        // a random one. With divisor 7 and quotient 5 the numerators are 35, 41 and something from
        // 35 to 41.
        const int shape = random.Between(0, 2);
        UWide numerator = divisor * quotient;
        // This product may wrap at 2^128. That does no harm, since the expected values below are
        // taken from the numerator and not from the quotient drawn above.
        if (shape == 1) {
            numerator += divisor - 1;
        } else if (shape == 2) {
            // Reduced by the divisor, the addend cannot lift the quotient to the next whole
            // number.
            numerator += Wide(random, 120) % divisor;
        }
        // Divide is tried here only with numerators below 2^120; larger ones are dropped, not
        // reduced.
        if ((numerator >> 120) != 0) {
            continue;
        }
        const internal::Quotient got = internal::Divide(numerator, divisor);
        ASSERT_TRUE(got.quotient == numerator / divisor && got.remainder == numerator % divisor)
            << "numerator " << static_cast<double>(numerator) << ", divisor "
            << static_cast<double>(divisor);
        // Repeats a plain double estimate to see whether the draws reach the hard case. Numerator
        // and divisor are rounded on conversion, so for an exact multiple of, say, 1000 the
        // estimate can come out a hair below 1000 and truncate to 999. Only exact multiples of at
        // least 2^64 with an estimate below 2^40 are counted; if none fell short, the test would
        // prove nothing about the correction and fails at the end.
        const double estimate = static_cast<double>(numerator) / static_cast<double>(divisor);
        raised += shape == 0 && (numerator >> 64) != 0 && estimate < 0x1p40 &&
                          static_cast<UWide>(estimate) < got.quotient
                      ? 1
                      : 0;
    }
    // the correction upwards was needed
    EXPECT_GT(raised, 0);
}

// Bits shifted out are not dropped but gathered into the lowest bit of the result, so a later
// rounding can still tell an exact value from one slightly above it. Counts of 128 and more are
// allowed, unlike with the plain shift: a nonzero value then leaves 1, zero leaves 0.
TEST(WideInteger, ShiftRightJamKeepsTheLostBits) {
    struct Case {
        UWide value;
        std::uint32_t count;
        UWide shifted;
    };
    const UWide top = internal::Bit(127);
    const Case cases[] = {
        {0b1011, 0, 0b1011},
        {0b1011, 2, 0b11},  // 0b10 and the lost 1
        {0b1000, 2, 0b10},  // nothing lost
        {top | 1, 63, internal::Bit(64) | 1},
        {top, 64, internal::Bit(63)},
        {internal::Bit(64) - 1, 64, 1},  // all that is left is lost bits
        {top | internal::Bit(64), 65, internal::Bit(62) | 1},
        {top, 127, 1},
        {top, 128, 1},
        {5, 200, 1},
        {0, 200, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(internal::ShiftRightJam(c.value, c.count), c.shifted) << "count " << c.count;
    }
}

#if defined(__SIZEOF_INT128__)

// The two-word type against the compiler's.
__extension__ using Reference = unsigned __int128;
// The __extension__ mark keeps pedantic builds from warning about a type outside the standard.
__extension__ using SignedReference = __int128;
using Words = internal::WideInteger<false>;
using SignedWords = internal::WideInteger<true>;

// The value crosses over in 64-bit halves, so the conversion needs no 128-bit constructor. The
// tests below therefore also rest on the shift by 64, the | and the word constructor of the type
// under test.
Words ToWords(Reference value) {
    return (Words{static_cast<std::uint64_t>(value >> 64)} << 64) |
           static_cast<std::uint64_t>(value);
}

// The way back, again by halves. The parameter is a Words, so a built-in integer passed here is
// first converted implicitly, which the conversion test makes use of.
Reference FromWords(Words value) {
    return (Reference{static_cast<std::uint64_t>(value >> 64)} << 64) |
           static_cast<std::uint64_t>(value);
}

// Goes through the unsigned types, which keeps the bit pattern: -1 becomes 128 ones and is read as
// -1 again by the signed type.
SignedWords ToSigned(SignedReference value) {
    return SignedWords(ToWords(static_cast<Reference>(value)));
}

SignedReference FromSigned(SignedWords value) {
    return static_cast<SignedReference>(FromWords(Words(value)));
}

// Text for failure messages, as printf has no format for 128 bits. The two words take 16 digits
// each, so with prefix, separator and terminator 36 characters are used of the 40.
std::string Hex(Reference value) {
    char text[40];
    std::snprintf(text, sizeof text, "0x%016llx'%016llx",
                  static_cast<unsigned long long>(value >> 64),
                  static_cast<unsigned long long>(value));
    return text;
}

// The values where the two words meet: carries and borrows between them, the signs' edges,
// powers of two and their neighbours, halves of a double's unit; then random values of every
// bit length, some of them runs of ones.
std::vector<Reference> Values(std::uint64_t seed, int randomCount) {
    // Of the 128-bit type, so that shifts up to 127 stay within its width.
    const Reference one = 1;
    const Reference all = ~Reference{0};
    // A double holds 53 significant bits. From 2^64 on its unit is 2^12, which makes bit 11 the
    // half; from 2^100 on it is 2^48, which makes bit 47 the half. A further 1 far below the half
    // breaks the tie upwards, so a conversion that ignores the low word is caught.
    std::vector<Reference> values = {0,
                                     1,
                                     2,
                                     3,
                                     10,
                                     0xFFFF'FFFF,
                                     one << 32,
                                     (one << 52) + 1,
                                     (one << 63) - 1,
                                     one << 63,
                                     (one << 64) - 1,
                                     one << 64,
                                     (one << 64) + 1,
                                     (one << 64) | (one << 11),  // a tie of the double, to even
                                     (one << 64) | (3 << 11),    // a tie, up
                                     (one << 65) | 1,
                                     (one << 100) | (one << 47),  // a tie in the high word
                                     (one << 100) | (one << 47) | 1,
                                     (one << 96) - 1,
                                     (one << 127) - 1,
                                     one << 127,
                                     (one << 127) + 1,
                                     all,
                                     all - 1,
                                     all << 64,
                                     all >> 64};
    TestRandom random(seed);
    for (int i = 0; i < randomCount; ++i) {
        const Reference bits = (Reference{random.Next()} << 64) | random.Next();
        // The length is drawn first and the bits are cut to it, so short values turn up as readily
        // as long ones. Length 0 is handled apart, because a shift by 128 is undefined.
        const int length = random.Between(0, 128);
        Reference value = length == 0 ? 0 : bits >> (128 - length);
        if (random.Chance(10)) {
            // Gives 2^length - 1. With length 70 the low word is full and the high word holds six
            // ones, so adding 1 carries right through the low word.
            value = length == 0 ? 0 : all >> (128 - length);
        }
        values.push_back(value);
    }
    return values;
}

TEST(TwoWordInteger, ArithmeticAndComparisonsAgreeWithTheCompiler) {
    // Values are taken pairwise in both orders and with themselves: 26 fixed and 150 random ones
    // make 176 × 176 pairs, so the cost grows with the square of the random count.
    const std::vector<Reference> values = Values(128, 150);
    for (const Reference a : values) {
        const Words x = ToWords(a);
        ASSERT_EQ(FromWords(-x), static_cast<Reference>(-a)) << Hex(a);
        ASSERT_EQ(FromWords(~x), static_cast<Reference>(~a)) << Hex(a);
        Words incremented = x;
        // At 2^64 - 1 the step has to carry into the high word, and at 2^128 - 1 it wraps to 0.
        // The decrement below has the matching borrows at 2^64 and 0.
        ASSERT_EQ(FromWords(++incremented), static_cast<Reference>(a + 1)) << Hex(a);
        Words decremented = x;
        ASSERT_EQ(FromWords(--decremented), static_cast<Reference>(a - 1)) << Hex(a);
        for (const Reference b : values) {
            const Words y = ToWords(b);
            const std::string operands = Hex(a) + ", " + Hex(b);
            ASSERT_EQ(FromWords(x + y), static_cast<Reference>(a + b)) << operands;
            ASSERT_EQ(FromWords(x - y), static_cast<Reference>(a - b)) << operands;
            // Only the low 128 bits of the product count, on both sides.
            ASSERT_EQ(FromWords(x * y), static_cast<Reference>(a * b)) << operands;
            ASSERT_EQ(FromWords(x & y), a & b) << operands;
            ASSERT_EQ(FromWords(x | y), a | b) << operands;
            ASSERT_EQ(FromWords(x ^ y), a ^ b) << operands;
            ASSERT_EQ(x == y, a == b) << operands;
            ASSERT_EQ(x < y, a < b) << operands;
            ASSERT_EQ(x <= y, a <= b) << operands;
            ASSERT_EQ(x > y, a > b) << operands;
            ASSERT_EQ(x >= y, a >= b) << operands;
            ASSERT_EQ(x <=> y, a <=> b) << operands;

            const auto sa = static_cast<SignedReference>(a);
            const auto sb = static_cast<SignedReference>(b);
            const SignedWords sx = ToSigned(sa);
            const SignedWords sy = ToSigned(sb);
            // The expected value is computed unsigned and then cast, since overflow of the
            // compiler's signed type is undefined. In two's complement the low 128 bits are the
            // same either way, so the signed words must wrap too: 2^127 - 1 plus 1 gives -2^127.
            ASSERT_EQ(FromSigned(sx + sy), static_cast<SignedReference>(a + b)) << operands;
            ASSERT_EQ(FromSigned(sx * sy), static_cast<SignedReference>(a * b)) << operands;
            // The same bits order differently here: 128 ones are the greatest unsigned value, but
            // as -1 they lie below 0.
            ASSERT_EQ(sx < sy, sa < sb) << operands;
            ASSERT_EQ(sx <= sy, sa <= sb) << operands;
            ASSERT_EQ(sx <=> sy, sa <=> sb) << operands;
        }
    }
}

TEST(TwoWordInteger, ShiftsAgreeWithTheCompiler) {
    for (const Reference a : Values(64, 400)) {
        const auto sa = static_cast<SignedReference>(a);
        // The counts crowd around the edge between the words. At 0 no bits cross it, and at 64 and
        // above one word of the result is filled by zeros or signs alone.
        for (const int count : {0, 1, 11, 31, 32, 33, 52, 63, 64, 65, 96, 100, 126, 127}) {
            const std::string operands = Hex(a) + " by " + std::to_string(count);
            ASSERT_EQ(FromWords(ToWords(a) << count), static_cast<Reference>(a << count))
                << operands;
            ASSERT_EQ(FromWords(ToWords(a) >> count), a >> count) << operands;
            // Negative values shift in their sign.
            ASSERT_EQ(FromSigned(ToSigned(sa) >> count), sa >> count) << operands;
            // The expected bits come from the unsigned shift, as above for sums and products.
            ASSERT_EQ(FromSigned(ToSigned(sa) << count), static_cast<SignedReference>(a << count))
                << operands;
        }
    }
}

// Quotients of every size: by 1, by the numerator and its neighbours, by half of it, by
// divisors of one word above the high word and below it, of two words; both signs.
TEST(TwoWordInteger, DivisionAgreesWithTheCompiler) {
    const std::vector<Reference> values = Values(7, 120);
    // A separate copy, because appending to the list being looped over would invalidate the loop's
    // iterators.
    std::vector<Reference> divisors = values;
    for (const Reference a : values) {
        // For a = 10 the first four give 9, 11, 5 and 6, hence quotients 1, 0, 2 and 1. Shifted by
        // 64, a large a gives a one-word divisor whose quotient needs more than one word. At the
        // ends a - 1 and a + 1 wrap, and a resulting zero is skipped below.
        for (const Reference near : {a - 1, a + 1, a >> 1, (a >> 1) + 1, a >> 63, a >> 64}) {
            divisors.push_back(near);
        }
    }
    for (const Reference a : values) {
        const Words x = ToWords(a);
        const auto sa = static_cast<SignedReference>(a);
        for (const Reference b : divisors) {
            if (b == 0) {
                continue;
            }
            const std::string operands = Hex(a) + " / " + Hex(b);
            const Words y = ToWords(b);
            ASSERT_EQ(FromWords(x / y), a / b) << operands;
            ASSERT_EQ(FromWords(x % y), a % b) << operands;
            const auto sb = static_cast<SignedReference>(b);
            // -2^127 / -1 would be 2^127, one above the largest signed value, and the compiler's
            // own division is undefined there. The unsigned checks for this pair have already run.
            if (sb == -1 && sa == static_cast<SignedReference>(Reference{1} << 127)) {
                continue;  // the one quotient beyond the signed range
            }
            // Signed division truncates towards zero and the remainder takes the numerator's sign:
            // -7 / 2 is -3, remainder -1.
            ASSERT_EQ(FromSigned(ToSigned(sa) / ToSigned(sb)), sa / sb) << operands;
            ASSERT_EQ(FromSigned(ToSigned(sa) % ToSigned(sb)), sa % sb) << operands;
        }
    }
    // The compound forms, with plain ints on the right: (2^128 - 1) / 10 ends in 145, which is
    // what the remainder by 1000 leaves.
    Words compound = ToWords(~Reference{0});
    compound /= 10;
    compound %= 1000;
    EXPECT_EQ(FromWords(compound), ~Reference{0} / 10 % 1000);
}

TEST(TwoWordInteger, ConversionsAgreeWithTheCompiler) {
    for (const Reference a : Values(53, 2000)) {
        const auto sa = static_cast<SignedReference>(a);
        const std::string operand = Hex(a);
        // To double: the nearest, ties to even.
        ASSERT_EQ(static_cast<double>(ToWords(a)), static_cast<double>(a)) << operand;
        ASSERT_EQ(static_cast<double>(ToSigned(sa)), static_cast<double>(sa)) << operand;
        // From double, truncated: below 2^64 with a fraction, above as an integer.
        const double wide = static_cast<double>(a >> 1);
        ASSERT_EQ(FromWords(Words(wide)), static_cast<Reference>(wide)) << operand;
        // Halving a keeps this in range: even where the largest half rounds up to 2^127, its
        // negative is still the least signed value.
        ASSERT_EQ(FromSigned(SignedWords(-wide)), static_cast<SignedReference>(-wide)) << operand;
        // A low word of 4096 gives 1.75, which must become 1, and its negative -1, not -2. At 52
        // integer bits the sum itself rounds, but both sides convert the same double.
        const double narrow = static_cast<double>(static_cast<std::uint64_t>(a) >> 12) + 0.75;
        ASSERT_EQ(FromWords(Words(narrow)), static_cast<Reference>(narrow)) << operand;
        ASSERT_EQ(FromSigned(SignedWords(-narrow)), static_cast<SignedReference>(-narrow))
            << operand;
        // To and from the built-in integers.
        ASSERT_EQ(static_cast<std::uint64_t>(ToWords(a)), static_cast<std::uint64_t>(a));
        ASSERT_EQ(static_cast<std::int64_t>(ToSigned(sa)), static_cast<std::int64_t>(sa));
        ASSERT_EQ(static_cast<int>(ToWords(a)), static_cast<int>(a));
        // Both words have to be looked at: 2^64 is true although its low word is 0.
        ASSERT_EQ(static_cast<bool>(ToWords(a)), a != 0);
        const auto low = static_cast<std::int64_t>(a);
        ASSERT_EQ(FromSigned(low), static_cast<SignedReference>(low)) << operand;
        // A negative signed word fills the high word with ones even in the unsigned type, while
        // the unsigned word after it leaves the high word 0 although its top bit may be set.
        ASSERT_EQ(FromWords(low), static_cast<Reference>(low)) << operand;
        ASSERT_EQ(FromWords(static_cast<std::uint64_t>(a)), static_cast<std::uint64_t>(a));
    }
    EXPECT_EQ(FromSigned(-1), SignedReference{-1});
    EXPECT_EQ(FromWords(-1), ~Reference{0});  // an int, sign-extended
    EXPECT_EQ(FromWords(std::uint32_t{0xFFFF'FFFF}), Reference{0xFFFF'FFFF});
}

// The products of two words, and SoftExtended's division of a two-word numerator by a
// normalised word, which the two-word division builds on, in every build.
TEST(TwoWordInteger, WordProductsAndNormalizedQuotientsAgreeWithTheCompiler) {
    constexpr std::uint64_t kTop = 0x8000'0000'0000'0000;
    TestRandom random(20240611);
    const std::vector<std::uint64_t> edges = {0,
                                              1,
                                              2,
                                              0xFFFF'FFFF,
                                              0x1'0000'0000,
                                              kTop,
                                              kTop + 1,
                                              ~std::uint64_t{0},
                                              ~std::uint64_t{0} - 1};
    for (int i = 0; i < 200000; ++i) {
        // The first 81 rounds pair each of the nine edges with each, by remainder and quotient of
        // i; a change to the list has to change 81 and 9 as well. After that come random words,
        // shifted so that short ones occur too.
        const std::uint64_t a = i < 81 ? edges[i % 9] : random.Next() >> (random.Next() % 64);
        const std::uint64_t b = i < 81 ? edges[i / 9] : random.Next() >> (random.Next() % 64);
        const Reference product = static_cast<Reference>(a) * b;
        const Words words = Words{a} * b;
        ASSERT_EQ(static_cast<std::uint64_t>(words >> 64),
                  static_cast<std::uint64_t>(product >> 64))
            << a << " * " << b;
        ASSERT_EQ(static_cast<std::uint64_t>(words), static_cast<std::uint64_t>(product))
            << a << " * " << b;

        // The division requires a divisor with its top bit set.
        const std::uint64_t divisor = b | kTop;
        // The high word is kept below the divisor, so the numerator is below divisor × 2^64 and
        // the quotient fits one word.
        const Reference numerator = (Reference{a % divisor} << 64) | random.Next();
        std::uint64_t remainder = 0;
        // The numerator is handed over by halves, which works whether UWide is the compiler's type
        // or the two-word one.
        const std::uint64_t quotient = internal::DivideByNormalized(
            static_cast<UWide>(static_cast<std::uint64_t>(numerator >> 64)) << 64 |
                static_cast<std::uint64_t>(numerator),
            divisor, remainder);
        ASSERT_EQ(quotient, static_cast<std::uint64_t>(numerator / divisor)) << a << ", " << b;
        ASSERT_EQ(remainder, static_cast<std::uint64_t>(numerator % divisor)) << a << ", " << b;
    }
}

// Zero must still print one digit, and -2^127 is the value whose magnitude the signed type cannot
// hold.
TEST(TwoWordInteger, PrintsItsDecimalDigits) {
    EXPECT_EQ(testing::PrintToString(Words{0}), "0");
    EXPECT_EQ(testing::PrintToString(ToWords(~Reference{0})),
              "340282366920938463463374607431768211455");
    EXPECT_EQ(testing::PrintToString(SignedWords{-12345}), "-12345");
    EXPECT_EQ(testing::PrintToString(ToSigned(static_cast<SignedReference>(Reference{1} << 127))),
              "-170141183460469231731687303715884105728");
}

#endif

}  // namespace
}  // namespace tuvek
