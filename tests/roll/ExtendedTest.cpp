/*
 * Tests a software version of the x87 80-bit extended format, first against tables of fixed
 * results and then, where the native type is available, bit for bit against the processor. For the
 * second part a seeded generator supplies operand pairs as raw bits, both types are built from the
 * same bits, and comparison helpers hand any mismatch to a collector whose destructor fails the
 * test with the total. The floating-point control registers are shared state: the tests that
 * disturb them put the configured settings back on exit, and the large random comparison asserts
 * those settings before it starts.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "extended/Exception.h"
#include "extended/Extended.h"
#include "extended/FloatingPointEnvironment.h"
#include "extended/SoftExtended.h"

namespace tuvek {

// Readable failure messages for EXPECT_EQ on bits.
void PrintTo(const ExtendedBits& bits, std::ostream* out) {
    // The text needs 31 characters and a terminator, so 48 bytes leave room. The function has to
    // stay in the same namespace as ExtendedBits, outside the unnamed one, because GoogleTest
    // finds PrintTo by argument-dependent lookup.
    char text[48];
    std::snprintf(text, sizeof text, "{%c, 0x%04X, 0x%016" PRIX64 "}", bits.negative ? '-' : '+',
                  bits.exponent, bits.significand);
    *out << text;
}

namespace {

constexpr std::uint16_t kBias = ExtendedBits::kBias;
// The leading significand bit. The extended format stores it explicitly, unlike double, so a
// normal number must have it set: 1.0 is exponent kBias with exactly this significand.
constexpr std::uint64_t kTop = 0x8000'0000'0000'0000;

std::string Describe(const ExtendedBits& bits) {
    std::ostringstream out;
    PrintTo(bits, &out);
    return out.str();
}

// Comparing these patterns instead of the doubles tells -0.0 from 0.0 and lets a NaN equal an
// identical NaN.
std::uint64_t DoubleBits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Builds a value straight from its fields with no normalisation here, which is how the tests
// obtain denormals, NaN payloads and encodings that arithmetic would not produce.
SoftExtended Soft(bool negative, std::uint16_t exponent, std::uint64_t significand) {
    return SoftExtended::FromBits({negative, exponent, significand});
}

// Known results, independent of the platform's long double.
TEST(SoftExtendedTest, KnownResults) {
    // The NaN expected from an invalid operation has its sign bit set. Operations that merely
    // propagate a NaN operand are expected to keep that operand's sign and payload instead.
    const ExtendedBits kDefaultNaN{true, 0x7FFF, 0xC000'0000'0000'0000};
    const SoftExtended one(1.0);
    const SoftExtended zero(0.0);
    const SoftExtended negativeZero(-0.0);
    const SoftExtended infinity = Soft(false, 0x7FFF, kTop);
    const SoftExtended smallestDenormal = Soft(false, 0, 1);
    const SoftExtended largest = Soft(false, 0x7FFE, ~std::uint64_t{0});
    // At 2^63 the last place of the 64-bit significand is worth exactly 1, so adding 0.5 gives an
    // exact tie and adding anything slightly larger must round up.
    const SoftExtended twoTo63 = SoftExtended::FromUint64(kTop);

    struct Case {
        const char* name;
        SoftExtended result;
        ExtendedBits expected;
    };
    // Expected fields can be checked by hand. (2^64-1)^2 is 2^128 - 2^65 + 1: its top 64 bits are
    // 2^64-2, the leftover 1 is far below half a unit, and the exponent is kBias + 127 = 0x407E.
    // For the denormal 0x1234 times 2^64, the leading one sits at bit 12 and must move up 51
    // places to bit 63, giving 0x91A0 in the top bits and exponent 0x000E. The sum 0.1 + 0.2 needs
    // 54 bits, one more than a double holds, so it shows that nothing is rounded to double on the
    // way.
    const Case cases[] = {
        {"1", one, {false, kBias, kTop}},
        {"-3", SoftExtended(-3.0), {true, 0x4000, 0xC000'0000'0000'0000}},
        {"1/3", one / SoftExtended(3.0), {false, 0x3FFD, 0xAAAA'AAAA'AAAA'AAAB}},
        {"2/3", SoftExtended(2.0) / SoftExtended(3.0), {false, 0x3FFE, 0xAAAA'AAAA'AAAA'AAAB}},
        {"-1/3", SoftExtended(-1.0) / SoftExtended(3.0), {true, 0x3FFD, 0xAAAA'AAAA'AAAA'AAAB}},
        {"1/10", one / SoftExtended(10.0), {false, 0x3FFB, 0xCCCC'CCCC'CCCC'CCCD}},
        {"0.1 + 0.2 exact",
         SoftExtended(0.1) + SoftExtended(0.2),
         {false, 0x3FFD, 0x9999'9999'9999'9C00}},
        {"2^64-1", SoftExtended::FromUint64(~std::uint64_t{0}), {false, 0x403E, ~std::uint64_t{0}}},
        {"FromUint64(0)", SoftExtended::FromUint64(0), {false, 0, 0}},
        {"FromUint64(5)", SoftExtended::FromUint64(5), {false, 0x4001, 0xA000'0000'0000'0000}},
        {"2^63 + 0.5 ties to even", twoTo63 + SoftExtended(0.5), {false, 0x403E, kTop}},
        {"2^63 + 1.5 ties to even",
         SoftExtended::FromUint64(kTop | 1) + SoftExtended(0.5),
         {false, 0x403E, kTop | 2}},
        {"2^63 + 0.5000001 rounds up",
         twoTo63 + SoftExtended(0.5000001),
         {false, 0x403E, kTop | 1}},
        {"(2^64-1) + 0.5 carries",
         SoftExtended::FromUint64(~std::uint64_t{0}) + SoftExtended(0.5),
         {false, 0x403F, kTop}},
        {"(2^64-1)^2",
         SoftExtended::FromUint64(~std::uint64_t{0}) * SoftExtended::FromUint64(~std::uint64_t{0}),
         {false, 0x407E, 0xFFFF'FFFF'FFFF'FFFE}},
        {"1e308 * 1e308 stays finite",
         SoftExtended(1e308) * SoftExtended(1e308),
         {false, 0x47FD, 0x9E6E'3667'33F8'565C}},
        {"DBL_TRUE_MIN", SoftExtended(DBL_TRUE_MIN), {false, kBias - 1074, kTop}},
        {"largest + largest", largest + largest, {false, 0x7FFF, kTop}},
        {"largest * -2", largest * SoftExtended(-2.0), {true, 0x7FFF, kTop}},
        {"smallest denormal / 2 ties to zero", smallestDenormal / SoftExtended(2.0), {false, 0, 0}},
        {"-smallest denormal * 0.5", -smallestDenormal * SoftExtended(0.5), {true, 0, 0}},
        {"3 denormal ulps / 2 ties to even", Soft(false, 0, 3) / SoftExtended(2.0), {false, 0, 2}},
        {"smallest normal / 2", Soft(false, 1, kTop) / SoftExtended(2.0), {false, 0, kTop >> 1}},
        {"largest denormal + ulp", Soft(false, 0, kTop - 1) + smallestDenormal, {false, 1, kTop}},
        {"denormal * 2^64",
         Soft(false, 0, 0x1234) * SoftExtended(18446744073709551616.0),
         {false, 0x000E, 0x91A0'0000'0000'0000}},
        {"pseudo-denormal + 0", Soft(false, 0, kTop | 5) + zero, {false, 1, kTop | 5}},
        {"1 - 1", one - one, {false, 0, 0}},
        {"-0 + -0", negativeZero + negativeZero, {true, 0, 0}},
        {"-0 - 0", negativeZero - zero, {true, 0, 0}},
        {"0 + -0", zero + negativeZero, {false, 0, 0}},
        {"-0 * 5", negativeZero * SoftExtended(5.0), {true, 0, 0}},
        {"-(0)", -zero, {true, 0, 0}},
        {"inf - inf", infinity - infinity, kDefaultNaN},
        {"inf + inf", infinity + infinity, {false, 0x7FFF, kTop}},
        {"0 * inf", zero * infinity, kDefaultNaN},
        {"0 / 0", zero / negativeZero, kDefaultNaN},
        {"inf / inf", infinity / infinity, kDefaultNaN},
        {"1 / 0", one / zero, {false, 0x7FFF, kTop}},
        {"1 / -0", one / negativeZero, {true, 0x7FFF, kTop}},
        {"1 / inf", one / -infinity, {true, 0, 0}},
        {"NaN + 1 keeps the NaN",
         Soft(false, 0x7FFF, 0xC000'0000'0000'1234) + one,
         {false, 0x7FFF, 0xC000'0000'0000'1234}},
        {"signalling NaN is quietened",
         Soft(false, 0x7FFF, 0x8000'0000'0000'1234) * one,
         {false, 0x7FFF, 0xC000'0000'0000'1234}},
        {"unnormal is invalid", Soft(false, kBias, 0x4000'0000'0000'0000) + one, kDefaultNaN},
    };
    // Compares sign, exponent and significand, so a zero of the wrong sign or a NaN with the wrong
    // payload fails too; the name identifies the row.
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.Bits(), c.expected) << c.name;
    }
}

// Checks that narrowing to double rounds once, to nearest with ties to even, including where the
// double is subnormal and has fewer bits to keep.
TEST(SoftExtendedTest, KnownDoubleConversions) {
    const SoftExtended smallestSubnormal(DBL_TRUE_MIN);
    const SoftExtended maxDouble(DBL_MAX);
    struct Case {
        const char* name;
        SoftExtended value;
        double expected;
    };
    // DBL_MAX has significand 0xFFFFFFFFFFFFF800 and a unit of 0x800, so half a unit more ends in
    // FC00. That tie goes to the even neighbour 2^1024, which is infinity, while FBFF is still
    // below the tie and gives DBL_MAX. In the two subnormal ties the exponent is 8 below that of
    // DBL_MIN, so the unit moves from bit 11 to bit 19 and the half bit is 0x40000: the
    // significand ending in FC0000 has an odd unit bit and goes up, the one ending in F40000 has
    // an even one and goes down.
    const Case cases[] = {
        {"0.1 + 0.2", SoftExtended(0.1) + SoftExtended(0.2), 0.30000000000000004},
        {"3", SoftExtended::FromUint64(3), 3.0},
        {"2^64-1", SoftExtended::FromUint64(~std::uint64_t{0}), 18446744073709551616.0},
        {"2^53+1 ties to even", SoftExtended::FromUint64((std::uint64_t{1} << 53) + 1),
         9007199254740992.0},
        {"2^53+3 ties to even", SoftExtended::FromUint64((std::uint64_t{1} << 53) + 3),
         9007199254740996.0},
        {"1/3", SoftExtended(1.0) / SoftExtended(3.0), 1.0 / 3.0},
        {"1e308 * 10", SoftExtended(1e308) * SoftExtended(10.0), INFINITY},
        {"-DBL_MAX * 2", SoftExtended(-DBL_MAX) * SoftExtended(2.0), -INFINITY},
        {"DBL_MAX + half an ulp", Soft(false, kBias + 1023, 0xFFFF'FFFF'FFFF'FC00), INFINITY},
        {"just below DBL_MAX + half an ulp", Soft(false, kBias + 1023, 0xFFFF'FFFF'FFFF'FBFF),
         DBL_MAX},
        {"DBL_MAX", maxDouble, DBL_MAX},
        {"1.5 subnormal ulps", smallestSubnormal * SoftExtended(1.5), 2 * DBL_TRUE_MIN},
        {"2.5 subnormal ulps", smallestSubnormal * SoftExtended(2.5), 2 * DBL_TRUE_MIN},
        {"0.75 subnormal ulp", smallestSubnormal * SoftExtended(0.75), DBL_TRUE_MIN},
        {"half the smallest subnormal", smallestSubnormal * SoftExtended(0.5), 0.0},
        {"-half the smallest subnormal", smallestSubnormal * SoftExtended(-0.5), -0.0},
        {"1e-300 * 1e-300", SoftExtended(1e-300) * SoftExtended(1e-300), 0.0},
        {"rounds up to DBL_MIN", SoftExtended(DBL_MIN) - smallestSubnormal * SoftExtended(0.25),
         DBL_MIN},
        {"subnormal tie up to even", Soft(false, kBias - 1030, 0xFFFF'FFFF'FFFC'0000), 0x1p-1029},
        {"subnormal tie down to even", Soft(false, kBias - 1030, 0xFFFF'FFFF'FFF4'0000),
         0x0.01ffffffffffep-1022},
        {"extended denormal", Soft(true, 0, 1), -0.0},
        {"infinity", Soft(true, 0x7FFF, kTop), -INFINITY},
    };
    for (const Case& c : cases) {
        // Bits are compared because -0.0 == 0.0 would hide a lost sign when a negative value
        // underflows.
        EXPECT_EQ(DoubleBits(c.value.ToDouble()), DoubleBits(c.expected)) << c.name;
    }
    // NaN is kept out of the table since only its being a NaN is required here, not a particular
    // pattern.
    EXPECT_TRUE(std::isnan((SoftExtended(0.0) / SoftExtended(0.0)).ToDouble()));

    EXPECT_EQ(StoreDouble(SoftExtended(0.5)), 0.5);
    EXPECT_THROW(StoreDouble(SoftExtended(1e308) * SoftExtended(10.0)), EOverflow);
    EXPECT_EQ(StoreDouble(SoftExtended(1e-300) * SoftExtended(1e-300)), 0.0);
}

// Covers the cases where ordering cannot be read off the raw fields: signed zeros, NaNs, and two
// encodings of one number.
TEST(SoftExtendedTest, ClassificationAndComparison) {
    const SoftExtended nan = SoftExtended(0.0) / SoftExtended(0.0);
    const SoftExtended infinity = SoftExtended(1.0) / SoftExtended(0.0);
    // A normal exponent with the leading significand bit clear. Such an encoding is expected to
    // classify as NaN and to be unequal even to itself.
    const SoftExtended unnormal = Soft(false, kBias, 1);
    EXPECT_TRUE(nan.IsNaN());
    EXPECT_TRUE(unnormal.IsNaN());
    EXPECT_FALSE(infinity.IsNaN());
    EXPECT_TRUE(infinity.IsInf());
    EXPECT_TRUE((-infinity).SignBit());
    EXPECT_TRUE(SoftExtended(-0.0).IsZero());
    EXPECT_TRUE(SoftExtended(-0.0).SignBit());
    EXPECT_FALSE(Soft(false, 0, 1).IsZero());

    EXPECT_TRUE(SoftExtended(0.0) == SoftExtended(-0.0));
    EXPECT_FALSE(SoftExtended(0.0) < SoftExtended(-0.0));
    EXPECT_TRUE(SoftExtended(-0.0) <= SoftExtended(0.0));
    EXPECT_TRUE(SoftExtended(-1.0) < Soft(false, 0, 1));
    EXPECT_TRUE(-infinity < SoftExtended(-DBL_MAX));
    // Exponent fields 0 and 1 share the same scale, so with the leading bit set both encode the
    // smallest normal number although their bits differ.
    EXPECT_TRUE(Soft(false, 0, kTop) == Soft(false, 1, kTop));  // pseudo-denormal
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    EXPECT_FALSE(nan < SoftExtended(1.0));
    EXPECT_FALSE(nan >= SoftExtended(1.0));
    EXPECT_FALSE(unnormal == unnormal);
    // A double compares with an extended value exactly.
    EXPECT_TRUE(SoftExtended(1.0) / SoftExtended(3.0) > SoftExtended(1.0 / 3.0));
}

// Leaves the environment set up however a test ends.
class EnvironmentRestorer {
public:
    EnvironmentRestorer() = default;
    EnvironmentRestorer(const EnvironmentRestorer&) = delete;
    EnvironmentRestorer& operator=(const EnvironmentRestorer&) = delete;
    // Applies the configured environment instead of a saved earlier one. Being a destructor, it
    // also runs when a test leaves early, so later tests do not inherit altered registers.
    ~EnvironmentRestorer() { SetUpFloatingPointEnvironment(); }
};

// Changes the rounding direction behind the library's back, then checks both that the change is
// detected and that a second setup undoes it.
TEST(FloatingPointEnvironmentTest, RoundingModeIsRestored) {
    EnvironmentRestorer restorer;
    SetUpFloatingPointEnvironment();
    EXPECT_TRUE(FloatingPointEnvironmentIsSetUp());
#if defined(FE_UPWARD)
    std::fesetround(FE_UPWARD);
    EXPECT_FALSE(FloatingPointEnvironmentIsSetUp());
    SetUpFloatingPointEnvironment();
    EXPECT_TRUE(FloatingPointEnvironmentIsSetUp());
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
#endif
}

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))

// Uses the no-wait form of the store, which does not first check for pending x87 exceptions. The
// volatile qualifier keeps the read in its place among the writes made by the test.
std::uint16_t X87ControlWord() {
    std::uint16_t word = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    return word;
}

// Takes effect at once for later x87 instructions on this thread, so a caller must restore the
// environment before other code relies on it.
void SetX87ControlWord(std::uint16_t word) {
    __asm__ __volatile__("fldcw %0" : : "m"(word));
}

// True when 1 + 2^-60 is distinguishable from 1 in an x87 register.
bool X87Carries64Bits() {
    // The volatile operands force the addition to happen at run time. A constant folded by the
    // compiler would ignore the control word. The exact sum needs 61 significant bits, so at
    // 53-bit precision it rounds back to 1.
    volatile long double one = 1;
    volatile long double tiny = 0x1p-60L;
    const long double sum = one + tiny;
    return sum != one;
}

TEST(FloatingPointEnvironmentTest, X87PrecisionIsSetTo64Bits) {
    EnvironmentRestorer restorer;
    SetUpFloatingPointEnvironment();
    // The mask picks out the six exception masks, the precision field and the rounding field, and
    // ignores the remaining bits. The expected value means all exceptions masked, 64-bit precision
    // and rounding to nearest.
    EXPECT_EQ(X87ControlWord() & 0x0F3F, 0x033F);
    EXPECT_TRUE(X87Carries64Bits());

    SetX87ControlWord(0x027F);  // precision control at 53 bits, as on some systems
    // Confirms that the probe reacts to reduced precision; otherwise its success after the second
    // setup would prove nothing.
    EXPECT_FALSE(X87Carries64Bits());
    EXPECT_FALSE(FloatingPointEnvironmentIsSetUp());
    SetUpFloatingPointEnvironment();
    EXPECT_TRUE(FloatingPointEnvironmentIsSetUp());
    EXPECT_EQ(X87ControlWord() & 0x0F3F, 0x033F);
    EXPECT_TRUE(X87Carries64Bits());

    // Precision and rounding are right in this word, so only the exception mask can make the check
    // fail. While it is loaded, an invalid x87 operation would trap instead of yielding a NaN.
    SetX87ControlWord(0x037E);  // invalid operation unmasked
    EXPECT_FALSE(FloatingPointEnvironmentIsSetUp());
    SetUpFloatingPointEnvironment();
    EXPECT_TRUE(FloatingPointEnvironmentIsSetUp());
}

#if defined(__SSE__) || defined(__x86_64__)
// SSE arithmetic has a control register of its own, which the x87 control word does not affect, so
// it needs a separate check.
TEST(FloatingPointEnvironmentTest, SseFlushToZeroIsCleared) {
    EnvironmentRestorer restorer;
    unsigned mxcsr = 0;
    __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr));
    // The bits are added to the current register value so that its rounding and exception settings
    // stay as they were and only the two flags differ.
    mxcsr |= 0x8040;  // flush to zero, denormals are zero
    __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr));
    EXPECT_FALSE(FloatingPointEnvironmentIsSetUp());
    SetUpFloatingPointEnvironment();
    EXPECT_TRUE(FloatingPointEnvironmentIsSetUp());
    // Volatile makes the multiplication run under the restored register. With either flag still
    // on, an SSE multiplication would turn this subnormal into zero.
    volatile double smallest = DBL_TRUE_MIN;
    EXPECT_EQ(smallest * 1.0, DBL_TRUE_MIN);
}
#endif

#endif

#if TUVEK_NATIVE_EXTENDED

// Operand pairs for comparing the software type with the x87, from a fixed seed. The
// mapping from the engine's output is our own, so the sequence is the same everywhere.
class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : engine_(seed) {}

    // Picks a strategy for the whole pair, because independently random operands would seldom meet
    // in a tie, a near cancellation or a denormal result. Two draws in eleven still use unrelated
    // values, and the default branch pairs two converted doubles.
    std::pair<ExtendedBits, ExtendedBits> NextPair() {
        switch (Below(11)) {
            case 0:
            case 1:
                return {Any(), Any()};
            case 10:
                return DenormalTie();
            case 2:
                return NearbyScale();
            case 3:
                return Close();
            case 4:
                return AdditionTie();
            case 5:
                return MultiplicationTie();
            case 6:
                return NearDenormalRange();
            case 7: {
                const ExtendedBits a = Any();
                ExtendedBits b = a;
                // Equal magnitudes with equal or opposite signs exercise exact cancellation, where
                // the sign of the zero matters, and quotients of exactly one in size.
                b.negative = Coin() ? a.negative : !a.negative;
                return {a, b};
            }
            case 8:
                return {FromDouble(), Any()};
            default:
                return {FromDouble(), FromDouble()};
        }
    }

    // One value of any of the kinds below.
    ExtendedBits Any() {
        switch (Below(10)) {
            case 0:
                // Exponents run from 1 to 0x7FFE, the whole normal range, and the leading bit is
                // forced on to match. Braced initialisers are evaluated left to right, so the
                // draws happen in the order written; moving them into function arguments would
                // leave that order unspecified.
                return {Coin(), static_cast<std::uint16_t>(1 + Below(0x7FFE)), Bits() | kTop};
            case 1:
                return Moderate();
            case 2:
            case 3:
                return FromDouble();
            case 4:
                return Denormal();
            case 5:
                return Special();
            case 6:
            case 7:
                return DoubleRounding();
            case 8:
                return FewBits(static_cast<std::uint16_t>(kBias - 100 + Below(200)));
            default:
                return NearRangeEnd();
        }
    }

private:
    std::uint64_t Bits() { return engine_(); }
    // The remainder gives 0 to bound - 1, so bound must not be zero. A standard distribution could
    // map the same engine output differently from one library to another.
    std::uint64_t Below(std::uint64_t bound) { return engine_() % bound; }
    bool Coin() { return (engine_() & 1) != 0; }

    // Keeps exponents within about 200 of kBias, so callers can shift them by some tens and still
    // have a normal number.
    ExtendedBits Moderate() {
        return {Coin(), static_cast<std::uint16_t>(kBias - 200 + Below(400)), Bits() | kTop};
    }

    // Random bit patterns of doubles (all classes), and short decimals as typed.
    ExtendedBits FromDouble() {
        double value = 0;
        switch (Below(4)) {
            case 0:
                value = std::bit_cast<double>(Bits());
                break;
            case 1:
                // Shifting by 12 leaves 52 bits, just the fraction field, so the exponent field is
                // zero and the value is subnormal or, rarely, zero.
                value = std::bit_cast<double>(Bits() >> 12 | (Coin() ? kTop : 0));  // subnormal
                break;
            default:
                // An integer from -1000000 to 1000000 is divided by 1, 8, 64 or 512 and then by
                // 1000. The multiplication binds tighter than the shift, so the drawn 0 to 3 is
                // tripled first. For example 1234 with divisor 8 gives 0.15425.
                value = static_cast<double>(static_cast<std::int64_t>(Below(2000001)) - 1000000) /
                        static_cast<double>(std::uint64_t{1} << Below(4) * 3) / 1000.0;
                break;
        }
        // The conversion here only chooses operands. Both implementations later start from the
        // resulting bits, so an error in this constructor could not show up as a false mismatch
        // between them.
        return SoftExtended(value).Bits();
    }

    ExtendedBits Denormal() {
        // A shift of at least 1 keeps the leading bit clear, as a true denormal requires, and
        // varies the length. The other branch stays at 1 to 4 units, where rounding changes the
        // value most.
        const std::uint64_t significand = Coin() ? Bits() >> (1 + Below(63)) : 1 + Below(4);
        return {Coin(), 0, significand};
    }

    ExtendedBits Special() {
        // Boundary values that random draws would practically never hit: zeros, infinities, both
        // ends of the denormal and normal ranges, the limits of double, and NaNs of either kind.
        static const ExtendedBits kSpecials[] = {
            {false, 0, 0},
            {true, 0, 0},
            {false, 0x7FFF, kTop},
            {true, 0x7FFF, kTop},
            {false, 0, 1},
            {false, 0, kTop - 1},
            {false, 1, kTop},
            {false, 0x7FFE, ~std::uint64_t{0}},
            {true, 0x7FFE, ~std::uint64_t{0}},
            {false, kBias, kTop},
            {true, kBias, kTop},
            {false, kBias + 1023, 0xFFFF'FFFF'FFFF'F800},  // DBL_MAX
            {false, kBias - 1022, kTop},                   // DBL_MIN
            {false, kBias - 1074, kTop},                   // DBL_TRUE_MIN
            {true, 0x7FFF, 0xC000'0000'0000'0000},         // default NaN
            {false, 0x7FFF, 0xC000'0000'0000'0000},
            {false, 0x7FFF, 0xE123'4567'89AB'CDEF},  // quiet NaN with payload
            {true, 0x7FFF, 0xA123'4567'89AB'CDEF},   // signalling NaN
            {false, 0x7FFF, 0x8000'0000'0000'0001},
        };
        return kSpecials[Below(std::size(kSpecials))];
    }

    // Values whose rounding to double is a tie, just off a tie, in the subnormal range or
    // at the overflow boundary.
    ExtendedBits DoubleRounding() {
        const bool negative = Coin();
        const std::uint64_t nudge = Below(3);  // below, at, above the tie
        switch (Below(4)) {
            case 0: {
                // Covers the exponents of all normal doubles, kBias - 1022 to kBias + 1023. There
                // the double's unit is bit 11, so clearing the low 11 bits and adding 0x3FF, 0x400
                // or 0x401 lands just below, on or just above the tie.
                const auto exponent = static_cast<std::uint16_t>(kBias - 1022 + Below(2046));
                const std::uint64_t significand =
                    ((Bits() | kTop) & ~std::uint64_t{0x7FF}) + 0x400 + nudge - 1;
                return {negative, exponent, significand};
            }
            case 1: {
                // Unit of the double at bit 11 + extra of the significand.
                const auto extra = static_cast<int>(1 + Below(54));
                const auto exponent = static_cast<std::uint16_t>(kBias - 1022 - extra);
                // Each step below the exponent of DBL_MIN costs a subnormal double one bit, which
                // raises its unit by one position. With extra = 8 the unit is bit 19 and the three
                // nudges leave 0x3FFFF, 0x40000 or 0x40001 beneath it.
                const int unitBit = 11 + extra;
                std::uint64_t significand = Bits() | kTop;
                // From 64 upwards the unit lies outside the significand, and shifting a 64-bit
                // value by that much would be undefined. At 64, kTop stands for 2^-1075, half of
                // the smallest subnormal; at 65 it is a quarter.
                if (unitBit < 64) {
                    significand &= ~((std::uint64_t{1} << unitBit) - 1);
                    significand |= std::uint64_t{1} << (unitBit - 1);
                    significand += nudge;
                    significand -= 1;
                    significand |= kTop;
                } else {
                    significand = kTop + nudge;  // half the smallest subnormal and around it
                }
                return {negative, exponent, significand};
            }
            case 2: {
                // Around DBL_MAX, its overflow threshold and 2^1024.
                const std::uint64_t offsets[] = {0, 0x3FF, 0x400, 0x401, 0x7FF};
                const std::uint64_t offset = offsets[Below(std::size(offsets))];
                if (Coin()) {
                    return {negative, kBias + 1023, 0xFFFF'FFFF'FFFF'F800 + offset};
                }
                return {negative, kBias + 1024, kTop + Below(2)};
            }
            default: {
                // Near DBL_MIN, where rounding may reach the smallest normal double.
                const std::uint64_t significand = ~std::uint64_t{0} - Below(0x1000);
                return {negative, kBias - 1023, significand};
            }
        }
    }

    // Only a few leading bits, so that products and quotients are often exact or ties.
    ExtendedBits FewBits(std::uint16_t exponent) {
        const auto kept = static_cast<int>(1 + Below(12));
        // The inverted shift is a mask of the top kept bits: 3 gives 0xE000 followed by zeros. The
        // leading bit is always within it, so the number stays normal.
        const std::uint64_t significand = (Bits() | kTop) & ~(~std::uint64_t{0} >> kept);
        return {Coin(), exponent, significand};
    }

    ExtendedBits NearRangeEnd() {
        const auto offset = static_cast<std::uint16_t>(Below(140));
        // Within 140 steps of either end of the normal range, so sums, products and quotients with
        // such values can cross into the denormals or overflow.
        const auto exponent = static_cast<std::uint16_t>(Coin() ? 1 + offset : 0x7FFE - offset);
        return {Coin(), exponent, Bits() | kTop};
    }

    std::pair<ExtendedBits, ExtendedBits> NearbyScale() {
        const ExtendedBits a = Moderate();
        // Exponent gaps from -70 to 70 go past the 64-bit significand width, so the smaller
        // operand ranges from fully overlapping to affecting only the rounding.
        const auto delta = static_cast<int>(Below(141)) - 70;
        return {a, {Coin(), static_cast<std::uint16_t>(a.exponent + delta), Bits() | kTop}};
    }

    // Operands that nearly cancel.
    std::pair<ExtendedBits, ExtendedBits> Close() {
        const ExtendedBits a = Coin() ? Moderate() : Any();
        ExtendedBits b = a;
        b.negative = Coin();
        // The shift of 24 to 63 leaves 1 to 40 random bits, so the significands differ by a little
        // or a lot, and subtraction has to renormalise by varying distances.
        const std::uint64_t delta = Bits() >> (24 + Below(40));
        b.significand = Coin() ? b.significand + delta : b.significand - delta;
        // The addition or subtraction may wrap or clear the leading bit, which would make a normal
        // number an invalid encoding. Exponent 0 is exempt because denormals have that bit clear,
        // and 0x7FFF because altered infinities and NaNs are useful inputs as they are.
        if (b.exponent != 0 && b.exponent != 0x7FFF) {
            b.significand |= kTop;
        }
        return {a, b};
    }

    // b's lowest set bit lies exactly half a unit below a's last place.
    std::pair<ExtendedBits, ExtendedBits> AdditionTie() {
        const ExtendedBits a = Moderate();
        const auto distance = static_cast<int>(1 + Below(66));
        std::uint64_t significand = kTop;
        if (distance <= 64) {
            // With b's exponent lower by distance, bit distance - 1 of b weighs half of a's last
            // place. At distance 64 that is b's leading bit, so b is kTop alone. Distances 65 and
            // 66 keep kTop and give a quarter and an eighth of a unit, safely off the tie. A carry
            // or cancellation that changes the result's exponent also moves the rounding point.
            const int halfBit = distance - 1;
            significand = (Bits() | kTop) & ~((std::uint64_t{1} << halfBit) - 1);
            significand |= std::uint64_t{1} << halfBit;
        }
        return {a, {Coin(), static_cast<std::uint16_t>(a.exponent - distance), significand}};
    }

    // Two odd 33- and 32-bit integers whose product has 65 bits: an exact tie at 64.
    std::pair<ExtendedBits, ExtendedBits> MultiplicationTie() {
        // Bit 32 fixes the length at 33 bits and bit 0 makes x odd. An odd product of 65 bits has
        // its last set bit one place below a 64-bit significand, which is exactly half a unit.
        const std::uint64_t x = (std::uint64_t{1} << 32) | Bits() >> 32 | 1;
        // x * y in [2^64, 2^65).
        const std::uint64_t low = ~std::uint64_t{0} / x + 1;
        const std::uint64_t high = 2 * (~std::uint64_t{0} / x);
        // The quotient rounded down, plus one, is the smallest y whose product reaches 2^64, and
        // twice the quotient bounds it below 2^65. As high is even, setting the low bit cannot
        // reach it. With x = 2^32 + 1, low is 2^32; drawing 0 makes y = 2^32 + 1 and the product
        // 2^64 + 2^33 + 1.
        const std::uint64_t y = (low + Below(high - low)) | 1;
        const int xShift = std::countl_zero(x);
        const int yShift = std::countl_zero(y);
        // Usually in the normal range, sometimes where the product underflows or overflows.
        std::uint16_t aExponent = static_cast<std::uint16_t>(kBias - 100 + Below(200));
        std::uint16_t bExponent = static_cast<std::uint16_t>(kBias - 100 + Below(200));
        switch (Below(4)) {
            case 0:
                // The product's exponent field is about aExponent + bExponent - kBias, here from
                // roughly -99 to 100, so it falls on both sides of the denormal boundary. The next
                // case does the same around 0x7FFE for overflow.
                aExponent = static_cast<std::uint16_t>(1 + Below(100));
                bExponent = static_cast<std::uint16_t>(kBias - 100 + Below(100));
                break;
            case 1:
                aExponent = static_cast<std::uint16_t>(0x7FFE - Below(100));
                bExponent = static_cast<std::uint16_t>(kBias + Below(100));
                break;
            default:
                break;
        }
        // Shifting by the leading zero count puts the top set bit at bit 63, as a normal number
        // needs. It changes only the scale, so the product's bit pattern keeps its tie.
        return {{Coin(), aExponent, x << xShift}, {Coin(), bExponent, y << yShift}};
    }

    // Few-bit operands whose product or quotient lands among the extended denormals.
    std::pair<ExtendedBits, ExtendedBits> NearDenormalRange() {
        const ExtendedBits a = FewBits(static_cast<std::uint16_t>(1 + Below(80)));
        if (Coin()) {
            // An exponent below kBias makes the product small. In the other branch b is at least
            // 1, so it is the quotient that shrinks into the denormals.
            return {a, FewBits(static_cast<std::uint16_t>(kBias - 80 + Below(80)))};
        }
        return {a, FewBits(static_cast<std::uint16_t>(kBias + Below(80)))};
    }

    // A normal number scaled by a power of two into the denormals, where the bits shifted
    // out are exactly half a unit.
    std::pair<ExtendedBits, ExtendedBits> DenormalTie() {
        const auto dropped = static_cast<int>(1 + Below(64));
        const int halfBit = dropped - 1;
        std::uint64_t significand = (Bits() | kTop) & ~((std::uint64_t{1} << halfBit) - 1);
        significand |= std::uint64_t{1} << halfBit;
        const auto exponent = static_cast<std::uint16_t>(1 + Below(100));
        // Scaling down by this much gives exponent field 1 - dropped, and reaching the denormal
        // scale then shifts out exactly dropped bits. With exponent 10 and dropped 3, scale is 12,
        // the field becomes -2, and the three bits lost are 100 in binary, a tie.
        const int scale = dropped - 1 + exponent;
        const bool negative = Coin();
        // The same scaling is reached by multiplying by 2^-scale or by dividing by 2^scale, so
        // both operations meet the tie.
        if (Coin()) {
            return {{negative, exponent, significand},
                    {Coin(), static_cast<std::uint16_t>(kBias - scale), kTop}};
        }
        return {{negative, exponent, significand},
                {Coin(), static_cast<std::uint16_t>(kBias + scale), kTop}};
    }

    std::mt19937_64 engine_;
};

// Counts disagreements and reports the first few in full.
class Disagreements {
public:
    Disagreements() = default;
    Disagreements(const Disagreements&) = delete;
    Disagreements& operator=(const Disagreements&) = delete;
    // Reports the total, which may far exceed the messages printed, when the collector goes out of
    // scope. EXPECT_EQ is needed here because the ASSERT forms contain a return statement and
    // cannot be used in a destructor. Copying is disabled so one total is not reported twice.
    ~Disagreements() { EXPECT_EQ(count_, 0) << "disagreements between SoftExtended and x87"; }

    void Report(const char* what, const ExtendedBits& a, const ExtendedBits& b,
                const std::string& detail) {
        // Counts before testing the limit, so later mismatches are silent but still included in
        // the total.
        if (++count_ <= 20) {
            ADD_FAILURE() << what << " of " << Describe(a) << " and " << Describe(b) << ": "
                          << detail;
        }
    }

private:
    int count_ = 0;
};

std::string HexDouble(double value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIX64, DoubleBits(value));
    return text;
}

// Makes three independent checks, so a correct result with a wrong conversion or classification is
// still noticed. One pair can therefore add several to the count.
void CompareNumber(Disagreements& disagreements, const char* what, const ExtendedBits& a,
                   const ExtendedBits& b, const SoftExtended& soft, const NativeExtended& native) {
    if (soft.Bits() != native.Bits()) {
        disagreements.Report(what, a, b,
                             "soft " + Describe(soft.Bits()) + ", x87 " + Describe(native.Bits()));
    }
    const double softDouble = soft.ToDouble();
    const double nativeDouble = native.ToDouble();
    // Compares patterns, which also requires equal NaN payloads and equal signs of zero from the
    // two conversions.
    if (DoubleBits(softDouble) != DoubleBits(nativeDouble)) {
        disagreements.Report(
            what, a, b,
            "ToDouble soft " + HexDouble(softDouble) + ", x87 " + HexDouble(nativeDouble));
    }
    const bool softClass[] = {soft.IsZero(), soft.IsInf(), soft.IsNaN(), soft.SignBit()};
    const bool nativeClass[] = {native.IsZero(), native.IsInf(), native.IsNaN(), native.SignBit()};
    const char* const names[] = {"IsZero", "IsInf", "IsNaN", "SignBit"};
    for (int i = 0; i < 4; ++i) {
        if (softClass[i] != nativeClass[i]) {
            // Only the software answer is printed, since the x87 answer must be its opposite.
            disagreements.Report(what, a, b,
                                 std::string(names[i]) + " of " + Describe(soft.Bits()) +
                                     ": soft " + std::to_string(softClass[i]));
        }
    }
}

// Tests all six operators separately because with a NaN none can be derived from another: a < b
// and a >= b are then both false.
void CompareOrder(Disagreements& disagreements, const ExtendedBits& a, const ExtendedBits& b,
                  const SoftExtended& softA, const SoftExtended& softB,
                  const NativeExtended& nativeA, const NativeExtended& nativeB) {
    const bool soft[] = {softA == softB, softA != softB, softA<softB, softA <= softB, softA> softB,
                         softA >= softB};
    const bool native[] = {nativeA == nativeB, nativeA != nativeB,
                           nativeA<nativeB, nativeA <= nativeB, nativeA> nativeB,
                           nativeA >= nativeB};
    const char* const names[] = {"==", "!=", "<", "<=", ">", ">="};
    for (int i = 0; i < 6; ++i) {
        if (soft[i] != native[i]) {
            disagreements.Report(names[i], a, b, "soft " + std::to_string(soft[i]));
        }
    }
}

TEST(SoftExtendedTest, AgreesWithX87BitForBit) {
    // With reduced precision or another rounding mode the native results would not be a valid
    // reference, so the test stops here instead of reporting thousands of mismatches.
    ASSERT_TRUE(FloatingPointEnvironmentIsSetUp());
    OperandSource source(0x7475'7665'6B00'0001);
    Disagreements disagreements;
    constexpr int kPairs = 300000;
    for (int i = 0; i < kPairs; ++i) {
        const auto [a, b] = source.NextPair();
        const SoftExtended softA = SoftExtended::FromBits(a);
        const SoftExtended softB = SoftExtended::FromBits(b);
        const NativeExtended nativeA = NativeExtended::FromBits(a);
        const NativeExtended nativeB = NativeExtended::FromBits(b);

        CompareNumber(disagreements, "+", a, b, softA + softB, nativeA + nativeB);
        CompareNumber(disagreements, "-", a, b, softA - softB, nativeA - nativeB);
        CompareNumber(disagreements, "*", a, b, softA * softB, nativeA * nativeB);
        CompareNumber(disagreements, "/", a, b, softA / softB, nativeA / nativeB);
        // Compares each input unchanged or negated as well, which separates errors in conversion
        // and classification from errors in arithmetic.
        CompareNumber(disagreements, "operand", a, b, softA, nativeA);
        CompareNumber(disagreements, "negated operand", a, b, -softB, -nativeB);

        CompareOrder(disagreements, a, b, softA, softB, nativeA, nativeB);
    }
}

TEST(SoftExtendedTest, ConstructionAgreesWithX87) {
    std::mt19937_64 engine(42);
    Disagreements disagreements;
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = engine();
        // Even rounds use all 64 bits, so every class of double can occur; odd rounds clear the
        // sign and exponent fields, giving subnormals that random patterns would rarely contain.
        const double value = std::bit_cast<double>(i % 2 == 0 ? bits : bits >> 12);
        const ExtendedBits soft = SoftExtended(value).Bits();
        const ExtendedBits native = NativeExtended(value).Bits();
        if (soft != native) {
            // The two results take the places meant for operands, so the message shows the
            // software value, then the x87 value, then the input.
            disagreements.Report("from double", soft, native, HexDouble(value));
        }
        // A shift of 0 to 63 varies the length of the integer, and with it the distance the
        // conversion must normalise; short ones can reach zero.
        const std::uint64_t integer = bits >> (engine() % 64);
        const ExtendedBits softInteger = SoftExtended::FromUint64(integer).Bits();
        const ExtendedBits nativeInteger = NativeExtended::FromUint64(integer).Bits();
        if (softInteger != nativeInteger) {
            disagreements.Report("FromUint64", softInteger, nativeInteger, std::to_string(integer));
        }
    }
}

// Encodings that the 80387 and later reject, and pseudo-denormals, which they accept.
TEST(SoftExtendedTest, OddEncodingsAgreeWithX87) {
    const ExtendedBits odd[] = {
        {false, kBias, 0x4000'0000'0000'0000},   // unnormal
        {true, 5, 0},                            // unnormal zero
        {false, 0x7FFF, 0},                      // pseudo-infinity
        {false, 0x7FFF, 0x4000'0000'0000'0001},  // pseudo-NaN
        {false, 0, kTop},                        // pseudo-denormals
        {true, 0, kTop | 12345},
    };
    const ExtendedBits others[] = {
        {false, kBias, kTop},  {true, 0, 0},
        {false, 0x7FFF, kTop}, {false, 0x7FFF, 0xC000'0000'0000'0001},
        {false, 0, kTop},      {false, 1, kTop},
        {false, 0, 77},
    };
    Disagreements disagreements;
    for (const ExtendedBits& a : odd) {
        for (const ExtendedBits& b : others) {
            // Runs both operand orders, since which operand is the odd one may affect the choice
            // of NaN, and division is not symmetric. Six odd values, seven partners and two orders
            // make 84 pairs.
            for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
                const SoftExtended softX = SoftExtended::FromBits(x);
                const SoftExtended softY = SoftExtended::FromBits(y);
                const NativeExtended nativeX = NativeExtended::FromBits(x);
                const NativeExtended nativeY = NativeExtended::FromBits(y);
                CompareNumber(disagreements, "+", x, y, softX + softY, nativeX + nativeY);
                CompareNumber(disagreements, "*", x, y, softX * softY, nativeX * nativeY);
                CompareNumber(disagreements, "/", x, y, softX / softY, nativeX / nativeY);
                CompareNumber(disagreements, "operand", x, y, softX, nativeX);
                CompareOrder(disagreements, x, y, softX, softY, nativeX, nativeY);
            }
        }
    }
}

#endif  // TUVEK_NATIVE_EXTENDED

}  // namespace

}  // namespace tuvek
