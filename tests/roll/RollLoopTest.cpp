// The roll's loop against the loop walked literally, bit for bit (diameter, length sum,
// turn count, the passes, where the diameter sticks, how the loop ends): named edge
// inputs, families of inputs built on purpose to meet every rounding's ties, and seeded
// sweeps over the whole double range, in both extended types. TUVEK_LOOP_SWEEP multiplies
// the sizes of the sweeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "ExtendedTypes.h"
#include "LiteralLoop.h"
#include "TestRandom.h"
#include "WorkBound.h"
#include "extended/SoftExtended.h"
#include "extended/WideInteger.h"
#include "loop/RollLoop.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

// The loop's tests run in each extended type.
template <class X>
class RollLoop : public testing::Test {};
TYPED_TEST_SUITE(RollLoop, test::ExtendedTypes, test::ExtendedTypeNames);

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();
constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();
// The engine's steps grow with the binades a loop crosses, not with its passes: a few
// hundred in any roll. More than this in one call is a walk fallen back to single passes.
constexpr std::uint64_t kMostSteps = 2000;

int Sweep(int size) {
    const char* factor = std::getenv("TUVEK_LOOP_SWEEP");
    return factor != nullptr ? size * std::max(1, std::atoi(factor)) : size;
}

std::string Text(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::string Bits(double value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016llx",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    return Text(value) + " [" + buffer + "]";
}

const char* EndName(LoopEnd end) {
    switch (end) {
        case LoopEnd::Left:
            return "left";
        case LoopEnd::NeverEnds:
            return "never ends";
        case LoopEnd::Overflow:
            return "overflow";
        case LoopEnd::Unfinished:
            break;
    }
    return "unfinished";
}

LoopEnd EndOf(literal::LoopEnd end) {
    switch (end) {
        case literal::LoopEnd::Left:
            return LoopEnd::Left;
        case literal::LoopEnd::NeverEnds:
            return LoopEnd::NeverEnds;
        case literal::LoopEnd::Overflow:
            return LoopEnd::Overflow;
        case literal::LoopEnd::Unfinished:
            break;
    }
    return LoopEnd::Unfinished;
}

struct LoopCase {
    std::string name;
    LoopState start;
    double thickness = 0;
    double inner = 0;
    std::uint64_t passes = 0;  // at most, in all
    std::uint64_t chunk = 0;   // at most in one call; 0 for all in one
};

std::string Describe(const LoopCase& c) {
    return c.name + ": diameter " + Text(c.start.diameter) + ", length " + Text(c.start.lengthSum) +
           ", turns " + Text(c.start.turnCount) + ", thickness " + Text(c.thickness) + ", inner " +
           Text(c.inner) + ", " + std::to_string(c.passes) + " passes" +
           (c.chunk != 0 ? " in calls of " + std::to_string(c.chunk) : "");
}

void ExpectSameBits(double got, double want, const char* what) {
    if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(want)) {
        ADD_FAILURE() << what << ": " << Bits(got) << ", literally " << Bits(want);
    }
}

// The passes walked, in calls of c.chunk passes both ways, compared after every call.
template <class X>
std::uint64_t CheckCase(const LoopCase& c) {
    SCOPED_TRACE(Describe(c));
    LoopState engine = c.start;
    literal::LoopState walked{c.start.diameter, c.start.lengthSum, c.start.turnCount};
    std::uint64_t done = 0;
    while (done < c.passes) {
        const std::uint64_t chunk = c.chunk == 0 ? c.passes : std::min(c.chunk, c.passes - done);
        const LoopOutcome got = RunLoop<X>(engine, c.thickness, c.inner, chunk);
        const literal::LoopWalk want = literal::WalkLoop<X>(walked, c.thickness, c.inner, chunk);
        SCOPED_TRACE("from pass " + std::to_string(done));
        EXPECT_STREQ(EndName(got.end), EndName(EndOf(want.end)));
        EXPECT_EQ(got.passes, want.passes);
        EXPECT_EQ(got.stuckAfter, want.stuckAfter);
        EXPECT_LE(got.work.steps, kMostSteps);
        test::ExpectWorkWithinBound<X>(engine, c.thickness, c.inner, chunk, got);
        ExpectSameBits(got.state.diameter, want.state.diameter, "diameter");
        ExpectSameBits(got.state.lengthSum, want.state.lengthSum, "length sum");
        ExpectSameBits(got.state.turnCount, want.state.turnCount, "turn count");
        if (testing::Test::HasFailure()) {
            return done;
        }
        done += want.passes;
        if (want.end != literal::LoopEnd::Unfinished) {
            break;
        }
        engine = got.state;
        walked = want.state;
    }
    return done;
}

// The spacing of doubles at `value`.
double UlpAt(double value) {
    const double magnitude = std::fabs(value);
    return std::nextafter(magnitude, kInfinity) - magnitude;
}

// ±units × 2^ulpExponent, exactly.
double OnGrid(bool negative, std::uint64_t units, int ulpExponent) {
    const double magnitude = std::ldexp(static_cast<double>(units), ulpExponent);
    return negative ? -magnitude : magnitude;
}

int BitLength(std::uint64_t value) {
    return 64 - std::countl_zero(value);
}

std::vector<LoopCase> NamedCases() {
    const double u200 = UlpAt(200);  // 2^-45
    return {
        {"the default roll", {200, 0, 0}, 0.12, 20, 1000},
        {"the default roll, a pass a call", {200, 0, 0}, 0.12, 20, 1000, 1},
        {"the default roll, seven passes a call", {200, 0, 0}, 0.12, 20, 1000, 7},
        {"a thin web", {200, 0, 0}, 0.0001, 20, 1'000'000},
        {"a thinner web, the first passes", {200, 0, 0}, 1e-5, 20, 600'000, 100'003},
        {"a thinner web, near the core", {20.5, 3.1e8, 8'900'000}, 1e-5, 20, 100'000},
        {"a negative core", {200, 0, 0}, 0.12, -20, 2000},
        {"a core far below zero", {200, 0, 0}, 0.12, -1e300, 400'000},
        {"a thin web through zero", {1, 0, 0}, 1e-6, -1, 1'100'000},
        {"diameters through zero exactly", {1, 0, 0}, 0.125, -20, 1000},
        {"diameters from below zero", {-10, 0, 0}, 0.0001, -20, 60'000},
        {"huge diameters", {1e300, 0, 0}, 1e295, 0, 200'000},
        {"huge diameters, a thin web", {1e300, 0, 0}, 1e288, 0, 300'000},
        {"the sum overflows", {1e306, 0, 0}, 1e290, 0, 200'000, 65'536},
        {"the sum overflows below zero", {-1e306, 0, 0}, 1e290, -1.7e308, 100'000},
        {"the top binade", {1.7e308, 0, 0}, 1e292, 1e308, 100'000},
        {"the diameter overflows", {-1.7e308, 0, 0}, 1e292, -kMax, 100'000},
        {"the largest thickness", {kMax, 0, 0}, kMax, -kMax, 10},
        {"subnormal diameters", {1e-310, 0, 0}, 1e-315, 0, 100'000},
        {"subnormal diameters through zero", {1e-310, 0, 0}, 1e-315, -1e-310, 200'000},
        {"the smallest thickness", {1e-320, 0, 0}, kDenormMin, -1e-320, 10'000},
        {"from normal to subnormal and below zero", {3e-308, 0, 0}, 1e-313, -3e-308, 700'000},
        {"a stuck diameter", {200, 0, 0}, 1e-15, 20, 300'000},
        {"a stuck diameter with a large sum", {200, 0x1.fffffp60, 0}, 1e-15, 20, 300'000},
        {"a tie that sticks", {200, 0, 0}, u200 / 4, 20, 100'000},
        {"a tie from an odd diameter", {std::nextafter(200.0, 0.0), 0, 0}, u200 / 4, 20, 100'000},
        {"just above the tie", {200, 0, 0}, std::nextafter(u200 / 4, 1.0), 20, 100'000},
        {"just below the tie", {200, 0, 0}, std::nextafter(u200 / 4, 0.0), 20, 100'000},
        {"a tie after rounding to 64 bits", {200, 0, 0}, u200 / 4 * (1 + 0x1p-20), 20, 100'000},
        {"one and a half units", {200, 0, 0}, u200 * 0.75, 20, 100'000},
        {"a negative diameter that rounds up to the next binade",
         {-(256 - 0x1p-44), 0, 0},
         0.35 * 0x1p-45,
         -1e9,
         1000},
        {"a negative diameter that rounds up to the next binade, a pass a call",
         {-(256 - 0x1p-44), 0, 0},
         0.35 * 0x1p-45,
         -1e9,
         20,
         1},
        {"a stuck negative diameter", {-200, 0, 0}, u200 / 4, -1e9, 100'000},
        {"a sum from below zero", {200, -1e5, 0}, 0.001, 20, 100'000},
        {"a sum from far below zero", {200, -3e7, 0}, 0.001, 20, 100'000},
        {"a sum that stays at a power of two", {-1.5e-8, 0x1p30, 0}, 1e-30, -1, 10'000},
        {"a sum that leaves a power of two", {-2.5e-8, 0x1p30, 0}, 1e-30, -1, 10'000},
        {"a sum too big to change", {200, 1e300, 0}, 0.01, 20, 10'000},
        {"a negative sum too big to change", {200, -1e300, 0}, 0.01, 20, 10'000},
        {"a sum at the largest double", {200, kMax, 0}, 0.01, 20, 10'000},
        {"a subnormal sum", {1e-300, 1e-310, 0}, 1e-305, 0, 100'000},
        {"a sum of the smallest normal", {-1e-300, 0x1p-1022, 0}, 1e-305, -1e-290, 1000},
        // the diameter -1, -3, -5 units of 2^-1074 and on: passes that take 9, 16, 22 units
        // off, the first or the second of which lands on the smallest normal double, which
        // shares its grid with the subnormals below it
        {"a falling sum onto the smallest normal",
         {-kDenormMin, 0x1p-1022 + 9 * kDenormMin, 0},
         kDenormMin,
         -kMax,
         300},
        {"a falling sum onto the smallest normal, a pass later",
         {-kDenormMin, 0x1p-1022 + 25 * kDenormMin, 0},
         kDenormMin,
         -kMax,
         300},
        // subnormal sums that cross a binade where the exact sum's 64-bit grid is the unit
        // of the product, 2^-1125: upwards from 4090 units by 311 (a diameter of 99 units),
        // downwards from 8200 by 9
        {"a subnormal sum up across 2^-1062",
         {101 * kDenormMin, 4090 * kDenormMin, 0},
         kDenormMin,
         -kMax,
         300},
        {"a subnormal sum down across 2^-1061",
         {-kDenormMin, 8200 * kDenormMin, 0},
         kDenormMin,
         -kMax,
         300},
        {"turns near 2^53", {200, 0, 0x1p53 - 5}, 0.001, 20, 1000},
        {"turns at 2^53", {200, 0, 0x1p53}, 0.001, 20, 100},
        {"turns at 2^53, a long run", {200, 0, 0x1p53 - 100}, 0.0001, 20, 1'000'000},
        {"a diameter below the core from the start", {10, 0, 0}, 0.12, 20, 10},
        {"a stuck diameter below the core", {10, 0, 0}, 1e-18, 20, 10},
        // a power of two has no run (its exact difference leaves the binade), and the pass
        // walked as written changes neither the diameter nor the sum
        {"a stuck power of two under a sum too big to change", {256, 1e30, 0}, 1e-30, 20, 10},
        {"a core at minus zero", {1, 0, 0}, 0.125, -0.0, 100},
        {"a negative diameter and a core at zero", {-1, 0, 0}, 0.125, 0, 100},
        {"a core at minus the largest double", {200, 0, 0}, 0.12, -kMax, 100'000},
        {"a core far above the diameter", {1, 0, 0}, 0.125, 1e20, 10},
        // the first pass leaves -5.4E307, whose length is still in range; the second takes
        // the diameter itself out of it
        {"the diameter's store overflows", {8.09e307, 0, 0}, 6.74e307, -kMax, 10},
        // 161.671875 × 3.14159 rounds to 64 bits where the sum's 64-bit grid, one bit
        // coarser, meets a tie that the product's own rounding to even has made: one unit less
        // than the floor formula gives (docs/loop-engine.md, claim 7), on every pass
        {"the lowered point of the sum's rounding", {161.671875, -1023, 0}, 1e-20, -kMax, 10},
        {"the lowered point, below zero", {-161.671875, 1023, 0}, 1e-20, -kMax, 10},
    };
}

// Inputs in every corner of the double range, each walked a modest number of passes.

// A sum for the start: none, or one of either sign some binades above the circumference.
double SumAbove(TestRandom& random, double diameter, int lowBinades, int highBinades) {
    if (random.Chance(15)) {
        return 0;
    }
    const double sum = std::fabs(diameter) * 3.14159 *
                       std::ldexp(1.0 + random.Unit(), random.Between(lowBinades, highBinades));
    const double finite = std::isinf(sum) ? kMax : sum;
    return random.Chance(35) ? -finite : finite;
}

// Anything: diameters, thicknesses, cores and sums from every corner of the double range.
LoopCase AnyCase(TestRandom& random) {
    LoopCase c;
    const int binade = random.Chance(60) ? random.Between(-30, 30) : random.Between(-1074, 1023);
    double diameter = std::ldexp(1.0 + random.Unit(), binade);
    if (std::isinf(diameter)) {
        diameter = kMax;
    }
    if (random.Chance(20)) {
        diameter = -diameter;
    }
    const double magnitude = std::fabs(diameter);
    c.start.diameter = diameter;

    // Thin webs, webs around the spacing of the diameter (where it sticks, and ties), whole
    // fractions of that spacing, and the smallest thicknesses.
    const double ulp = UlpAt(diameter);
    switch (random.Between(0, 5)) {
        case 0:
        case 1:
            c.thickness = magnitude * std::ldexp(1.0 + random.Unit(), -random.Between(1, 45));
            break;
        case 2:
            c.thickness = ulp * std::ldexp(1.0 + random.Unit(), random.Between(-4, 6));
            break;
        case 3: {
            c.thickness = ulp * random.Between(1, 64) / 8;
            const int nudge = random.Between(-2, 2);
            for (int i = 0; i < std::abs(nudge); ++i) {
                c.thickness = std::nextafter(c.thickness, nudge < 0 ? 0.0 : kInfinity);
            }
            break;
        }
        case 4:
            c.thickness = magnitude * std::ldexp(1.0 + random.Unit(), -random.Between(46, 70));
            break;
        default:
            c.thickness = kDenormMin * random.Between(1, 5000);
            break;
    }
    if (!(c.thickness > 0) || std::isinf(c.thickness)) {
        c.thickness = kDenormMin;
    }

    switch (random.Between(0, 4)) {
        case 0:
            c.inner = diameter - magnitude * random.Unit();
            break;
        case 1:
            c.inner = -magnitude * random.Unit() * (random.Chance(50) ? 1 : 1e6);
            break;
        case 2:
            c.inner = random.Chance(50) ? 0.0 : -diameter;
            break;
        case 3:
            c.inner = -kMax * random.Unit();
            break;
        default:
            c.inner = diameter - c.thickness * random.Between(1, 20000);
            break;
    }
    if (std::isinf(c.inner)) {
        c.inner = -kMax;
    }

    // Mostly the sum the loop starts from, else any sum the loop may meet: of either sign,
    // from far below the circumference to far above, at a power of two, subnormal or at
    // the largest double.
    switch (random.Between(0, 6)) {
        case 0:
        case 1:
        case 2:
            c.start.lengthSum = 0;
            break;
        case 3:
        case 4:
            c.start.lengthSum = SumAbove(random, diameter, -20, 60);
            break;
        case 5:
            c.start.lengthSum = std::ldexp(1.0, random.Between(-1074, 1023));
            break;
        default:
            c.start.lengthSum = kMax;
            break;
    }
    if (random.Chance(40)) {
        c.start.lengthSum = -c.start.lengthSum;
    }

    c.start.turnCount = random.Chance(80) ? 0.0 : static_cast<double>(random.Between(0, 1000000));
    if (random.Chance(2)) {
        c.start.turnCount = 0x1p53 - random.Between(0, 50);
    }
    c.passes = static_cast<std::uint64_t>(random.Between(1, 4000));
    if (random.Chance(10)) {
        c.passes *= 20;
    }
    return c;
}

// A diameter a few units inside the low end of its binade (or the high end, for negative
// diameters, which grow), and a thickness of a few units: the passes where the difference
// leaves the binade, where the step changes, where normal diameters turn subnormal.
LoopCase EdgeOfBinade(TestRandom& random) {
    LoopCase c;
    const int pick = random.Between(0, 9);
    const int binade = pick < 6
                           ? random.Between(-30, 30)
                           : (pick < 8 ? random.Between(-1022, -1015) : random.Between(1015, 1023));
    const int ulpExponent = binade - 52;
    const bool negative = random.Chance(40);
    const auto offset = static_cast<std::uint64_t>(random.Between(0, 400));
    c.start.diameter = negative ? OnGrid(true, (std::uint64_t{1} << 53) - 1 - offset, ulpExponent)
                                : OnGrid(false, (std::uint64_t{1} << 52) + offset, ulpExponent);
    // T = 2 × thickness = τ units: any few units, or a number of sixteenths, nudged.
    double units = random.Chance(50) ? 0.05 + 6 * random.Unit() : random.Between(1, 96) / 16.0;
    c.thickness = std::ldexp(units, ulpExponent - 1);
    const int nudge = random.Between(-2, 2);
    for (int i = 0; i < std::abs(nudge); ++i) {
        c.thickness = std::nextafter(c.thickness, nudge < 0 ? 0.0 : kInfinity);
    }
    if (!(c.thickness > 0)) {
        c.thickness = kDenormMin;
    }
    c.inner = negative || random.Chance(50) ? -kMax : 0.0;
    c.start.lengthSum = SumAbove(random, c.start.diameter, 0, 60);
    c.passes = offset * 2 + static_cast<std::uint64_t>(random.Between(10, 400));
    return c;
}

// Products D·π that lie half-way between two 64-bit numbers on every pass: the diameter's
// units n = odd × 2^39 where n·π has 105 bits, odd × 2^40 where it has 106, stepping by
// twice that power. The sum starts a few binades above the product, where the rounding
// of the product shows most.
LoopCase ProductTies(TestRandom& random) {
    LoopCase c;
    const int ulpExponent = random.Between(-30, 30) - 52;
    const bool wide = random.Chance(50);
    const int power = wide ? 40 : 39;
    // odd multipliers that keep n in [2^52, 2^53) and n·π in 105 or 106 bits
    const std::uint64_t low = wide ? 5300 : 8193;
    const std::uint64_t high = wide ? 8191 : 10400;
    const std::uint64_t odd =
        (low + static_cast<std::uint64_t>(random.Between(0, static_cast<int>(high - low)))) | 1;
    const bool negative = random.Chance(30);
    c.start.diameter = OnGrid(negative, odd << power, ulpExponent);
    c.thickness = std::ldexp(static_cast<double>(random.Between(1, 3)), power + ulpExponent);
    c.inner = -kMax;
    c.start.lengthSum = SumAbove(random, c.start.diameter, 2, 7);
    c.passes = static_cast<std::uint64_t>(random.Between(50, 400));
    return c;
}

// Diameters of few bits, so that D·π is exact in 64 bits and the sum's roundings meet exact
// ties; or a diameter that sticks, so that every pass adds the same product.
LoopCase ExactProducts(TestRandom& random) {
    LoopCase c;
    const int ulpExponent = random.Between(-30, 30) - 52;
    const std::uint64_t odd = static_cast<std::uint64_t>(random.Between(1, 1023)) * 2 + 1;
    const int shift = 53 - BitLength(odd);
    const bool negative = random.Chance(30);
    c.start.diameter = OnGrid(negative, odd << shift, ulpExponent);
    c.thickness = random.Chance(25)
                      ? std::ldexp(1.0, ulpExponent - 3)  // a quarter unit: the diameter sticks
                      : std::ldexp(static_cast<double>(random.Between(1, 4)), shift + ulpExponent);
    c.inner = -kMax;
    if (random.Chance(80)) {
        // a sum of few bits too, 1 to 14 binades above the product
        const double product = std::fabs(c.start.diameter) * 3.14159;
        const int binade = std::ilogb(product) + random.Between(1, 14);
        const double sum = std::ldexp(static_cast<double>(random.Between(1, 255)), binade - 7);
        c.start.lengthSum = random.Chance(35) ? -sum : sum;
    }
    c.passes = static_cast<std::uint64_t>(random.Between(50, 600));
    return c;
}

// A sum that changes by a few of its last units a pass, starting a few units off a power of
// two that it then crosses, upwards or downwards.
LoopCase SumAcrossPowerOfTwo(TestRandom& random) {
    LoopCase c;
    const int ulpExponent = random.Between(-30, 30) - 52;
    const bool sumNegative = random.Chance(50);
    const bool down = random.Chance(50);  // towards zero: a product against the sum
    const auto units = (std::uint64_t{1} << 52) + (random.Next() >> 12);
    c.start.diameter = OnGrid(down != sumNegative, units, ulpExponent);
    c.thickness = random.Chance(50)
                      ? std::ldexp(0.1, ulpExponent)  // the diameter sticks
                      : std::ldexp(static_cast<double>(random.Between(1, 4)), ulpExponent - 1);
    c.inner = -kMax;
    const double product = std::fabs(c.start.diameter) * 3.14159;
    const int binade = std::ilogb(product) + random.Between(50, 55);
    const auto offset = static_cast<std::uint64_t>(random.Between(0, 40));
    const double magnitude = down ? OnGrid(false, (std::uint64_t{1} << 52) + offset, binade - 52)
                                  : OnGrid(false, (std::uint64_t{1} << 53) - offset, binade - 52);
    c.start.lengthSum = sumNegative ? -magnitude : magnitude;
    c.passes = static_cast<std::uint64_t>(random.Between(50, 500));
    return c;
}

// A sum at an end of its binade that passes leave where it is, for a long while, as the
// diameter moves a few of its units a pass: a power of two with products that take it lower,
// or the last double below one with products that take it higher, each product below a
// quarter of the sum's unit. Runs of such passes are added up there like any others.
LoopCase SumStillAtItsEnd(TestRandom& random) {
    LoopCase c;
    const int ulpExponent = random.Between(-40, 40) - 52;
    const bool diameterNegative = random.Chance(50);
    c.start.diameter =
        OnGrid(diameterNegative, (std::uint64_t{1} << 52) + (random.Next() >> 12), ulpExponent);
    c.thickness = std::ldexp(static_cast<double>(random.Between(1, 4)), ulpExponent - 1);
    c.inner = -kMax;
    const double product = std::fabs(c.start.diameter) * 3.14159;
    const int sumUlpExponent = std::ilogb(product) + random.Between(2, 6);
    const bool falls = random.Chance(50);
    const double magnitude = falls ? OnGrid(false, std::uint64_t{1} << 52, sumUlpExponent)
                                   : OnGrid(false, (std::uint64_t{1} << 53) - 1, sumUlpExponent);
    c.start.lengthSum = falls != diameterNegative ? -magnitude : magnitude;
    c.passes = 100'000;
    return c;
}

template <class X>
void CheckSumsStillAtTheirEnds(std::uint64_t seed, int count) {
    TestRandom random(seed);
    for (int i = 0; i < count; ++i) {
        LoopCase c = SumStillAtItsEnd(random);
        c.name = "a sum still at its binade's end, case " + std::to_string(i);
        CheckCase<X>(c);
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

TYPED_TEST(RollLoop, SumsStillAtTheirEnds) {
    CheckSumsStillAtTheirEnds<TypeParam>(test::ByType<TypeParam>(51, 52),
                                         Sweep(test::ByType<TypeParam>(30, 150)));
}

// A thickness of a few units and a core a few units off a diameter that the walk reaches:
// the pass that leaves the loop, met inside a run of equal steps.
LoopCase EndAtCore(TestRandom& random) {
    LoopCase c;
    const int ulpExponent = random.Between(-30, 30) - 52;
    const bool negative = random.Chance(50);
    const auto units = (std::uint64_t{1} << 52) + (random.Next() >> 12);
    c.start.diameter = OnGrid(negative, units, ulpExponent);
    const int step = random.Between(1, 6);  // units a pass, about
    c.thickness =
        std::ldexp(step + (random.Chance(50) ? 0.0 : random.Unit() - 0.5), ulpExponent - 1);
    const auto passes = static_cast<std::uint64_t>(random.Between(10, 2000));
    const std::uint64_t reach = passes * static_cast<std::uint64_t>(step);
    const auto off = static_cast<std::int64_t>(random.Between(-3, 3));
    // towards zero for positive diameters, away from it for negative ones
    const std::uint64_t coreUnits = negative
                                        ? units + reach + static_cast<std::uint64_t>(off + 3) - 3
                                        : units - reach + static_cast<std::uint64_t>(off + 3) - 3;
    c.inner = OnGrid(negative, coreUnits, ulpExponent);
    c.start.lengthSum = SumAbove(random, c.start.diameter, 5, 60);
    c.passes = passes + 20;
    return c;
}

// A diameter one unit a pass from a product that comes to a tie of the store a hundred
// passes or so away, with the sum's 64-bit grid 2^3 to 2^11 times the product's step: every
// value of the rounded product lasts that many passes, so ties come in blocks that long,
// with the sum's parity deciding each.
LoopCase LongTieBlocks(TestRandom& random) {
    LoopCase c;
    constexpr std::uint64_t kPiUnits = 0x1921F9F01B866E;
    const int ulpExponent = random.Between(-30, 30) - 52;
    const int localExponent = ulpExponent - 51;
    const int sumGrid = random.Between(56, 64);  // in units of 2^localExponent
    const int store = sumGrid + 11;
    const internal::UWide modulus = internal::Bit(store);
    const internal::UWide half = internal::Bit(sumGrid - 1);
    const internal::UWide away = internal::UWide{kPiUnits} * random.Between(1, 100);
    // Positive diameters fall, and their products with them: from above the window of
    // the tie at modulus / 2; negative ones grow towards it from below.
    const bool negative = random.Chance(30);
    const internal::UWide target = negative ? modulus / 2 - half - away : modulus / 2 + half + away;
    // units with units·π in (target - π, target] modulo the modulus, in [2^52, 2^53)
    const internal::UWide least = (internal::UWide{1} << 52) * kPiUnits / modulus + 1;
    const internal::UWide turns = least + random.Next() % static_cast<std::uint64_t>(least / 2);
    const auto units = static_cast<std::uint64_t>((target + turns * modulus) / kPiUnits);
    c.start.diameter = OnGrid(negative, units, ulpExponent);
    c.thickness = std::ldexp(0.5, ulpExponent);  // one unit a pass
    c.inner = -kMax;
    const double sum =
        OnGrid(false, (std::uint64_t{1} << 52) + (random.Next() >> 14), store + localExponent);
    c.start.lengthSum = negative ? -sum : sum;
    c.passes = 120 + (std::uint64_t{3} << (sumGrid - 52));
    return c;
}

LoopCase RandomCase(TestRandom& random, int index) {
    LoopCase c;
    const char* family = "";
    switch (random.Between(0, 11)) {
        case 0:
        case 1:
        case 2:
            c = AnyCase(random);
            family = "any";
            break;
        case 3:
        case 4:
            c = EdgeOfBinade(random);
            family = "edge of a binade";
            break;
        case 5:
        case 6:
            c = ProductTies(random);
            family = "product ties";
            break;
        case 7:
        case 8:
            c = ExactProducts(random);
            family = "exact products";
            break;
        case 9:
            c = SumAcrossPowerOfTwo(random);
            family = "sum across a power of two";
            break;
        case 10:
            c = EndAtCore(random);
            family = "end at the core";
            break;
        default:
            c = LongTieBlocks(random);
            family = "long tie blocks";
            break;
    }
    c.name = "random case " + std::to_string(index) + " (" + family + ")";
    c.chunk = random.Chance(80) ? 0 : static_cast<std::uint64_t>(random.Between(1, 300));
    return c;
}

template <class X>
void CheckNamedCases() {
    for (const LoopCase& c : NamedCases()) {
        CheckCase<X>(c);
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

template <class X>
void CheckRandomCases(std::uint64_t seed, int count) {
    TestRandom random(seed);
    std::uint64_t walked = 0;
    for (int i = 0; i < count; ++i) {
        walked += CheckCase<X>(RandomCase(random, i));
        if (testing::Test::HasFailure()) {
            return;
        }
    }
    EXPECT_GT(walked, static_cast<std::uint64_t>(count) * 100);
}

TYPED_TEST(RollLoop, NamedCases) {
    CheckNamedCases<TypeParam>();
}

TYPED_TEST(RollLoop, RandomCases) {
    CheckRandomCases<TypeParam>(test::ByType<TypeParam>(11, 12),
                                Sweep(test::ByType<TypeParam>(1500, 12000)));
}

#if TUVEK_NATIVE_EXTENDED

// The whole 9 million passes of the thinnest default web.
TEST(RollLoop, TheThinnestWebOnTheX87) {
    CheckCase<NativeExtended>({"the thinnest web", {200, 0, 0}, 1e-5, 20, 10'000'000});
}
#endif

// Every diameter m × 2^k with m odd and D·π exact in 64 bits, stuck, with a sum in the
// binades where the sum's roundings (to 64 bits, then to 53) drop bits just up to the
// product's lowest set bit: there they meet exact ties, under every pattern of the bits
// above them.
template <class X>
void CheckExactProductTies() {
    constexpr std::uint64_t kPiUnits = 0x1921F9F01B866E;  // 3.14159 in 53 bits
    constexpr int kUlpExponent = 7 - 52;                  // diameters in [128, 256)
    std::uint64_t walked = 0;
    for (std::uint64_t odd = 1; odd <= std::numeric_limits<std::uint64_t>::max() / kPiUnits;
         odd += 2) {
        const std::uint64_t units = odd << (53 - BitLength(odd));
        // where the product's lowest set bit falls in its 64 bits
        const int lowestBit = 65 - BitLength(odd * kPiUnits);
        for (const bool negative : {false, true}) {
            const double diameter = OnGrid(negative, units, kUlpExponent);
            const int productBinade = std::ilogb(std::fabs(diameter) * 3.14159);
            for (const int drop :
                 {lowestBit - 10, lowestBit - 9, lowestBit, lowestBit + 1, lowestBit + 2}) {
                if (drop < 1) {
                    continue;
                }
                for (const bool low : {false, true}) {
                    // from the bottom of the binade up, or from its top down
                    const double sum =
                        low ? std::ldexp(1.0, productBinade + drop)
                            : std::nextafter(std::ldexp(1.0, productBinade + drop + 1), 0.0);
                    walked += CheckCase<X>({"exact product",
                                            {diameter, sum, 0},
                                            std::ldexp(1.0, kUlpExponent - 3),
                                            -kMax,
                                            24});
                    if (testing::Test::HasFailure()) {
                        return;
                    }
                }
            }
        }
    }
    EXPECT_GT(walked, 100'000u);
}

TYPED_TEST(RollLoop, ExactProductTies) {
    CheckExactProductTies<TypeParam>();
}

// Diameters whose product D·π, rounded to 64 bits, ends in the bits 1000 0000 0001 followed
// by d − 1 zeros: with the sum in the binade d above the product, the sum's rounding to 64
// bits meets an exact tie, and what it gives lies on a tie of the rounding to a double.
// Stuck diameters, sums passing through that binade upwards and downwards.
template <class X>
void CheckSumRoundingTies() {
    constexpr std::uint64_t kPiUnits = 0x1921F9F01B866E;  // 3.14159 in 53 bits
    constexpr int kUlpExponent = 7 - 52;                  // diameters in [128, 256)
    // the inverse of π's odd part modulo 2^64, by Newton's iteration
    const std::uint64_t oddPi = kPiUnits >> 1;
    std::uint64_t inverse = oddPi;
    for (int i = 0; i < 6; ++i) {
        inverse *= 2 - oddPi * inverse;
    }
    int constructed = 0;
    std::uint64_t walked = 0;
    for (const int length : {105, 106}) {  // the bits of n·π
        const int place = length - 64;     // the bits the rounding to 64 bits drops
        for (int drop = 1; drop <= 8; ++drop) {
            const int modulusBits = place + drop + 10;
            const std::uint64_t mask = (std::uint64_t{1} << modulusBits) - 1;
            const std::uint64_t pattern = std::uint64_t{0x801} << (drop - 1);
            int found = 0;
            for (std::uint64_t below = 1; below < 4000 && found < 3; ++below) {
                // n·π ≡ pattern × 2^place + 2 × below (mod 2^(place + drop + 11)), rounding down
                const std::uint64_t units = (((pattern << (place - 1)) + below) * inverse & mask) |
                                            (std::uint64_t{1} << 52);
                const internal::UWide product = internal::UWide{units} * kPiUnits;
                if (units >> 53 != 0 || internal::BitLength(product) != length) {
                    continue;
                }
                const auto top = static_cast<std::uint64_t>(product >> place);
                if ((top & ((std::uint64_t{1} << (drop + 11)) - 1)) != pattern) {
                    continue;
                }
                ++found;
                ++constructed;
                const int sumBinade = length - 1 + kUlpExponent - 51 + drop;
                for (const bool negative : {false, true}) {
                    const double diameter = OnGrid(negative, units, kUlpExponent);
                    const double product2 = std::fabs(diameter) * 3.14159;
                    for (int start = 0; start < 8; ++start) {
                        const double inside = std::ldexp(1.0 + start / 8.0, sumBinade);
                        for (const bool sumNegative : {false, true}) {
                            const bool up = sumNegative == negative;
                            const double from = up ? inside - 2 * product2 : inside + 2 * product2;
                            // a few units off, so that the sum comes to the tie with either
                            // parity
                            for (const int nudge : {0, 1, 3}) {
                                double sum = from;
                                for (int i = 0; i < nudge; ++i) {
                                    sum = std::nextafter(sum, kInfinity);
                                }
                                sum = sumNegative ? -sum : sum;
                                walked += CheckCase<X>({"a tie of the sum's rounding",
                                                        {diameter, sum, 0},
                                                        std::ldexp(1.0, kUlpExponent - 3),
                                                        -kMax,
                                                        (std::uint64_t{4} << drop) + 8});
                                if (testing::Test::HasFailure()) {
                                    return;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(constructed, 20);
    EXPECT_GT(walked, 10'000u);
}

TYPED_TEST(RollLoop, SumRoundingTies) {
    CheckSumRoundingTies<TypeParam>();
}

// Whole rolls from the outer diameter, in every corner of the double range: subnormals,
// negative cores and diameters through zero, thicknesses near the point where the diameter
// sticks, diameters and sums that overflow. The loop walked to its end, or for a run too
// long to walk, to the limit.
LoopCase RandomRoll(TestRandom& random) {
    const int binade = random.Chance(60) ? random.Between(-30, 30) : random.Between(-1074, 1022);
    double outer = std::ldexp(1.0 + random.Unit(), binade);
    if (random.Chance(25)) {
        outer = -outer;
    }
    double inner;
    const int shape = random.Between(0, 3);
    if (shape == 0) {
        inner = outer - std::fabs(outer) * random.Unit() * 4;
    } else if (shape == 1) {
        inner = -std::fabs(outer) * random.Unit() * (random.Chance(50) ? 1 : 1e6);
    } else if (shape == 2) {
        inner = random.Chance(50) ? 0.0 : -outer;
    } else {
        inner = -kMax * random.Unit();
    }
    if (inner > outer) {
        std::swap(inner, outer);
    }
    double span = outer - inner;
    if (!std::isfinite(span) || span == 0) {
        span = std::fabs(outer) + 1e-300;
    }
    double thickness;
    if (random.Chance(30)) {
        // around the spacing of doubles at the outer diameter
        thickness = UlpAt(outer) * std::ldexp(1.0 + random.Unit(), random.Between(-4, 3));
    } else {
        const double passes = std::ldexp(1.0, random.Between(0, 15)) * (1 + random.Unit());
        thickness = span / (2 * passes);
    }
    if (!(thickness > 0) || std::isinf(thickness)) {
        thickness = kDenormMin;
    }
    if (random.Chance(5)) {
        thickness = kDenormMin * random.Between(1, 5000);
    }
    return {"random roll", {outer, 0, 0}, thickness, inner, 100'000};
}

template <class X>
void CheckRandomRolls(std::uint64_t seed, int count) {
    TestRandom random(seed);
    int ended[4] = {};
    for (int i = 0; i < count; ++i) {
        const LoopCase c = RandomRoll(random);
        // rolls as the calculation takes them: 2 × thickness + inner does not exceed outer
        if (X(c.thickness) * X(2.0) + X(c.inner) > X(c.start.diameter)) {
            continue;
        }
        CheckCase<X>(c);
        if (testing::Test::HasFailure()) {
            return;
        }
        ++ended[static_cast<int>(RunLoop<X>(c.start, c.thickness, c.inner, c.passes).end)];
        // and to its end, however far
        const LoopOutcome whole = RunLoop<X>(c.start, c.thickness, c.inner);
        EXPECT_LE(whole.work.steps, kMostSteps) << Describe(c);
        test::ExpectWorkWithinBound<X>(c.start, c.thickness, c.inner, kAll, whole);
    }
    // every way a loop can end was met
    EXPECT_GT(ended[static_cast<int>(LoopEnd::Left)], count / 4);
    EXPECT_GT(ended[static_cast<int>(LoopEnd::Overflow)], 0);
    EXPECT_GT(ended[static_cast<int>(LoopEnd::Unfinished)], count / 20);
}

TYPED_TEST(RollLoop, RandomRolls) {
    CheckRandomRolls<TypeParam>(test::ByType<TypeParam>(1, 2),
                                Sweep(test::ByType<TypeParam>(1000, 8000)));
}

// Loops whose diameter sticks with the sum close to where it settles, so that the literal
// walk reaches the end: sums a few hundred units from their last value, of either sign.
template <class X>
void CheckSettlingSums(std::uint64_t seed, int count) {
    TestRandom random(seed);
    int settled = 0;
    for (int i = 0; i < count; ++i) {
        const int binade = random.Between(-1000, 1000);
        double diameter = std::ldexp(1.0 + random.Unit(), binade);
        if (random.Chance(50)) {
            diameter = -diameter;
        }
        const double product = std::fabs(diameter) * 3.14159;
        // where a sum of this product settles, about: half a unit of it exceeds the product
        const int settles = std::min(1023, std::ilogb(product) + 53 + random.Between(-1, 1));
        double sum = std::ldexp(1.0 + random.Unit(), settles);
        if (std::isinf(sum)) {
            sum = kMax;
        }
        const double towards = std::signbit(diameter) ? -sum : sum;
        const LoopCase c{"a sum that settles",
                         {diameter, random.Chance(80) ? towards : -towards, 0},
                         UlpAt(diameter) / 8,
                         -kMax,
                         5000};
        CheckCase<X>(c);
        if (testing::Test::HasFailure()) {
            return;
        }
        settled += RunLoop<X>(c.start, c.thickness, c.inner, c.passes).end == LoopEnd::NeverEnds;
    }
    EXPECT_GT(settled, count / 4);
}

// A sum that the ties of the store hold still. The products cross (k + 1/2) u, u the sum's
// unit, and within the sum's 64-bit grid of it every pass is a tie: for k = 0, with an even
// sum, a tie between adding nothing and adding one unit, so the sum stands still for the
// whole window, and beyond it moves no more; for k from 1, between adding k and k + 1. The
// window opens `distance` units before the end of the sum's binade that its passes head
// for: below the top for a positive diameter, whose products fall, and above the bottom
// for a negative one, whose products grow in size and take the positive sum lower. The
// diameter, in [1, 2), moves `stepUnits` of its units a pass, which makes the window some
// 2^56 / stepUnits passes long; u / 2 is a power of two, so the products' bit length changes
// in the middle of it.
LoopCase StalledSum(int k, std::uint64_t distance, bool falling, std::uint64_t stepUnits) {
    constexpr int kUnitExponent[] = {3, 2, 1, 0};  // u with (k + 1/2) u in [π, 2π)
    const double unit = std::ldexp(1.0, kUnitExponent[k]);
    const double tie = (k + 0.5) * unit;
    const double window = unit / 2048 / 3.14159;  // the sum's 64-bit grid, over π
    const double step = std::ldexp(static_cast<double>(stepUnits), -52);
    constexpr double kBefore = 300;  // passes before the window opens
    LoopCase c;
    c.name = "a sum stalled at " + std::to_string(2 * k + 1) + " u / 2, " +
             std::to_string(distance) + " units from its binade's end, " +
             (falling ? "falling" : "growing") + ", the diameter " + std::to_string(stepUnits) +
             " units a pass";
    const double diameter = tie / 3.14159 + (falling ? -1 : 1) * (window / 2 + kBefore * step);
    c.start.diameter = falling ? -diameter : diameter;
    c.thickness = step / 2;
    c.inner = falling ? -kMax : 1;
    // Before the window, k + 1 units a pass growing, k falling.
    const double before = kBefore * static_cast<double>(falling ? k : k + 1);
    const double units = falling ? 0x1p52 + static_cast<double>(distance) + before
                                 : 0x1p53 - static_cast<double>(distance) - before;
    c.start.lengthSum = std::max(units, 0x1p52) * unit;
    c.passes = static_cast<std::uint64_t>(2 * window / step + 3 * kBefore);
    return c;
}

template <class X>
void CheckStalledSums(const std::vector<std::uint64_t>& distances) {
    for (int k = 0; k < 4; ++k) {
        for (const bool falling : {false, true}) {
            for (const std::uint64_t distance : distances) {
                CheckCase<X>(StalledSum(k, distance, falling, (std::uint64_t{1} << 27) + 1));
                if (testing::Test::HasFailure()) {
                    return;
                }
            }
        }
    }
}

TYPED_TEST(RollLoop, StalledSums) {
    // Every distance from the binade's end up to past the longest walk in integers (2048
    // passes), where the runs first walk and then take the induction, and others beyond.
    std::vector<std::uint64_t> distances = {0,    1,    2,    3,    4,    5,     7,     8,
                                            15,   16,   100,  511,  512,  1023,  1024,  1025,
                                            2047, 2048, 2049, 2050, 4096, 10000, 100000};
    if (std::is_same_v<TypeParam, SoftExtended>) {
        distances = {0, 1, 7, 1024, 2048, 2049, 100000};
    }
    CheckStalledSums<TypeParam>(distances);
}

TYPED_TEST(RollLoop, SettlingSums) {
    CheckSettlingSums<TypeParam>(test::ByType<TypeParam>(41, 42),
                                 Sweep(test::ByType<TypeParam>(300, 3000)));
}

// 3.14159 in 53 bits, and the least units of a diameter whose product with it has 106 bits.
constexpr std::uint64_t kPiSignificand = 0x1921F9F01B866E;
constexpr auto kLeastOf106Bits =
    static_cast<std::uint64_t>((internal::Bit(105) + kPiSignificand - 1) / kPiSignificand);

// Units D in [low, low + span) whose products D·π, in units of 2^-51 x the diameter's unit
// (D x kPiSignificand), leave a residue in [from, from + width) modulo 2^bits, both ends
// even: the first `count` found. kPiSignificand is twice an odd number, whose inverse modulo
// 2^(bits - 1) gives the one D below 2^(bits - 1) for each half residue.
std::vector<std::uint64_t> UnitsWithProductResidue(internal::UWide from, internal::UWide width,
                                                   int bits, std::uint64_t low, std::uint64_t span,
                                                   int count) {
    using internal::UWide;
    const UWide mask = internal::Bit(bits - 1) - 1;
    const UWide odd = kPiSignificand / 2;
    UWide inverse = odd;  // right in its last 3 bits; Newton's iteration doubles them
    for (int i = 0; i < 6; ++i) {
        inverse = (inverse * (2 - odd * inverse)) & mask;
    }
    std::vector<std::uint64_t> units;
    for (UWide half = from / 2; half < (from + width) / 2 && static_cast<int>(units.size()) < count;
         ++half) {
        const auto candidate = static_cast<std::uint64_t>((half * inverse) & mask);
        if (candidate >= low && candidate - low < span) {
            units.push_back(candidate);
        }
    }
    return units;
}

// Negative diameters in [128, 256) whose products gain a bit between the first pass and the
// second (D·π reaches 2^105 of its units, 2^-96), under a sum of their sign in [2048, 4096).
// From the second pass on the products round to 64 bits on 2^42, no longer on 2^41. The
// second pass's product N is chosen so that there, rounded on 2^42, then on the sum's 64-bit
// grid 2^44, it lands on a tie of the store's rounding to 2^55 (N mod 2^55 within 2^40 above
// 2^54 - 2^43 - 2^41), which the sum's parity decides; rounded on 2^41 it would fall short
// of the tie. Both parities of the sum, for a few such products, three passes in one call,
// all in the sum's binade (whose end, with a coarser unit, could hide a unit's difference).
template <class X>
void CheckProductsThatGainABit() {
    using internal::Bit;
    constexpr int kUlpExponent = 7 - 52;
    constexpr std::uint64_t kStep = std::uint64_t{1} << 40;  // units of the diameter a pass
    const std::vector<std::uint64_t> seconds = UnitsWithProductResidue(
        Bit(54) - Bit(43) - Bit(41), Bit(40), 55, kLeastOf106Bits, kStep, 4);
    ASSERT_EQ(seconds.size(), 4u);
    for (const std::uint64_t second : seconds) {
        for (const std::uint64_t parity : {0, 1}) {
            CheckCase<X>({"products that gain a bit, a tie of the store after, sum parity " +
                              std::to_string(parity),
                          {OnGrid(true, second - 2 * kStep, kUlpExponent),
                           OnGrid(true, (std::uint64_t{1} << 52) + 12344 + parity, 11 - 52), 0},
                          std::ldexp(static_cast<double>(kStep), kUlpExponent - 1),
                          -kMax,
                          3});
        }
    }
}

TYPED_TEST(RollLoop, ProductsThatGainABit) {
    CheckProductsThatGainABit<TypeParam>();
}

// A diameter in [128, 256) and a sum in [2048, 4096) of its sign, close enough to the
// binade's end that the first pass crosses into [4096, 8192). Its product N, of 106 bits, is
// chosen so that rounded to 64 bits (on 2^42) it lands on a tie of the new binade's 64-bit
// grid 2^45, and that, rounded to even, on a tie of the store's rounding to 2^56, which the
// sum's parity decides: N mod 2^56 just below k x 2^45 + 2^44, k = 1023 for an even sum and
// 2047 for an odd one. Rounded on 2^45 at once, N would fall short of both ties.
template <class X>
void CheckCrossingsOnDoubleTies() {
    using internal::Bit;
    constexpr int kUlpExponent = 7 - 52;
    constexpr std::uint64_t kStep = std::uint64_t{1} << 20;
    for (const std::uint64_t parity : {0, 1}) {
        const internal::UWide tie = (parity == 0 ? 1023 : 2047) * Bit(45) + Bit(44);
        const std::vector<std::uint64_t> firsts =
            UnitsWithProductResidue(tie - Bit(41) + 2, Bit(41) - 2, 56, kLeastOf106Bits,
                                    (std::uint64_t{1} << 53) - kStep - kLeastOf106Bits, 4);
        ASSERT_EQ(firsts.size(), 4u);
        for (const std::uint64_t first : firsts) {
            CheckCase<X>(
                {"a crossing on two ties, sum parity " + std::to_string(parity),
                 {OnGrid(false, first + kStep, kUlpExponent),
                  OnGrid(false, (std::uint64_t{1} << 53) - (std::uint64_t{1} << 48) - 2 + parity,
                         11 - 52),
                  0},
                 std::ldexp(static_cast<double>(kStep), kUlpExponent - 1),
                 -kMax,
                 3});
        }
    }
}

TYPED_TEST(RollLoop, CrossingsOnDoubleTies) {
    CheckCrossingsOnDoubleTies<TypeParam>();
}

TEST(RollLoop, TheDefaultRoll) {
    const LoopOutcome outcome = RunLoop<SoftExtended>({200, 0, 0}, 0.12, 20);
    EXPECT_STREQ(EndName(outcome.end), EndName(LoopEnd::Left));
    EXPECT_EQ(outcome.passes, 750u);
    EXPECT_EQ(outcome.state.turnCount, 749);
    EXPECT_EQ(outcome.state.lengthSum, 258835.60009999643);
    EXPECT_EQ(outcome.stuckAfter, kAll);
}

// No pass asked for: nothing is walked, not even the pass that would show a diameter stuck
// (from a sum far from its binade's edge, where no pass is walked as written by choice).
TEST(RollLoop, NoPassAskedFor) {
    const LoopState start{200, 1e6, 0};
    for (const double thickness : {0.12, 1e-15}) {
        SCOPED_TRACE(thickness);
        const LoopOutcome outcome = RunLoop<SoftExtended>(start, thickness, 20, 0);
        const literal::LoopWalk walked = literal::WalkLoop<SoftExtended>(
            {start.diameter, start.lengthSum, start.turnCount}, thickness, 20, 0);
        EXPECT_STREQ(EndName(outcome.end), EndName(EndOf(walked.end)));
        EXPECT_EQ(outcome.passes, walked.passes);
        EXPECT_EQ(outcome.stuckAfter, walked.stuckAfter);
        EXPECT_EQ(outcome.state, start);
    }
}

}  // namespace
}  // namespace tuvek
