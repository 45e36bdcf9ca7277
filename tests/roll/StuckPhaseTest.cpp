// The loop once the diameter has stuck: whether the length sum then settles or leaves the
// double range, against the loop walked literally.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ExtendedTypes.h"
#include "LiteralLoop.h"
#include "WorkBound.h"
#include "calculation/RollCalculation.h"
#include "extended/SoftExtended.h"
#include "loop/RollLoop.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

template <class X>
class StuckPhase : public testing::Test {};
TYPED_TEST_SUITE(StuckPhase, test::ExtendedTypes, test::ExtendedTypeNames);

constexpr double kMax = std::numeric_limits<double>::max();

constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();

// A diameter that sticks at once: the smallest thickness takes nothing off it.
template <class X>
LoopOutcome RunStuck(double diameter, double sum) {
    return RunLoop<X>({diameter, sum, 0}, kDenormMin, -kMax);
}

// In the top binade a unit of the sum is 2^971, and the 64-bit sum has a grid of 2^960.
// There a product p moves the sum when it rounds, on that grid, to more than 2^970: when
// p > 2^970 + 2^959. Products from 2^970 - 2^959 to there round to 2^970 exactly, a tie of
// the store that leaves the sum's last unit even; products below it move the sum no more.
// The diameters whose products lie nearest those two bounds, on either side:
const double kBelowTheThreshold = 0x1.461bd74acaa5p+968;   // p = 2^970 + 2^959 - 108 x 2^907
const double kAboveTheThreshold = 0x1.461bd74acaa51p+968;  // p = 2^970 + 2^959 + 1501 x 2^907
const double kInTheTieBand = 0x1.45ca5a8490b9ap+968;       // p = 2^970 - 2^959 + 1080.5 x 2^907
const double kBelowTheTieBand = 0x1.45ca5a8490b99p+968;    // p = 2^970 - 2^959 - 528 x 2^907

// The sum `units` units of 2^971, in the top binade.
double TopBinade(std::uint64_t units) {
    return std::ldexp(static_cast<double>(units), 971);
}

struct StuckCase {
    std::string name;
    double diameter;
    double sum;  // where the stuck phase starts
    bool overflows;
};

std::vector<StuckCase> StuckCases() {
    const double twoPow53 = 0x1p53;
    const auto fromBelow = [](double diameter) {
        // two hundred passes below the top binade
        return 0x1p1023 - 200 * std::fabs(diameter) * 3.14159;
    };
    std::vector<StuckCase> cases = {
        // 3.177E291 x 3.14159 reaches 2^1023 + 2^970, a tie that the store takes back.
        {"3.177E291 from below", 3.177e291, fromBelow(3.177e291), false},
        {"just below the threshold, from below", kBelowTheThreshold, fromBelow(kBelowTheThreshold),
         false},
        {"just below the threshold, at the largest double", kBelowTheThreshold, kMax, true},
        {"just below the threshold, an even unit below the largest double", kBelowTheThreshold,
         TopBinade(twoPow53 - 2), false},
        {"just below the threshold, an odd unit below the largest double", kBelowTheThreshold,
         TopBinade(twoPow53 - 3), false},
        {"just below the threshold, at 2^1023", kBelowTheThreshold, 0x1p1023, false},
        {"just below the threshold, an odd unit above 2^1023", kBelowTheThreshold,
         TopBinade(0x1p52 + 1), false},
        {"just above the threshold, a hundred units below the largest double", kAboveTheThreshold,
         TopBinade(twoPow53 - 101), true},
        {"just above the threshold, at the largest double", kAboveTheThreshold, kMax, true},
        {"in the tie band, at the largest double", kInTheTieBand, kMax, true},
        {"in the tie band, an odd unit below the largest double", kInTheTieBand,
         TopBinade(twoPow53 - 3), false},
        {"in the tie band, from below", kInTheTieBand, fromBelow(kInTheTieBand), false},
        {"below the tie band, at the largest double", kBelowTheTieBand, kMax, false},
        {"below the tie band, from below", kBelowTheTieBand, fromBelow(kBelowTheTieBand), false},
        {"just below the threshold, the sum of the other sign at the largest double",
         kBelowTheThreshold, -kMax, false},
    };
    // The same below zero: negative diameters and sums.
    const std::size_t positive = cases.size();
    for (std::size_t i = 0; i < positive; ++i) {
        StuckCase mirrored = cases[i];
        mirrored.name += ", both negative";
        mirrored.diameter = -mirrored.diameter;
        mirrored.sum = -mirrored.sum;
        cases.push_back(mirrored);
    }
    return cases;
}

template <class X>
void CheckStuckCases() {
    for (const StuckCase& c : StuckCases()) {
        SCOPED_TRACE(c.name);
        const literal::LoopWalk walk =
            literal::WalkLoop<X>({c.diameter, c.sum, 0}, kDenormMin, -kMax, 1000);
        ASSERT_NE(walk.end, literal::LoopEnd::Unfinished);
        EXPECT_EQ(walk.end == literal::LoopEnd::Overflow, c.overflows);
        const LoopOutcome outcome = RunStuck<X>(c.diameter, c.sum);
        EXPECT_EQ(outcome.end, c.overflows ? LoopEnd::Overflow : LoopEnd::NeverEnds);
        test::ExpectWorkWithinBound<X>({c.diameter, c.sum, 0}, kDenormMin, -kMax,
                                       std::numeric_limits<std::uint64_t>::max(), outcome);
        EXPECT_EQ(outcome.passes, walk.passes);
        EXPECT_EQ(outcome.state.lengthSum, walk.state.lengthSum);
    }
}

TYPED_TEST(StuckPhase, AroundTheThreshold) {
    CheckStuckCases<TypeParam>();
}

// Far from the top, the sum needs some 2^53 passes to settle; the answer must not.
TEST(StuckPhase, SumsFarBelowTheTopSettleAtOnce) {
    const auto ends = [](double diameter, double sum) {
        return RunStuck<SoftExtended>(diameter, sum).end;
    };
    EXPECT_EQ(ends(kBelowTheThreshold, 0), LoopEnd::NeverEnds);
    EXPECT_EQ(ends(kAboveTheThreshold, 0), LoopEnd::Overflow);
    EXPECT_EQ(ends(-kBelowTheThreshold, 0), LoopEnd::NeverEnds);
    EXPECT_EQ(ends(-kAboveTheThreshold, 0), LoopEnd::Overflow);
    EXPECT_EQ(ends(200, 0), LoopEnd::NeverEnds);
    EXPECT_EQ(ends(1e-320, 0), LoopEnd::NeverEnds);
    EXPECT_EQ(ends(1e300, -1e308), LoopEnd::Overflow);
}

// The five texts of a roll whose diameter sticks from the first pass near the threshold:
// the loop never ends, in both extended types.
TEST(StuckPhase, TheRollNeverEnds) {
    const RollTexts texts{"3,177E291", "0", "0,12", "63", "100"};
    const std::string infinity(kInfinityText);
    const RollResults expected{infinity, infinity, infinity, infinity, true};
    EXPECT_EQ(BasicRollCalculation<SoftExtended>(texts, ',').Results(), expected);
#if TUVEK_NATIVE_EXTENDED
    EXPECT_EQ(BasicRollCalculation<NativeExtended>(texts, ',').Results(), expected);
#endif
    // just above the threshold the sum leaves the double range
    EXPECT_THROW(CalculateRoll({"3,1780322081109569E291", "0", "0,12", "63", "100"}, ','),
                 EOverflow);
}

}  // namespace
}  // namespace tuvek
