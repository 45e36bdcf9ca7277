#pragma once

#include <cstdint>
#include <limits>

#include "loop/Pi.h"

namespace tuvek {

// The working values of the roll's loop.
struct LoopState {
    double diameter = 0;
    double lengthSum = 0;
    double turnCount = 0;  // a whole number from 0 to 2^53

    friend bool operator==(const LoopState&, const LoopState&) = default;
};

enum class LoopEnd {
    Left,        // a pass took the diameter below the inner diameter
    NeverEnds,   // the diameter and the length sum no longer change
    Overflow,    // the store of the diameter or of the length sum left the double range
    Unfinished,  // none of these within the passes asked for
};

// The engine's work in one call, the measure of its cost that docs/loop-engine.md bounds
// by the binades that the diameter, the product and the length sum cross (claim 17).
struct LoopWork {
    std::uint64_t steps = 0;          // turns of the engine: a run, a pass, a stuck phase begun
    std::uint64_t walkedPasses = 0;   // passes walked as written, in the extended type
    std::uint64_t runs = 0;           // runs of passes added up at once
    std::uint64_t integerPasses = 0;  // passes of those runs walked one by one in integers
    std::uint64_t inductions = 0;     // runs, or what was left of them, added up by the induction
    std::uint64_t levels = 0;         // levels of the rotation that the inductions built

    friend bool operator==(const LoopWork&, const LoopWork&) = default;
};

struct LoopOutcome {
    LoopEnd end = LoopEnd::Left;
    // Left: the passes, the one that left included. Overflow: the passes, the one whose
    // store overflowed included. NeverEnds: the passes after which nothing but the turn
    // count changes any more. Unfinished: the passes asked for.
    std::uint64_t passes = 0;
    // The passes after which the diameter no longer changes; the largest value for a loop
    // whose diameter changes to the end.
    std::uint64_t stuckAfter = std::numeric_limits<std::uint64_t>::max();
    // Left: after the pass that left (the diameter below the inner one; the length and the
    // turns of the last turn counted). Overflow: before the pass that overflowed.
    // NeverEnds: where the diameter and the length settle, with the turns up to there.
    // Unfinished: after the last pass.
    LoopState state;
    // The engine's work to get there, which the binades crossed bound, not the passes.
    LoopWork work;

    friend bool operator==(const LoopOutcome&, const LoopOutcome&) = default;
};

// The roll's loop from `start`, exactly as if walked pass by pass in the extended type X,
// each pass with T = X(thickness) * X(2.0):
//
//   diameter  = (X(diameter) - T).ToDouble();      the loop is left when diameter < inner
//   lengthSum = (X(diameter) * X(kPi) + X(lengthSum)).ToDouble();
//   turnCount = (X(turnCount) + X(1)).ToDouble();
//
// to the pass that leaves the loop, to the store that overflows, or to the point after
// which only the turn count still changes, the loop then never ending. The passes are not
// walked: where every rounding works on a fixed grid, in runs of passes inside one binade
// of the diameter, of the product and of the sum, a run is added up at once
// (docs/loop-engine.md). Its work, which the outcome reports, is bounded by the binades
// that the diameter, the product and the sum cross, whatever the passes (claim 17): a few
// hundred runs and passes walked as written at the most, each run at most 2048 passes
// walked in integers and one induction of at most 185 levels. Takes a thickness above zero
// and finite numbers; stops as Unfinished after `maxPasses` passes. Throws nothing.
//
//   RunLoop<X>({200, 0, 0}, 0.12, 20)
//       {Left, 750 passes, state {19.99999999999846, 258835.60009999643, 749}}
//   RunLoop<X>({999999, 0, 0}, 0.0001, 0)      Left after 4 999 994 801 passes, at once
//   RunLoop<X>({200, 0, 0}, 1e-15, 20)         NeverEnds: stuck after 0 passes, the sum
//                                              settles at 2^63 after about 1.3e16 passes
//   RunLoop<X>({1e300, 0, 0}, 0.12, 20)        Overflow
template <class X>
LoopOutcome RunLoop(const LoopState& start, double thickness, double inner,
                    std::uint64_t maxPasses = std::numeric_limits<std::uint64_t>::max());

}  // namespace tuvek
