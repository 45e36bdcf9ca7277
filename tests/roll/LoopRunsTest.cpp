// The runs of the loop against its passes written literally and against exact integer
// arithmetic: the diameters that keep the loop, the runs of equal steps of the diameter and
// where they end, the passes whose products keep one bit length, and the sum's grids for
// one pass, in both extended types.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "ExtendedTypes.h"
#include "LiteralLoop.h"
#include "TestRandom.h"
#include "extended/SoftExtended.h"
#include "extended/WideInteger.h"
#include "loop/LoopRuns.h"
#include "loop/RegionSum.h"
#include "loop/RollLoop.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

template <class X>
class LoopRuns : public testing::Test {};
TYPED_TEST_SUITE(LoopRuns, test::ExtendedTypes, test::ExtendedTypeNames);

using internal::SWide;
using internal::UWide;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr std::uint64_t kLow = std::uint64_t{1} << 52;
constexpr std::uint64_t kEnd = std::uint64_t{1} << 53;
// The significand of 3.14159 as an integer, from its bits.
constexpr std::uint64_t kPiSignificand = (std::bit_cast<std::uint64_t>(kPi) & (kLow - 1)) | kLow;

std::string Text(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g [%a]", value, value);
    return buffer;
}

// ±units × 2^exponent, exactly (units below 2^53, on a grid of at least 2^-1074).
double Exactly(bool negative, std::uint64_t units, int exponent) {
    const double magnitude = std::ldexp(static_cast<double>(units), exponent);
    return negative ? -magnitude : magnitude;
}

TEST(LoopRuns, DoublesOnTheirGrids) {
    const internal::Grid three = internal::GridOf(-3.0);
    EXPECT_TRUE(three.negative);
    EXPECT_EQ(three.ulpExponent, -51);
    EXPECT_EQ(three.units, 3 * (kLow >> 1));
    const internal::Grid tiny = internal::GridOf(5e-324 * 7);
    EXPECT_EQ(tiny.ulpExponent, -1074);
    EXPECT_EQ(tiny.units, 7u);
    TestRandom random(61);
    for (int i = 0; i < 20000; ++i) {
        const auto bits = (random.Next() & ~(std::uint64_t{0x7FF} << 52)) |
                          (static_cast<std::uint64_t>(random.Between(0, 2046)) << 52);
        const double value = std::bit_cast<double>(bits);
        const internal::Grid grid = internal::GridOf(value);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(
                      internal::Compose(grid.negative, grid.units, grid.ulpExponent)),
                  bits);
        if (grid.units != 0) {
            ASSERT_EQ(Exactly(grid.negative, grid.units, grid.ulpExponent), value);
        }
    }
    // 2^53 units are the first double of the binade above
    EXPECT_EQ(internal::Compose(false, kEnd, -52), 2.0);
    EXPECT_EQ(internal::Compose(true, kEnd, 970), -0x1p1023);
}

// n keeps the loop exactly when it is on the right side of the bound; in particular where
// the inner diameter lies between two points of the grid.
TEST(LoopRuns, TheInnerBoundCountsTheDiametersThatStay) {
    TestRandom random(62);
    int between = 0;
    for (int i = 0; i < 200000; ++i) {
        const bool negative = random.Chance(50);
        const int ulpExponent = random.Chance(10) ? -1074 : random.Between(-1074, 971);
        // inners of every sign and size around the grid's range, some on it
        double inner;
        const int shape = random.Between(0, 9);
        if (shape == 0) {
            inner = random.Chance(50) ? 0.0 : -0.0;
        } else if (shape == 1) {
            inner = random.Chance(50) ? kMax : -kMax;
        } else {
            const int binade = ulpExponent + random.Between(-5, 64);
            inner = std::ldexp(1.0 + random.Unit(), std::min(binade, 1023));
            if (shape == 2) {
                inner = std::ldexp(std::floor(std::ldexp(inner, -ulpExponent)), ulpExponent);
            }
            if (random.Chance(50)) {
                inner = -inner;
            }
        }
        const std::uint64_t bound = internal::InnerBound(inner, negative, ulpExponent);
        const auto keeps = [&](std::uint64_t n) {
            return Exactly(negative, n, ulpExponent) >= inner;
        };
        const std::uint64_t lowest = negative ? 1 : 0;
        for (std::uint64_t n : {bound - 1, bound, bound + 1, lowest, kEnd - 1}) {
            if (n < lowest || n >= kEnd) {
                continue;
            }
            const bool stays = negative ? n <= bound : n >= bound;
            ASSERT_EQ(keeps(n), stays) << "inner " << Text(inner) << ", n " << n << " x 2^"
                                       << ulpExponent << ", bound " << bound;
        }
        between += std::ldexp(std::fabs(inner), -ulpExponent) !=
                               std::floor(std::ldexp(std::fabs(inner), -ulpExponent)) &&
                           bound > 1 && bound < kEnd
                       ? 1
                       : 0;
    }
    EXPECT_GT(between, 10000);
}

// Whether the exact difference of a pass from ±units × 2^e with T = tu × 2^te stays where
// the run needs it: inside the binade, or, on the grid 2^-1074, on its side of zero and
// below 2^53 units. With T/2^e between the whole numbers below and above it:
// units - T/2^e >= 2^52 exactly when units - 2^52 is at least the one above, and
// units + T/2^e < 2^53 exactly when 2^53 - units exceeds the one below.
bool StaysInside(bool negative, std::uint64_t units, int e, const internal::Twice& twice) {
    const int shift = twice.exponent - e;
    UWide below = 0;
    bool whole = true;
    if (shift >= 0) {
        below = UWide{twice.units} << shift;
    } else if (shift > -64) {
        below = twice.units >> -shift;
        whole = (twice.units & ((std::uint64_t{1} << -shift) - 1)) == 0;
    } else {
        whole = false;
    }
    const UWide above = whole ? below : below + 1;
    if (e == -1074) {
        // every difference exact, T a whole number of units
        return !negative ? units > below : units + below < kEnd;
    }
    return !negative ? units - kLow >= above : kEnd - units > below;
}

// One pass of the loop from `diameter` meets every condition of a run's pass with `step`.
template <class X>
bool PassOfTheRun(double diameter, double thickness, double inner, const internal::DiameterRun& run,
                  std::uint64_t from, std::string& why) {
    const internal::Twice twice = internal::TwiceOf(thickness);
    const double after = literal::DiameterAfter(diameter, X(thickness) * X(2.0));
    if (!StaysInside(run.negative, from, run.ulpExponent, twice)) {
        why = "its exact difference leaves";
        return false;
    }
    if (std::isinf(after)) {
        why = "its store overflows";
        return false;
    }
    if (after < inner) {
        why = "it leaves the loop";
        return false;
    }
    const std::uint64_t units = run.negative ? from + run.step : from - run.step;
    if (after != internal::Compose(run.negative, units, run.ulpExponent)) {
        why = "it takes another step: " + Text(after);
        return false;
    }
    return true;
}

struct DiameterCase {
    double diameter;
    double thickness;
    double inner;
};

DiameterCase AnyDiameterCase(TestRandom& random) {
    const int shape = random.Between(0, 12);
    if (shape == 12) {
        // where the runs end: the last diameter from which a pass stays inside the binade,
        // 2^52 + ceil(T / 2^e) units for one that falls, 2^53 - 1 - floor(T / 2^e) for one
        // that grows, and the units beside it
        const bool negative = random.Chance(50);
        const int ulpExponent = random.Between(-1000, 971);
        const double twice = std::ldexp(1.0 + random.Unit(), ulpExponent + random.Between(-3, 20));
        const double inUnits = std::ldexp(twice, -ulpExponent);
        const std::uint64_t end = negative
                                      ? kEnd - 1 - static_cast<std::uint64_t>(std::floor(inUnits))
                                      : kLow + static_cast<std::uint64_t>(std::ceil(inUnits));
        const auto units =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(end) + random.Between(-1, 1));
        return {Exactly(negative, units, ulpExponent), twice / 2, -kMax};
    }
    if (shape == 11) {
        // below zero in the top binade, a few steps of a unit or a few from the largest
        // double, where the last pass's exact difference stays in the binade but its store
        // would not
        const std::uint64_t units = kEnd - 1 - static_cast<std::uint64_t>(random.Between(0, 40));
        const double twice = std::ldexp(random.Between(1, 16) + random.Unit(), 971 - 1);
        return {Exactly(true, units, 971), twice / 2, -kMax};
    }
    const bool negative = random.Chance(40);
    int ulpExponent;
    std::uint64_t units;
    if (shape == 0) {
        ulpExponent = -1074;  // the subnormals and the lowest binades, on one grid
        units = random.Next() >> random.Between(11, 60);
        units = std::max<std::uint64_t>(units, 1);
    } else {
        ulpExponent = shape == 1 ? 971 : random.Between(-1073, 971);
        units = kLow | (random.Next() >> 12);
        const int end = random.Between(0, 5);
        if (end == 1) {
            units = kLow + static_cast<std::uint64_t>(random.Between(0, 300));
        } else if (end == 2) {
            units = kEnd - 1 - static_cast<std::uint64_t>(random.Between(0, 300));
        }
    }
    const double diameter = Exactly(negative, units, ulpExponent);
    // twice the thickness from 2^-40 of the unit to past the binade, ties of both roundings
    // among them
    const int size = random.Between(-40, 54);
    double twice = std::ldexp(1.0 + random.Unit(), ulpExponent + size);
    const int tie = random.Between(0, 5);
    if (tie == 0 && size >= 0 && size < 50) {
        // a half-integer number of units: a tie of the store
        twice = std::ldexp(std::floor(std::ldexp(twice, -ulpExponent)) + 0.5, ulpExponent);
    } else if (tie == 1 && size >= 0 && size < 40) {
        // a hair off the half: a tie of the rounding to 64 bits, or just beside it
        const double half = std::floor(std::ldexp(twice, -ulpExponent)) + 0.5;
        twice = std::ldexp(half + std::ldexp(random.Between(-2, 2), -12), ulpExponent);
    }
    const double thickness = std::clamp(twice / 2, 5e-324, kMax);
    double inner = -kMax;
    const int core = random.Between(0, 3);
    if (core == 1) {
        // a few steps below: the core ends the run
        inner = diameter - twice * random.Between(0, 40) - twice * random.Unit();
    } else if (core == 2) {
        inner = diameter - twice * std::ldexp(random.Unit(), random.Between(0, 60));
    }
    if (!std::isfinite(inner)) {
        inner = -kMax;
    }
    return {diameter, thickness, inner};
}

// Every run that FindDiameterRun gives is one that the passes walk, its first passes and its
// last, and the pass after it breaks one of its conditions; a diameter without a run either
// has a first pass that breaks one, or odd units at a tie.
template <class X>
void CheckDiameterRuns(std::uint64_t seed, int count) {
    TestRandom random(seed);
    int runs = 0;
    int stuck = 0;
    int ties = 0;
    for (int i = 0; i < count; ++i) {
        const DiameterCase c = AnyDiameterCase(random);
        SCOPED_TRACE("diameter " + Text(c.diameter) + ", thickness " + Text(c.thickness) +
                     ", inner " + Text(c.inner));
        const internal::Twice twice = internal::TwiceOf(c.thickness);
        const internal::Grid grid = internal::GridOf(c.diameter);
        internal::DiameterRun run;
        const bool found = internal::FindDiameterRun(c.diameter, twice, c.inner, run);
        std::string why;
        if (!found) {
            if (c.diameter < c.inner || c.diameter == 0) {
                continue;
            }
            if (PassOfTheRun<X>(c.diameter, c.thickness, c.inner,
                                {grid.negative, grid.ulpExponent, grid.units, 0, 0}, grid.units,
                                why)) {
                // the diameter does not move: a step of 0 would have been found
                ADD_FAILURE() << "no run, but the first pass leaves it as it is";
                return;
            }
            if (why.rfind("it takes another step", 0) == 0) {
                // a pass inside: only odd units at a tie go without a run
                ASSERT_EQ(grid.units & 1, 1u) << "a pass inside the run, but no run";
                ++ties;
            }
            continue;
        }
        ASSERT_EQ(run.negative, grid.negative);
        ASSERT_EQ(run.ulpExponent, grid.ulpExponent);
        ASSERT_EQ(run.units, grid.units);
        if (run.step == 0) {
            // stuck: the pass leaves the diameter as it is
            ASSERT_TRUE(PassOfTheRun<X>(c.diameter, c.thickness, -kMax, run, run.units, why))
                << why;
            ++stuck;
            continue;
        }
        ASSERT_GE(run.passes, 1u);
        const auto unitsAfter = [&](std::uint64_t passes) {
            return run.negative ? run.units + passes * run.step : run.units - passes * run.step;
        };
        for (std::uint64_t j = 0; j < std::min<std::uint64_t>(run.passes, 4); ++j) {
            const std::uint64_t from = unitsAfter(j);
            ASSERT_TRUE(PassOfTheRun<X>(internal::Compose(run.negative, from, run.ulpExponent),
                                        c.thickness, c.inner, run, from, why))
                << "pass " << j << " of " << run.passes << ": " << why;
        }
        const std::uint64_t last = unitsAfter(run.passes - 1);
        ASSERT_TRUE(PassOfTheRun<X>(internal::Compose(run.negative, last, run.ulpExponent),
                                    c.thickness, c.inner, run, last, why))
            << "the last pass of " << run.passes << ": " << why;
        const std::uint64_t beyond = unitsAfter(run.passes);
        if (beyond > 0 && beyond < kEnd) {
            ASSERT_FALSE(PassOfTheRun<X>(internal::Compose(run.negative, beyond, run.ulpExponent),
                                         c.thickness, c.inner, run, beyond, why))
                << "the pass after " << run.passes << " passes still belongs to the run";
        }
        ++runs;
    }
    EXPECT_GT(runs, count / 4);
    EXPECT_GT(stuck, count / 50);
    EXPECT_GT(ties, 0);
}

TYPED_TEST(LoopRuns, DiameterRuns) {
    CheckDiameterRuns<TypeParam>(test::ByType<TypeParam>(63, 64),
                                 test::ByType<TypeParam>(20000, 100000));
}

int ProductBits(std::uint64_t units) {
    return internal::BitLength(UWide{units} * kPiSignificand);
}

// The passes whose products keep the first one's bit length, and not one more: runs that
// end a few steps short of a power of two of the product, falling and growing.
TEST(LoopRuns, ProductPassesKeepTheBitLength) {
    TestRandom random(65);
    int ended = 0;
    for (int i = 0; i < 100000; ++i) {
        internal::DiameterRun run;
        run.negative = random.Chance(50);
        run.ulpExponent = random.Between(-1074, 971);
        run.step = static_cast<std::uint64_t>(random.Between(1, 1000)) << random.Between(0, 40);
        run.passes = internal::kUnbounded;
        // near where the product changes bit length, from 105 bits to 106, once in every
        // binade of the diameter
        const double boundary = 0x1p105 / static_cast<double>(kPiSignificand);
        const auto near = static_cast<std::uint64_t>(boundary);
        const auto offset = static_cast<std::int64_t>(random.Between(-50, 50)) *
                            static_cast<std::int64_t>(run.step);
        run.units = static_cast<std::uint64_t>(static_cast<std::int64_t>(near) + offset);
        if (run.units < kLow || run.units >= kEnd) {
            continue;
        }
        const std::uint64_t first = run.negative ? run.units + run.step : run.units - run.step;
        if (first < kLow || first >= kEnd) {
            continue;
        }
        const internal::ProductGrid product = internal::ProductOf(first, run.ulpExponent);
        ASSERT_EQ(product.bits, ProductBits(first));
        ASSERT_EQ(product.drop, std::max(0, product.bits - 64));
        const std::uint64_t passes = internal::ProductPasses(run, product);
        const auto after = [&](std::uint64_t j) {
            return run.negative ? run.units + j * run.step : run.units - j * run.step;
        };
        ASSERT_GE(passes, 1u);
        ASSERT_EQ(ProductBits(after(passes)), product.bits) << "units " << run.units;
        const std::uint64_t beyond = after(passes + 1);
        if (beyond >= kLow && beyond < kEnd) {
            ASSERT_NE(ProductBits(beyond), product.bits) << "units " << run.units;
            ++ended;
        }
    }
    EXPECT_GT(ended, 30000);
}

// One pass on the grids that SumRunOf gives, by the floor formula and the store's tie
// rule, is the loop's pass, wherever its exact sum stays inside the binade; sums at a power
// of two whose products take them lower among them.
template <class X>
void CheckSumGrids(std::uint64_t seed, int count) {
    TestRandom random(seed);
    int checked = 0;
    int fromTop = 0;
    for (int i = 0; i < count; ++i) {
        const bool diameterNegative = random.Chance(50);
        // now and then the smallest diameters, on the grid 2^-1074
        const bool tiny = random.Chance(10);
        const int ulpExponent = tiny ? -1074 : random.Between(-1074, 971);
        const std::uint64_t units =
            ulpExponent == -1074
                ? std::max<std::uint64_t>(random.Next() >> random.Between(12, 60), 1)
                : kLow | (random.Next() >> 12);
        const double diameter = Exactly(diameterNegative, units, ulpExponent);
        // a sum from ten binades below the product to far above it, sometimes at a power of
        // two (for the smallest diameters also the smallest normal double, which shares its
        // grid with the subnormals below it)
        const double product = std::fabs(diameter) * 3.14159;
        if (!std::isfinite(product) || product == 0) {
            continue;
        }
        const int binade = tiny && random.Chance(50)
                               ? -1022 + random.Between(0, 2)
                               : std::ilogb(product) + random.Between(-12, 60);
        if (binade > 1023 || binade < -1074) {
            continue;
        }
        double sum = std::ldexp(1.0 + random.Unit(), binade);
        if (random.Chance(30)) {
            sum = std::ldexp(1.0, binade);
        }
        if (sum == 0 || std::isinf(sum)) {
            continue;
        }
        if (random.Chance(50)) {
            sum = -sum;
        }
        const internal::ProductGrid grid = internal::ProductOf(units, ulpExponent);
        internal::SumRun run;
        bool sumNegative = false;
        int sumUlpExponent = 0;
        const bool found = internal::SumRunOf(sum, units, diameterNegative, grid, 0, run,
                                              sumNegative, sumUlpExponent);
        // none where the product's grid, 63 bits below it, comes within two bits of the
        // sum's unit, 52 below the sum: ten binades below and more
        // (a power of two that the product takes lower lies in the binade below)
        const bool lower = std::signbit(sum) != diameterNegative &&
                           std::ldexp(1.0, binade) == std::fabs(sum) && binade > -1022;
        if (std::fpclassify(sum) == FP_NORMAL) {
            ASSERT_EQ(found, std::ilogb(sum) - (lower ? 1 : 0) >= std::ilogb(product) - 9)
                << "diameter " << Text(diameter) << ", sum " << Text(sum);
        }
        if (!found) {
            continue;
        }
        ASSERT_EQ(sumNegative, std::signbit(sum));
        ASSERT_EQ(internal::Compose(sumNegative, run.units, sumUlpExponent), sum);
        // the exact sum inside the binade: units + product / 2^store
        const SWide whole = run.product >> run.roundings.store;
        const bool inside = run.product >= 0
                                ? whole < (SWide{2} << run.binade) - static_cast<SWide>(run.units)
                                : whole >= (SWide{1} << run.binade) - static_cast<SWide>(run.units);
        if (!inside) {
            continue;
        }
        const internal::Increment increment =
            internal::IncrementByFormula(run.product, run.roundings);
        const SWide next = static_cast<SWide>(run.units) + increment.units;
        const SWide stored = increment.tie && (next & 1) != 0 ? next - 1 : next;
        ASSERT_GE(stored, 1);
        ASSERT_LE(stored, static_cast<SWide>(kEnd));
        const double want = literal::LengthAfter(diameter, sum, X(3.14159));
        ASSERT_EQ(
            internal::Compose(sumNegative, static_cast<std::uint64_t>(stored), sumUlpExponent),
            want)
            << "diameter " << Text(diameter) << ", sum " << Text(sum);
        ++checked;
        fromTop += run.units == kEnd ? 1 : 0;
    }
    EXPECT_GT(checked, count / 2);
    EXPECT_GT(fromTop, count / 100);
}

TYPED_TEST(LoopRuns, SumGrids) {
    CheckSumGrids<TypeParam>(test::ByType<TypeParam>(66, 67),
                             test::ByType<TypeParam>(30000, 100000));
}

}  // namespace
}  // namespace tuvek
