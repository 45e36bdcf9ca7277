// Rolls of 1e9 to 1e11 passes, against the loop walked literally once.
//
// The expected texts were recorded with tools/literal-roll (tuvek-literal-roll, the loop
// of tests/literal/LiteralLoop.h walked to its end on the x87 type, from the texts read as
// the calculation reads them): the lines below were fed to it as they stand, in three
// processes, which took 31 minutes of processor time together, 18 of them the roll of 9e10
// passes. The calculation must give those texts and passes in both extended types, at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ExtendedTypes.h"
#include "WorkBound.h"
#include "calculation/RollCalculation.h"
#include "extended/SoftExtended.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();

struct LongRunCase {
    const char* what;
    RollTexts texts;
    LoopEnd end;
    std::uint64_t passes;
    RollResults results;  // for a roll that leaves
};

const LongRunCase kLongRuns[] = {
    {"thickness 1E-9, 9e10 passes",
     {"200", "20", "1E-9", "63", "100"},
     LoopEnd::Left,
     89999978344,
     {"31101706818,282", "493677886004,5", "89999978343,0", "5183617803,05"}},
    {"outer 999999, 5e9 passes",
     {"999999", "0", "0,0001", "63", "100"},
     LoopEnd::Left,
     4999994801,
     {"7853958926567,800", "124666014707425,4", "4999994800,0", "1308993154427,97"}},
    {"through zero to a negative core",
     {"1000", "-1000", "1E-7", "63", "100"},
     LoopEnd::Left,
     9999999121,
     {"-1,177", "-18,7", "9999999120,0", "-0,20"}},
    {"a large roll through zero",
     {"999999", "-99999", "0,0001", "63", "100"},
     LoopEnd::Left,
     5499989804,
     {"7775420746530,126", "123419376929049,6", "5499989803,0", "1295903457755,02"}},
    {"a subnormal thickness",
     {"1E-300", "0", "1E-310", "1E-300", "1E-300"},
     LoopEnd::Left,
     5000000305,
     {"0,000", "7853976058,9", "5000000304,0", "130899600,98"}},
    {"subnormal diameters through zero",
     {"1E-310", "-1E-310", "1E-320", "1E-320", "1E-320"},
     LoopEnd::Left,
     10000111330,
     {"0,000", "-14491225999,9", "10000111329,0", "-241520433,33"}},
    {"the length overflows after 1e9 passes",
     {"6E298", "-1E300", "1E288", "1", "1"},
     LoopEnd::Overflow,
     969367874,
     {}},
    {"thickness 1E-8, 9e9 passes",
     {"200", "20", "1E-8", "63", "100"},
     LoopEnd::Left,
     9000001814,
     {"3110175160,376", "49367859688,5", "9000001813,0", "518362526,73"}},
    {"a small roll through zero",
     {"1", "-1", "1E-10", "1", "1"},
     LoopEnd::Left,
     9999999438,
     {"0,001", "0,8", "9999999437,0", "0,01"}},
    {"close to the core",
     {"20,5", "20", "1E-10", "63", "100"},
     LoopEnd::Left,
     2499999794,
     {"159042980,581", "2524491755,3", "2499999793,0", "26507163,43"}},
    {"whole millimetres, exact products",
     {"3000000000", "0", "1", "63", "100"},
     LoopEnd::Left,
     1500000001,
     {"7068577495300281,340", "112199642782544148,0", "1500000000,0", "1178096249216713,56"}},
    {"a thickness of 2^-25",
     {"200", "20", "2,98023223876953125E-8", "63", "100"},
     LoopEnd::Left,
     3019898881,
     {"1043601253,230", "16565099257,6", "3019898880,0", "173933542,20"}},
};

template <class X>
void CheckLongRuns() {
    for (const LongRunCase& run : kLongRuns) {
        SCOPED_TRACE(run.what);
        const BasicRollCalculation<X> calculation(run.texts, ',');
        EXPECT_EQ(calculation.Loop().end, run.end);
        EXPECT_EQ(calculation.Loop().passes, run.passes);
        test::ExpectWorkWithinBound<X>({calculation.Outer(), 0, 0}, calculation.Thickness(),
                                       calculation.Inner(), kAll, calculation.Loop());
        if (run.end == LoopEnd::Left) {
            EXPECT_EQ(calculation.Results(), run.results);
        } else {
            EXPECT_THROW(calculation.Results(), EOverflow);
        }
    }
}

template <class X>
class LongRun : public testing::Test {};
TYPED_TEST_SUITE(LongRun, test::ExtendedTypes, test::ExtendedTypeNames);

TYPED_TEST(LongRun, LiteralTexts) {
    CheckLongRuns<TypeParam>();
}

// Every pass takes one unit off the diameter, and the length sum climbs until it stands
// 208 units of 2 below 2^54 just as the products come to half its unit: from there every
// pass is a tie of the store that adds nothing, for some 10^11 passes, and after them the
// products are too small to move it. The diameter reaches the core after 5 124 679 905 458
// 423 passes. These texts follow from that by reasoning (the sum 2^54 - 208, the turns
// that many passes less one); the stall itself was held against 10^9 passes of the loop
// walked literally.
TYPED_TEST(LongRun, ASumStalledBelowItsBinadesTop) {
    const BasicRollCalculation<TypeParam> calculation(
        {"2.2758150499495247", "0", "2.220446049250313e-16", "63", "100"}, '.');
    EXPECT_EQ(calculation.Loop().end, LoopEnd::Left);
    EXPECT_EQ(calculation.Loop().passes, 5'124'679'905'458'424u);
    EXPECT_EQ(calculation.Loop().state.lengthSum, 0x1p54 - 208);
    EXPECT_EQ(calculation.Results(), (RollResults{"18014398509481.776", "285942833483837.7",
                                                  "5124679905458423.0", "3002399751580.30"}));
    test::ExpectWorkWithinBound<TypeParam>({calculation.Outer(), 0, 0}, calculation.Thickness(), 0,
                                           kAll, calculation.Loop());
}

// The same kind of roll with thicker webs and other diameters near it: wherever the sum then
// stands when the ties begin, however long they last, the work stays within its bound.
TYPED_TEST(LongRun, RollsOfTheStalledKind) {
    for (int coarser = 0; coarser <= 12; ++coarser) {
        for (int nudge = -3; nudge <= 3; ++nudge) {
            const double outer = 2.2758150499495247 * (1 + nudge * 0x1p-20);
            const double thickness = std::ldexp(1.0, coarser - 52);
            SCOPED_TRACE("outer " + std::to_string(outer) + ", thickness 2^" +
                         std::to_string(coarser - 52));
            const LoopOutcome outcome = RunLoop<TypeParam>({outer, 0, 0}, thickness, 0);
            EXPECT_EQ(outcome.end, LoopEnd::Left);
            test::ExpectWorkWithinBound<TypeParam>({outer, 0, 0}, thickness, 0, kAll, outcome);
        }
    }
}

}  // namespace
}  // namespace tuvek
