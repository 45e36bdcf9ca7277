#pragma once

// The bound on the loop engine's work in one call (docs/loop-engine.md, claim 17), from the
// binades that the diameter, the product and the length sum visit on the way, counted here
// from the call's start and end alone: the diameter only falls, and the length sum moves one
// way while the diameter keeps its sign, so the binades between the ends of each stretch are
// all it can have visited.
//
//   WorkBoundOf<X>({200, 0, 0}, 0.12, 20, kAll, outcome)   for the default roll: 4 binades
//       of the diameter (200 down to 19.99...), 10 of the length (628 up to 258836)

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "loop/RollLoop.h"

namespace tuvek::test {

// Where a double lies in the order of binades, from the largest negative binade up through
// zero to the largest positive one: a binade is a sign with ⌊log2 |x|⌋, subnormals by their
// own highest bit.
inline int BinadeIndex(double x) {
    if (x == 0) {
        return 0;
    }
    const int index = std::ilogb(x) + 1100;  // from 26 (2^-1074) to 2123
    return x < 0 ? -index : index;
}

// The binades from `from` to `to`, both ends counted, along a value that moved one way.
inline std::uint64_t BinadesBetween(double from, double to) {
    return static_cast<std::uint64_t>(std::abs(BinadeIndex(to) - BinadeIndex(from))) + 1;
}

struct WorkBound {
    std::uint64_t diameterBinades = 0;  // β_D
    std::uint64_t productBinades = 0;   // β_P, at most two a binade of the diameter
    std::uint64_t sumBinades = 0;       // β_L, each stretch counted with one more for its ends
    std::uint64_t walkedPasses = 0;
    std::uint64_t runs = 0;
    std::uint64_t integerPasses = 0;
    std::uint64_t steps = 0;
};

// The tuning constants that the bound names, as the engine has them.
inline constexpr std::uint64_t kDirectWalk = 2048;  // passes walked in integers in one binade
inline constexpr std::uint64_t kMaxLevels = 185;    // levels of one induction (claim 21)

// The state after the last of the first `passes` passes at which `still` holds, found by
// bisection over calls of the loop from `start`, for a `still` that holds up to some pass
// and not after it.
template <class X, class Still>
LoopState LastStateWhere(const LoopState& start, double thickness, double inner,
                         std::uint64_t passes, const Still& still) {
    std::uint64_t holds = 0;
    std::uint64_t fails = passes;
    LoopState last = start;
    while (fails - holds > 1) {
        const std::uint64_t middle = holds + (fails - holds) / 2;
        const LoopOutcome there = RunLoop<X>(start, thickness, inner, middle);
        if (still(there.state)) {
            holds = middle;
            last = there.state;
        } else {
            fails = middle;
        }
    }
    return last;
}

// The bound for a call RunLoop<X>(start, thickness, inner, maxPasses) that gave `outcome`.
// The turning points are found by calls of the same loop: where the diameter passes zero,
// the loop with a core of 0 leaves; where the length sum passes zero, by bisection.
template <class X>
WorkBound WorkBoundOf(const LoopState& start, double thickness, double inner,
                      std::uint64_t maxPasses, const LoopOutcome& outcome) {
    WorkBound bound;
    const LoopState& end = outcome.state;
    const std::uint64_t passes = outcome.end == LoopEnd::Left || outcome.end == LoopEnd::Overflow
                                     ? outcome.passes - 1
                                     : outcome.passes;
    // The first nonzero length, where the sum starts from zero: its binade is where the
    // counting of the growing sum starts.
    const double first = start.lengthSum != 0 || passes == 0
                             ? start.lengthSum
                             : RunLoop<X>(start, thickness, inner, 1).state.lengthSum;
    const auto nonNegative = [](double value) { return !std::signbit(value); };
    if (start.diameter >= 0 && end.diameter < 0) {
        // The same loop with a core of 0 leaves at the first negative diameter.
        const LoopOutcome leaves = RunLoop<X>(start, thickness, 0, maxPasses);
        const LoopState lastAbove = RunLoop<X>(start, thickness, 0, leaves.passes - 1).state;
        bound.diameterBinades = BinadesBetween(start.diameter, lastAbove.diameter) + 1 +
                                BinadesBetween(leaves.state.diameter, end.diameter);
        const double peak = lastAbove.lengthSum;
        bound.sumBinades = BinadesBetween(first, peak) + 1;
        if (peak > 0 && end.lengthSum < 0) {
            const LoopState lastPositive = LastStateWhere<X>(
                lastAbove, thickness, inner, passes - leaves.passes + 2,
                [&](const LoopState& state) { return nonNegative(state.lengthSum); });
            const double firstNegative =
                RunLoop<X>(lastPositive, thickness, inner, 1).state.lengthSum;
            bound.sumBinades += BinadesBetween(peak, lastPositive.lengthSum) + 2 +
                                BinadesBetween(firstNegative, end.lengthSum) + 1;
        } else {
            bound.sumBinades += BinadesBetween(peak, end.lengthSum) + 1;
        }
    } else {
        bound.diameterBinades = BinadesBetween(start.diameter, end.diameter);
        bound.sumBinades = BinadesBetween(first, end.lengthSum) + 1;
    }
    bound.productBinades = 2 * bound.diameterBinades;
    const std::uint64_t d = bound.diameterBinades;
    const std::uint64_t p = bound.productBinades;
    const std::uint64_t l = bound.sumBinades;
    bound.walkedPasses = 3 * d + 3 * l + 6;
    bound.runs = 3 * d + p + 6 * l + 9;
    bound.integerPasses = kDirectWalk * bound.runs + l;
    bound.steps = bound.walkedPasses + bound.runs + 1;
    return bound;
}

// The outcome's work within its bound, each measure on its own.
template <class X>
void ExpectWorkWithinBound(const LoopState& start, double thickness, double inner,
                           std::uint64_t maxPasses, const LoopOutcome& outcome) {
    const WorkBound bound = WorkBoundOf<X>(start, thickness, inner, maxPasses, outcome);
    const LoopWork& work = outcome.work;
    SCOPED_TRACE("binades: diameter " + std::to_string(bound.diameterBinades) + ", length " +
                 std::to_string(bound.sumBinades));
    EXPECT_LE(work.walkedPasses, bound.walkedPasses);
    EXPECT_LE(work.runs, bound.runs);
    EXPECT_LE(work.integerPasses, bound.integerPasses);
    EXPECT_LE(work.inductions, work.runs);
    EXPECT_LE(work.levels, kMaxLevels * work.inductions);
    EXPECT_LE(work.steps, bound.steps);
}

}  // namespace tuvek::test
