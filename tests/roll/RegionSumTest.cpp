// A pass's addition to the length sum in integers: the three roundings one by one against
// the floor and the residues that stand for them, and runs of passes added up at once
// against the same passes added one by one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TestRandom.h"
#include "loop/RegionSum.h"

namespace tuvek {
namespace {

using internal::Increment;
using internal::SumRoundings;
using internal::SWide;

std::string Describe(const SumRoundings& roundings) {
    return "product " + std::to_string(roundings.product) + ", sum " +
           std::to_string(roundings.sum) + ", store " + std::to_string(roundings.store);
}

// Every product over several turns of the residues, for every way the grids can lie: the
// product exact or not, the sum's grid the product's own, one or several bits coarser.
TEST(RegionSum, TheFormulaFollowsTheThreeRoundings) {
    int grids = 0;
    for (int product = 0; product <= 5; ++product) {
        for (int sum = product; sum <= product + 6; ++sum) {
            for (int store = sum + 2; store <= sum + 5; ++store) {
                const SumRoundings roundings{product, sum, store};
                SCOPED_TRACE(Describe(roundings));
                const SWide span = SWide{1} << (store + 3);
                for (SWide n = -span; n <= span; ++n) {
                    ASSERT_EQ(internal::IncrementByFormula(n, roundings),
                              internal::ExactIncrement(n, roundings))
                        << "product " << static_cast<long long>(n);
                }
                ++grids;
            }
        }
    }
    EXPECT_EQ(grids, 6 * 7 * 4);
}

TEST(RegionSum, ATieOfTheStore) {
    // 1.5 units, exactly
    EXPECT_EQ(internal::ExactIncrement(3 << 10, {0, 0, 11}), (Increment{2, true}));
    EXPECT_EQ(internal::ExactIncrement(-(3 << 10), {0, 0, 11}), (Increment{-1, true}));
    // a product half-way on its own grid, which then rounds to even before the store
    EXPECT_EQ(internal::ExactIncrement((5 << 4) + 8, {4, 4, 8}), (Increment{0, false}));
}

// The passes of a run one by one, each adding its increment and, at a tie of the store,
// leaving the sum's units even, while the sum keeps clear of its binade's ends: up to
// 2^(binade + 1) - 1 units when it grows, down to 2^binade + 1 when it falls. Every pass so
// taken had its exact sum, units x 2^store + product, inside the binade.
std::uint64_t AddOneByOne(internal::SumRun& run, std::uint64_t passes) {
    const bool grows = run.product >= 0;
    const auto high = (SWide{2} << run.binade) - 1;
    const auto low = (SWide{1} << run.binade) + 1;
    auto units = static_cast<SWide>(run.units);
    std::uint64_t done = 0;
    for (; done < passes; ++done) {
        const SWide product = run.product + static_cast<SWide>(done) * run.productStep;
        const Increment increment = internal::ExactIncrement(product, run.roundings);
        const bool odd = ((units + increment.units) & 1) != 0;
        const SWide next = units + increment.units - (increment.tie && odd ? 1 : 0);
        if (grows ? next > high : next < low) {
            break;
        }
        // below 2^(binade + 1) units exactly when floor(product / 2^store) is below the rest
        // up there, at or above 2^binade when it is at least the (negative) rest down there
        const SWide whole = product >> run.roundings.store;
        if (grows) {
            EXPECT_LT(whole, (SWide{2} << run.binade) - units) << "pass " << done;
        } else {
            EXPECT_GE(whole, (SWide{1} << run.binade) - units) << "pass " << done;
        }
        units = next;
    }
    run.units = static_cast<std::uint64_t>(units);
    return done;
}

SWide Wide(TestRandom& random, int bits) {
    if (bits <= 0) {
        return 0;
    }
    const auto wide = static_cast<SWide>((internal::UWide{random.Next()} << 64) | random.Next());
    return wide & ((SWide{1} << bits) - 1);
}

// Runs one grid above the product's, where the sum's rounding meets ties that the
// product's rounding to even made, and the floor comes out one unit too high: products at
// and around the lowered point, standing still and moving past it, in short runs, which go
// pass by pass, and in long ones, which the induction takes.
TEST(RegionSum, TheLoweredPointPassByPass) {
    int runs = 0;
    for (const std::uint64_t passes : {std::uint64_t{40}, std::uint64_t{3000}}) {
        for (int product = 1; product <= 12; ++product) {
            const SumRoundings roundings{product, product + 1, product + 1 + 11};
            const SWide modulus = SWide{1} << roundings.store;
            // Y = N + offset + 2^(store - 1) is a multiple of the modulus at the lowered point
            const SWide at = 3 * modulus - internal::RoundingOffset(roundings) - modulus / 2;
            for (const SWide off : {SWide{-2}, SWide{-1}, SWide{0}, SWide{1}, SWide{2}}) {
                for (const SWide step : {SWide{0}, SWide{1}, SWide{-1}, modulus, -modulus + 1}) {
                    for (const bool negative : {false, true}) {
                        internal::SumRun run;
                        run.binade = 52;
                        run.units =
                            negative ? (std::uint64_t{3} << 51) : (std::uint64_t{1} << 52) + 7;
                        run.roundings = roundings;
                        run.product = negative ? -(at + off) : at + off;
                        run.productStep = negative ? -step : step;
                        SCOPED_TRACE(Describe(roundings) + ", off " + std::to_string(int(off)) +
                                     ", step " + std::to_string(static_cast<long long>(step)) +
                                     ", " + std::to_string(passes) + " passes");
                        internal::SumRun byOne = run;
                        const std::uint64_t expected = AddOneByOne(byOne, passes);
                        ASSERT_EQ(internal::AddPasses(run, passes), expected);
                        ASSERT_EQ(run.units, byOne.units);
                        ++runs;
                    }
                }
            }
        }
    }
    EXPECT_EQ(runs, 2 * 12 * 5 * 5 * 2);
}

// A first pass of one unit near the binade's end, and then, as the product falls below half
// a unit, passes that add nothing: more passes than the binade's end seemed to leave room
// for. Up to 2048 of them are walked one by one in integers; after that the walk hands the
// rest on to the induction, from the pass where it stopped.
struct OutlastingRun {
    const char* what;
    std::uint64_t room;  // units to spare before the binade's end
    SWide fall;          // of the product, in ten-thousandths of a unit a pass
    std::uint64_t passes;
};

const OutlastingRun kOutlastingRuns[] = {
    {"walked to its end", 199, 6, 700},
    {"handed on to the induction", 1010, 1, 5000},
};

TEST(RegionSum, ARunThatOutlastsItsFirstIncrement) {
    for (const OutlastingRun& outlasting : kOutlastingRuns) {
        SCOPED_TRACE(outlasting.what);
        internal::SumRun run;
        run.binade = 52;
        run.units = (std::uint64_t{1} << 53) - 1 - outlasting.room;
        run.roundings = {0, 49, 60};
        const SWide unit = SWide{1} << 60;
        run.product = unit / 10 * 6;
        run.productStep = -unit / 10000 * outlasting.fall;
        internal::SumRun byOne = run;
        const std::uint64_t expected = AddOneByOne(byOne, outlasting.passes);
        EXPECT_EQ(expected, outlasting.passes);
        EXPECT_EQ(internal::AddPasses(run, outlasting.passes), expected);
        EXPECT_EQ(run.units, byOne.units);
    }
}

TEST(RegionSum, RunsAddUpAsTheirPassesOneByOne) {
    TestRandom random(31);
    std::uint64_t added = 0;
    for (int i = 0; i < 6000; ++i) {
        internal::SumRun run;
        run.binade = random.Chance(80) ? 52 : random.Between(0, 51);
        run.units = (std::uint64_t{1} << run.binade) |
                    (random.Next() & ((std::uint64_t{1} << run.binade) - 1));
        // now and then at the binade's ends, a falling sum also at the top of the binade
        // below a power of two
        // (The binades of one and two units hold none but their ends.)
        const int end = run.binade < 2 ? 19 : random.Between(0, 19);
        if (end <= 2) {
            run.units = (std::uint64_t{1} << run.binade) + static_cast<std::uint64_t>(end);
        } else if (end <= 5) {
            run.units = (std::uint64_t{2} << run.binade) - static_cast<std::uint64_t>(end - 2);
        }
        const int product = random.Chance(30) ? 0 : random.Between(1, 42);
        const int sum = product + (random.Chance(20) ? 0 : random.Between(1, 40));
        const int store = sum + (random.Chance(80) ? 11 : random.Between(2, 30));
        run.roundings = {product, sum, store};
        // increments of up to 2^12 units, growing or shrinking, changing from pass to pass
        // by anything from nothing to a few units
        const int size = store + random.Between(-20, 12);
        run.product = Wide(random, size) + (SWide{1} << std::max(0, size - 1));
        if (random.Chance(40)) {
            run.product = -run.product;
        }
        if (run.product < 0 && end == 3) {
            run.units = std::uint64_t{2} << run.binade;
        }
        const int change = random.Chance(10) ? -1 : store + random.Between(-40, 2);
        run.productStep = change < 0 ? 0 : Wide(random, change);
        if (random.Chance(50)) {
            run.productStep = -run.productStep;
        }
        auto passes = static_cast<std::uint64_t>(random.Between(0, 3000));
        // the products keep their side of zero, as in every run of the loop
        const SWide last = run.product + static_cast<SWide>(passes) * run.productStep;
        if ((last < 0) != (run.product < 0) && run.productStep != 0) {
            const SWide magnitude = run.product < 0 ? -run.product : run.product;
            const SWide speed = run.productStep < 0 ? -run.productStep : run.productStep;
            passes = static_cast<std::uint64_t>(magnitude / speed);
        }
        SCOPED_TRACE(Describe(run.roundings) + ", run " + std::to_string(i));
        internal::SumRun byOne = run;
        const std::uint64_t expected = AddOneByOne(byOne, passes);
        ASSERT_EQ(internal::AddPasses(run, passes), expected);
        ASSERT_EQ(run.units, byOne.units);
        added += expected;
    }
    EXPECT_GT(added, 2'000'000u);
}

}  // namespace
}  // namespace tuvek
