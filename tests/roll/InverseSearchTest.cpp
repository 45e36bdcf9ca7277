// The smallest outer diameter and the largest thickness on a grid, each answer held against
// the forward calculation on the texts a user would type: the answer reaches the target,
// the point one step beside it does not, and no point beyond that does (every point looked
// at where the forward results are not monotone). Families of rolls on cores below zero
// are built to break monotony: targets set at the tops of the saw teeth that the gained
// turns cut into the length. Sweeps of random rolls check the monotony that the searches
// rely on for cores of at least zero. Thicknesses stay above 1e-9 mm throughout.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ExtendedTypes.h"
#include "TestRandom.h"
#include "calculation/RollCalculation.h"
#include "planning/ClosedFormBound.h"
#include "planning/DecimalGrid.h"
#include "planning/OuterSearch.h"
#include "planning/TailBound.h"
#include "planning/ThicknessSearch.h"
#include "text/NumberText.h"

namespace tuvek {
namespace {

using End = InverseOutcome::End;

template <class X>
class InverseSearch : public testing::Test {};

TYPED_TEST_SUITE(InverseSearch, test::ExtendedTypes, test::ExtendedTypeNames);

// The forward calculation's verdict on a roll: its length sum when its loop ends, nothing
// when the numbers describe no roll or the loop does not end.
struct Verdict {
    bool ends = false;
    double length = 0;
    bool Reaches(double least) const { return ends && length >= least; }
};

template <class X>
Verdict Forward(const BasicRollCalculation<X>& calculation) {
    if (calculation.Rejected() || calculation.Loop().end != LoopEnd::Left) {
        return {};
    }
    return {true, calculation.Loop().state.lengthSum};
}

// On the texts, as typed.
template <class X>
Verdict Forward(const std::string& outer, const std::string& inner, const std::string& thickness) {
    return Forward(BasicRollCalculation<X>(RollTexts{outer, inner, thickness, "1", "1"}, ','));
}

// On the numbers, for the sweeps.
template <class X>
Verdict Forward(double outer, double inner, double thickness) {
    return Forward(BasicRollCalculation<X>(RollNumbers{outer, inner, thickness, 1, 1}, ','));
}

template <class X>
double Number(const std::string& text) {
    return BasicParseNumber<X>(text, ',');
}

// The first point of the grid whose roll on a core of zero reaches the target: below it no
// roll on a core below zero can, as its length is at most that on a core of zero (the tail
// below zero only takes length off). Halving, as the roll on a core of zero grows with the
// outer diameter (MonotoneOnCoresOfAtLeastZero), from a point `above` that reaches it.
template <class X>
std::uint64_t FirstReachingOnZero(const DecimalGrid& grid, double thickness, double least,
                                  std::uint64_t above) {
    std::uint64_t low = 0;
    while (low < above) {
        const std::uint64_t middle = low + (above - low) / 2;
        if (Forward<X>(grid.Point<X>(middle), 0.0, thickness).Reaches(least)) {
            above = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

struct OuterCase {
    const char* inner;
    const char* thickness;
    const char* step;
    double least;
};

const OuterCase kOuterCases[] = {
    {"20", "0,12", "0,01", 258804},  // 4108 labels of 63 mm
    {"20", "0,12", "0,01", 315000},
    {"76", "0,08", "0,01", 500000},
    {"40", "0,2", "0,1", 32767},
    {"0", "0,12", "0,01", 1000},
    {"-0", "0,12", "0,01", 1000},
    {"100", "0,3", "1", 1e6},
    {"25,4", "0,05", "0,001", 2e5},
    {"20", "0,0001", "0,01", 3.11e8},  // millions of passes
    {"20", "0,12", "5", 258804},
    {"20", "0,12", "0,01", 1},  // the first roll of one turn: 20,24 is rejected
    {"0", "0,000001", "0,01", 1e9},
    {"20", "2", "0,01", 1e4},
    {"20", "0,12", "0,000000001", 258804},
    {"-20", "0,12", "0,01", 258804},
    {"-100", "0,05", "0,01", 1e6},
    {"-1", "0,05", "0,001", 5e4},
    {"-300", "0,3", "0,1", 2e5},
};

TYPED_TEST(InverseSearch, SmallestOuterHeldAgainstTheForwardCalculation) {
    using X = TypeParam;
    for (const OuterCase& c : kOuterCases) {
        SCOPED_TRACE(std::string(c.inner) + " " + c.thickness + " step " + c.step + " for " +
                     std::to_string(c.least));
        const DecimalGrid grid = *DecimalGrid::Read(c.step, ',');
        const double inner = Number<X>(c.inner);
        const double thickness = Number<X>(c.thickness);
        const InverseOutcome outcome = SmallestOuter<X>(inner, thickness, grid, c.least);
        ASSERT_EQ(outcome.end, End::Found);
        const std::string answer = grid.PointText(outcome.index, ',');
        EXPECT_TRUE(Forward<X>(answer, c.inner, c.thickness).Reaches(c.least)) << answer;
        ASSERT_EQ(outcome.neighbourIndex, outcome.index - 1);
        EXPECT_FALSE(Forward<X>(grid.PointText(outcome.index - 1, ','), c.inner, c.thickness)
                         .Reaches(c.least));
        // No smaller point reaches it either: for a core below zero every point from the
        // first that reaches it on a core of zero, for the others a window below.
        const std::uint64_t from =
            inner < 0 ? FirstReachingOnZero<X>(grid, thickness, c.least, outcome.index)
                      : (outcome.index > 400 ? outcome.index - 400 : 0);
        for (std::uint64_t k = from; k + 1 < outcome.index; ++k) {
            ASSERT_FALSE(Forward<X>(grid.Point<X>(k), inner, thickness).Reaches(c.least))
                << grid.PointText(k, ',');
        }
        EXPECT_LT(outcome.probes, 400u);
    }
}

// Teeth looked at in each family: enough to meet every way a tooth can lie on the grid.
constexpr int kTeethPerFamily = 4;

struct ThicknessCase {
    const char* outer;
    const char* inner;
    const char* step;
    double least;
};

const ThicknessCase kThicknessCases[] = {
    {"200", "20", "0,001", 258804},       {"200", "20", "0,01", 258804},
    {"400", "76", "0,001", 1e6},          {"100", "40", "0,001", 32767},
    {"200", "0", "0,0001", 3e5},          {"50", "20", "0,001", 1000},
    {"200", "20", "0,000000001", 258804}, {"200", "-20", "0,001", 258804},
    {"300", "-100", "0,001", 5e5},        {"200", "-199", "0,01", 1000},
};

TYPED_TEST(InverseSearch, LargestThicknessHeldAgainstTheForwardCalculation) {
    using X = TypeParam;
    for (const ThicknessCase& c : kThicknessCases) {
        SCOPED_TRACE(std::string(c.outer) + " " + c.inner + " step " + c.step + " for " +
                     std::to_string(c.least));
        const DecimalGrid grid = *DecimalGrid::Read(c.step, ',');
        const double outer = Number<X>(c.outer);
        const double inner = Number<X>(c.inner);
        const InverseOutcome outcome = LargestThickness<X>(outer, inner, grid, c.least);
        ASSERT_EQ(outcome.end, End::Found);
        const std::string answer = grid.PointText(outcome.index, ',');
        EXPECT_TRUE(Forward<X>(c.outer, c.inner, answer).Reaches(c.least)) << answer;
        ASSERT_EQ(outcome.neighbourIndex, outcome.index + 1);
        EXPECT_FALSE(
            Forward<X>(c.outer, c.inner, grid.PointText(outcome.index + 1, ',')).Reaches(c.least));
        // No thicker point reaches it: up to where the roll on a core of zero stops reaching
        // it for a core below zero, a window above for the others.
        std::uint64_t to = outcome.index + 400;
        if (inner < 0) {
            to = outcome.index + 1;
            while (Forward<X>(outer, 0.0, grid.Point<X>(to + 1)).Reaches(c.least)) {
                ++to;
            }
        }
        for (std::uint64_t k = outcome.index + 2; k <= to; ++k) {
            ASSERT_FALSE(Forward<X>(outer, inner, grid.Point<X>(k)).Reaches(c.least))
                << grid.PointText(k, ',');
        }
        // The core nearly as large as the roll: the bound settles one point at a time.
        EXPECT_LT(outcome.probes, 2000u);
    }
}

// The family of a core below zero: from `first` on, `count` points of the outer diameter.
struct SawFamily {
    const char* inner;
    const char* thickness;
    const char* step;
    std::uint64_t first;
    std::uint64_t count;
};

// A tooth needs the turn at the core to take off more than a grid step adds to the other
// turns: |core| > step × (outer − core) / (2 × thickness).
const SawFamily kOuterSaws[] = {
    {"-20", "0,12", "0,01", 19900, 300},  // 199,00 to 202,00 mm
    {"-200", "0,12", "0,1", 2500, 300},
    {"-100", "0,3", "0,01", 29900, 400},
    {"-1", "0,05", "0,001", 50000, 400},
    {"-50", "2", "0,01", 9900, 1700},
    {"-100", "30", "1", 150, 300},
    {"-150", "0,25", "0,01", 14900, 300},  // the core as large as the roll
};

// At the top of each saw tooth the length is larger than at the next several points: a
// target there is reached first at the tooth's top, then lost, then reached again; a
// target just above it is reached only later. Each answer against the first point that
// reaches the target, found by looking at every point from where the roll on a core of
// zero first reaches it.
TYPED_TEST(InverseSearch, SmallestOuterWhereTheLengthFalls) {
    using X = TypeParam;
    for (const SawFamily& f : kOuterSaws) {
        SCOPED_TRACE(std::string(f.inner) + " " + f.thickness + " step " + f.step);
        const DecimalGrid grid = *DecimalGrid::Read(f.step, ',');
        const double inner = Number<X>(f.inner);
        const double thickness = Number<X>(f.thickness);
        const auto verdict = [&](std::uint64_t k) {
            return Forward<X>(grid.Point<X>(k), inner, thickness);
        };
        std::vector<double> targets;
        std::uint64_t lastTooth = f.first;
        Verdict previous = verdict(f.first);
        for (std::uint64_t k = f.first + 1; k < f.first + f.count; ++k) {
            const Verdict next = verdict(k);
            if (previous.ends && next.ends && next.length < previous.length &&
                targets.size() < 2 * kTeethPerFamily) {
                targets.push_back(previous.length);
                targets.push_back(std::nextafter(previous.length, 1e300));
                lastTooth = k;
            }
            previous = next;
        }
        ASSERT_EQ(targets.size(), 2u * kTeethPerFamily);
        // Every point from the first that can reach the lowest target on, once.
        const std::uint64_t from = FirstReachingOnZero<X>(grid, thickness, targets[0], lastTooth);
        std::vector<Verdict> verdicts;
        for (const double least : targets) {
            std::size_t expected = 0;
            while (true) {
                if (expected == verdicts.size()) {
                    verdicts.push_back(verdict(from + expected));
                }
                if (verdicts[expected].Reaches(least)) {
                    break;
                }
                ++expected;
            }
            const InverseOutcome outcome = SmallestOuter<X>(inner, thickness, grid, least);
            ASSERT_EQ(outcome.end, End::Found);
            EXPECT_EQ(grid.PointText(outcome.index, ','), grid.PointText(from + expected, ','))
                << "for " << least;
        }
    }
}

// The family of a core below zero: from `first` on, `count` points of the thickness.
struct ThicknessSawFamily {
    const char* outer;
    const char* inner;
    const char* step;
    std::uint64_t first;
    std::uint64_t count;
};

// A rise needs the turn lost at the core to give back more than a grid step takes off the
// other turns: |core| > step × outer² / (4 × thickness²).
const ThicknessSawFamily kThicknessSaws[] = {
    {"200", "-20", "0,001", 800, 60},
    {"300", "-150", "0,001", 400, 80},
    {"100", "-60", "0,0001", 1000, 400},
    {"50", "-40", "0,01", 10, 60},
};

// With a core below zero the length can grow with the thickness, where a thicker web loses
// a turn below zero: a target at such a point is reached there and at no point just
// thinner; a target just above it only at a thinner point.
TYPED_TEST(InverseSearch, LargestThicknessWhereTheLengthGrows) {
    using X = TypeParam;
    for (const ThicknessSawFamily& f : kThicknessSaws) {
        int rises = 0;
        const DecimalGrid grid = *DecimalGrid::Read(f.step, ',');
        const double outer = Number<X>(f.outer);
        const double inner = Number<X>(f.inner);
        std::vector<Verdict> verdicts;
        for (std::uint64_t k = f.first; k < f.first + f.count; ++k) {
            verdicts.push_back(Forward<X>(outer, inner, grid.Point<X>(k)));
        }
        for (std::size_t i = 0; i + 1 < verdicts.size() && rises < kTeethPerFamily; ++i) {
            if (!(verdicts[i].ends && verdicts[i + 1].ends &&
                  verdicts[i + 1].length > verdicts[i].length)) {
                continue;
            }
            ++rises;
            for (const double least :
                 {verdicts[i + 1].length, std::nextafter(verdicts[i + 1].length, 1e300)}) {
                SCOPED_TRACE(std::string(f.outer) + " " + f.inner + " step " + f.step +
                             " rise at " + grid.PointText(f.first + i + 1, ',') + " for " +
                             std::to_string(least));
                // Down from the last point whose roll on a core of zero reaches it.
                std::uint64_t expected = f.first + i + 1;
                while (Forward<X>(outer, 0.0, grid.Point<X>(expected + 1)).Reaches(least)) {
                    ++expected;
                }
                while (!Forward<X>(outer, inner, grid.Point<X>(expected)).Reaches(least)) {
                    --expected;
                }
                const InverseOutcome outcome = LargestThickness<X>(outer, inner, grid, least);
                ASSERT_EQ(outcome.end, End::Found);
                EXPECT_EQ(grid.PointText(outcome.index, ','), grid.PointText(expected, ','));
            }
        }
        EXPECT_EQ(rises, kTeethPerFamily) << f.outer << " " << f.inner << " " << f.step;
    }
}

// For a core of at least zero the searches take the forward results as monotone: longer
// with the outer diameter, shorter with the thickness, a roll once accepted never rejected
// again and once endless never ending again further on. Consecutive grid points of random
// rolls, from the first turn on.
TYPED_TEST(InverseSearch, MonotoneOnCoresOfAtLeastZero) {
    using X = TypeParam;
    TestRandom random(2121);
    const char* steps[] = {"0,01", "0,001", "0,1", "1", "0,000001"};
    for (int roll = 0; roll < 150; ++roll) {
        const double inner = random.Chance(20) ? 0 : random.Unit() * 150;
        const double thickness = std::exp(std::log(1e-4) + random.Unit() * std::log(3e4));
        const DecimalGrid grid = *DecimalGrid::Read(steps[random.Between(0, 4)], ',');
        const double start = inner + 2 * thickness + random.Unit() * 500;
        const auto first = static_cast<std::uint64_t>(start / grid.Step());
        SCOPED_TRACE(std::to_string(inner) + " " + std::to_string(thickness) + " from " +
                     grid.PointText(first, ','));
        Verdict previous = Forward<X>(grid.Point<X>(first), inner, thickness);
        for (std::uint64_t k = first + 1; k < first + 40; ++k) {
            const Verdict next = Forward<X>(grid.Point<X>(k), inner, thickness);
            if (previous.ends && next.ends) {
                ASSERT_GE(next.length, previous.length) << grid.PointText(k, ',');
            }
            previous = next;
        }
        const double outer = start + random.Unit() * 200;
        const DecimalGrid fine = *DecimalGrid::Read("0,0001", ',');
        const auto thin = static_cast<std::uint64_t>(thickness / fine.Step()) + 1;
        previous = Forward<X>(outer, inner, fine.Point<X>(thin));
        for (std::uint64_t k = thin + 1; k < thin + 40; ++k) {
            const Verdict next = Forward<X>(outer, inner, fine.Point<X>(k));
            if (previous.ends && next.ends) {
                ASSERT_LE(next.length, previous.length) << fine.PointText(k, ',');
            }
            previous = next;
        }
    }
}

TYPED_TEST(InverseSearch, TargetsThatNoPointReaches) {
    using X = TypeParam;
    const DecimalGrid hundredths = *DecimalGrid::Read("0,01", ',');
    const DecimalGrid thousandths = *DecimalGrid::Read("0,001", ',');
    {
        // 0,12 mm no longer changes a diameter from 2^51 mm up: the turns never end there,
        // and one step smaller the roll still falls short of 1e40 mm.
        const InverseOutcome outcome = SmallestOuter<X>(20, 0.12, hundredths, 1e40);
        EXPECT_EQ(outcome.end, End::NeverEnds);
        EXPECT_EQ(hundredths.PointText(outcome.index, ','), "2251799813685248,26");
        EXPECT_FALSE(Forward<X>("2251799813685248,25", "20", "0,12").Reaches(1e40));
        EXPECT_TRUE(Forward<X>("2251799813685248,25", "20", "0,12").ends);
        EXPECT_FALSE(Forward<X>("2251799813685248,26", "20", "0,12").ends);
        EXPECT_EQ(outcome.neighbourIndex, outcome.index - 1);
    }
    {
        // The grid of 1e-9 mm ends at 1e10 mm; a roll of 100 mm thick needs some 1.1e11 mm.
        const DecimalGrid fine = *DecimalGrid::Read("0,000000001", ',');
        const InverseOutcome outcome = SmallestOuter<X>(0, 100, fine, 1e20);
        EXPECT_EQ(outcome.end, End::BeyondGrid);
        EXPECT_EQ(fine.PointText(outcome.index, ','), "9999999999,999999999");
        ASSERT_TRUE(outcome.searchedBeyondGrid);
        ASSERT_TRUE(outcome.outerBeyondGrid.has_value());
        const double outer = *outcome.outerBeyondGrid;
        EXPECT_GT(outer, 1.1e11);
        EXPECT_LT(outer, 1.2e11);
        EXPECT_TRUE(Forward<X>(outer, 0.0, 100.0).Reaches(1e20));
        EXPECT_FALSE(Forward<X>(std::nextafter(outer, 0.0), 0.0, 100.0).Reaches(1e20));
    }
    {
        // A web of a kilometre: the most any roll gives before its turns stick is far short.
        const InverseOutcome outcome = SmallestOuter<X>(0, 1e6, hundredths, 5e203);
        EXPECT_EQ(outcome.end, End::BeyondGrid);
        EXPECT_TRUE(outcome.searchedBeyondGrid);
        EXPECT_FALSE(outcome.outerBeyondGrid.has_value());
    }
    {
        // On a core below zero the doubles beyond the grid are not searched.
        const InverseOutcome outcome = SmallestOuter<X>(-1, 1e6, hundredths, 5e203);
        EXPECT_EQ(outcome.end, End::BeyondGrid);
        EXPECT_FALSE(outcome.searchedBeyondGrid);
    }
    {
        // 0,12 mm sticks on a core of -1E20 mm long before reaching it: no roll of it ends.
        const InverseOutcome outcome = SmallestOuter<X>(-1e20, 0.12, hundredths, 1000);
        EXPECT_EQ(outcome.end, End::NeverEnds);
        EXPECT_EQ(outcome.index, 0u);
        EXPECT_FALSE(Forward<X>("0,00", "-1E20", "0,12").ends);
        EXPECT_FALSE(Forward<X>("1000000", "-1E20", "0,12").ends);
    }
    {
        // On that core the turns stick below zero up to a thickness of 4098 mm, where twice
        // it rounds to half the units of the core's binade, 2^14 mm: the last point at which
        // they never end, the first thicker one ends (and falls short).
        const InverseOutcome outcome = LargestThickness<X>(200, -1e20, thousandths, 1000);
        EXPECT_EQ(outcome.end, End::NeverEnds);
        EXPECT_EQ(thousandths.PointText(outcome.index, ','), "4098,000");
        EXPECT_FALSE(Forward<X>("200", "-1E20", "4098").ends);
        EXPECT_TRUE(Forward<X>("200", "-1E20", "4098,001").ends);
        EXPECT_FALSE(Forward<X>("200", "-1E20", "4098,001").Reaches(1000));
        EXPECT_LT(outcome.probes, 40u);
    }
    {
        const InverseOutcome outcome = LargestThickness<X>(200, 20, thousandths, 1e9);
        EXPECT_EQ(outcome.end, End::TooFew);
        EXPECT_EQ(outcome.index, 1u);
        EXPECT_FALSE(Forward<X>("200", "20", "0,001").Reaches(1e9));
    }
    {
        // 2 × 0,001 + 20 > 20,001
        const InverseOutcome outcome = LargestThickness<X>(20.001, 20, thousandths, 1);
        EXPECT_EQ(outcome.end, End::NoneFits);
        EXPECT_EQ(outcome.index, 1u);
        const InverseOutcome below = LargestThickness<X>(20.001, -20, thousandths, 1e9);
        EXPECT_NE(below.end, End::Found);
    }
    {
        // On 1e9 mm webs thinner than about 3e-8 mm change no diameter: the turns of the
        // thinnest never end, and the first that end fall short of 1e30 mm.
        const DecimalGrid fine = *DecimalGrid::Read("0,000000001", ',');
        const InverseOutcome outcome = LargestThickness<X>(1e9, 0, fine, 1e30);
        EXPECT_EQ(outcome.end, End::NeverEnds);
        ASSERT_TRUE(outcome.neighbourIndex.has_value());
        EXPECT_FALSE(Forward<X>(1e9, 0.0, fine.Point<X>(outcome.index)).ends);
        const Verdict thicker = Forward<X>(1e9, 0.0, fine.Point<X>(outcome.index + 1));
        EXPECT_TRUE(thicker.ends);
        EXPECT_LT(thicker.length, 1e30);
    }
    {
        // 3.14e300 mm a turn takes the length out of the double range at once, whatever the
        // thickness on the grid.
        const InverseOutcome outcome = LargestThickness<X>(1e300, 0, thousandths, 1e9);
        EXPECT_EQ(outcome.end, End::Overflow);
        EXPECT_EQ(outcome.index, thousandths.MaxIndex());
        EXPECT_FALSE(outcome.neighbourIndex.has_value());
    }
}

// The tail's bound: the roll on a core below zero is never longer than the roll on a core
// of zero continued from zero for the turns of the tail from zero, at any outer diameter.
TYPED_TEST(InverseSearch, TheTailBoundHolds) {
    using X = TypeParam;
    using Tail = TailFromZero;
    EXPECT_EQ(TailOf<X>(0.12, -20).end, Tail::End::Leaves);
    EXPECT_EQ(TailOf<X>(0.12, -20).turns, 83u);
    EXPECT_EQ(TailOf<X>(0.12, -0.1).end, Tail::End::Leaves);
    EXPECT_EQ(TailOf<X>(0.12, -0.1).turns, 0u);
    // stuck below zero; twice the thickness beyond the double range
    EXPECT_EQ(TailOf<X>(1e-300, -20).end, Tail::End::NeverEnds);
    EXPECT_EQ(TailOf<X>(1e308, -20).end, Tail::End::Unknown);
    TestRandom random(83);
    for (int i = 0; i < 400; ++i) {
        const double inner = -std::exp(random.Unit() * std::log(1e4));
        const double thickness = std::exp(std::log(1e-3) + random.Unit() * std::log(1e4));
        const double outer = random.Unit() * 3 * -inner + 2 * thickness;
        SCOPED_TRACE(std::to_string(outer) + " " + std::to_string(inner) + " " +
                     std::to_string(thickness));
        const Verdict roll = Forward<X>(outer, inner, thickness);
        const Verdict zero = Forward<X>(outer, 0.0, thickness);
        const TailFromZero tail = TailOf<X>(thickness, inner);
        if (!roll.ends || tail.end != TailFromZero::End::Leaves) {
            continue;
        }
        const double atZero = zero.ends ? zero.length : 0;
        const double bound = TailUpperBound<X>(atZero, thickness, inner, tail.turns);
        EXPECT_LE(roll.length, atZero);
        EXPECT_LE(roll.length, bound);
        // and not far above it: within two turns at the core
        EXPECT_GT(roll.length, bound + 2.1 * kPi * inner - 1e-6 * atZero);
    }
}

// The closed form's bound over intervals of thickness: wherever it says that no roll
// reaches a length, none of the rolls looked at in the interval does, the target set just
// above the longest of them; and it does settle the intervals where a core below zero takes
// about as much length off as the roll holds above zero, which the tail's bound cannot.
TYPED_TEST(InverseSearch, TheClosedFormBoundHolds) {
    using X = TypeParam;
    EXPECT_TRUE(LengthBelowOver<X>(200, -201, 0.1, 0.2, 1));
    EXPECT_TRUE(LengthBelowOver<X>(200, -201, 1e-9, 2e-9, 1));
    EXPECT_TRUE(LengthBelowOver<X>(200, -201, 1e-9, 100, 1));
    EXPECT_FALSE(LengthBelowOver<X>(200, 20, 0.1, 0.2, 1));
    TestRandom random(13);
    int settled = 0;
    for (int i = 0; i < 300; ++i) {
        const double outer = std::exp(random.Unit() * std::log(1e6));
        const double inner =
            random.Chance(80) ? -outer * (0.5 + random.Unit()) : outer * random.Unit();
        const double thinnest = outer * std::exp(std::log(1e-6) + random.Unit() * std::log(1e5));
        const double thickest = thinnest * (1 + random.Unit() * (random.Chance(50) ? 0.1 : 10));
        double longest = -std::numeric_limits<double>::infinity();
        for (int j = 0; j <= 16; ++j) {
            const double t = thinnest + (thickest - thinnest) * j / 16;
            const Verdict roll = Forward<X>(outer, inner, t);
            if (roll.ends) {
                longest = std::max(longest, roll.length);
            }
        }
        if (!std::isfinite(longest)) {
            continue;
        }
        const double least = std::nextafter(longest, std::numeric_limits<double>::infinity());
        SCOPED_TRACE(std::to_string(outer) + " " + std::to_string(inner) + " " +
                     std::to_string(thinnest) + " to " + std::to_string(thickest));
        // Below a length that one of them reaches it never says so.
        EXPECT_FALSE(LengthBelowOver<X>(outer, inner, thinnest, thickest, longest));
        // Somewhat above the longest, it mostly settles the interval.
        if (LengthBelowOver<X>(outer, inner, thinnest, thickest, least + std::fabs(least) * 0.3)) {
            ++settled;
        }
    }
    EXPECT_GT(settled, 100);
    // Cores about as large as the roll, where the length lies near zero and the bound near
    // the length: every point of the interval looked at.
    for (const double inner : {-200.0, -200.001, -200.1, -201.0, -210.0}) {
        for (const double thinnest : {0.001, 0.1, 3.0}) {
            const double thickest = thinnest * 1.5;
            double longest = -std::numeric_limits<double>::infinity();
            for (int j = 0; j <= 300; ++j) {
                const Verdict roll =
                    Forward<X>(200, inner, thinnest + (thickest - thinnest) * j / 300);
                longest = roll.ends ? std::max(longest, roll.length) : longest;
            }
            SCOPED_TRACE(std::to_string(inner) + " from " + std::to_string(thinnest));
            EXPECT_FALSE(LengthBelowOver<X>(200, inner, thinnest, thickest, longest));
        }
    }
}

}  // namespace
}  // namespace tuvek
