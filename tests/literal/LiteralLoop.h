#pragma once

// The roll's loop written literally, pass by pass, in an extended-precision type: the
// reference that the tests, the benchmarks and the fuzz targets hold the calculation
// against. It is the loop as it reads, with the outcomes it can come to spelled out:
//
//   diameter = (X(diameter) - X(thickness) * X(2.0)).ToDouble();   leave if below inner
//   lengthSum = (X(diameter) * X(3.14159) + X(lengthSum)).ToDouble();
//   turnCount = (X(turnCount) + X::FromUint64(1)).ToDouble();
//
// A store beyond the double range is the overflow. Once a pass changes neither the diameter
// nor the length sum, every later pass is the same pass again: the loop never ends.

#include <cmath>
#include <cstdint>
#include <limits>

namespace tuvek::literal {

// The working values of the loop.
struct LoopState {
    double diameter = 0;
    double lengthSum = 0;
    double turnCount = 0;

    friend bool operator==(const LoopState&, const LoopState&) = default;
};

enum class LoopEnd {
    Left,        // a pass took the diameter below the inner diameter
    NeverEnds,   // the diameter and the length sum no longer change
    Overflow,    // the store of the diameter or of the length sum left the double range
    Unfinished,  // none of these within the limit of passes
};

struct LoopWalk {
    LoopEnd end = LoopEnd::Unfinished;
    // Left: the passes, the one that left included. Overflow: the passes, the one whose
    // store overflowed included. NeverEnds: the passes after which nothing but the turn
    // count changes any more. Unfinished: the limit.
    std::uint64_t passes = 0;
    // The passes after which the diameter no longer changes; the largest value when it
    // still did at the end.
    std::uint64_t stuckAfter = std::numeric_limits<std::uint64_t>::max();
    // Left: after the pass that left (the diameter below the inner one, the length and the
    // turns of the last turn counted). Overflow: before the pass that overflowed.
    // NeverEnds: where the diameter and the length settled, with the turns up to there.
    // Unfinished: after the last pass walked.
    LoopState state;
};

// A pass's two stores, as the loop writes them: the new diameter, with twiceThickness =
// X(thickness) * X(2.0), and the new length sum from the new diameter, with pi =
// X(3.14159).
template <class X>
double DiameterAfter(double diameter, const X& twiceThickness) {
    return (X(diameter) - twiceThickness).ToDouble();
}

template <class X>
double LengthAfter(double newDiameter, double lengthSum, const X& pi) {
    return (X(newDiameter) * pi + X(lengthSum)).ToDouble();
}

// Walks the loop from `start` for at most `limit` passes.
//
//   WalkLoop<X>({200, 0, 0}, 0.12, 20, 1000)   Left after 750 passes, 749 turns
//   WalkLoop<X>({200, 0, 0}, 1e-15, 20, 1000)  Unfinished: the diameter stuck at once,
//                                              the sum keeps growing for some 2^53 passes
template <class X>
LoopWalk WalkLoop(const LoopState& start, double thickness, double inner, std::uint64_t limit) {
    const X twiceThickness = X(thickness) * X(2.0);
    const X pi(3.14159);
    const X one = X::FromUint64(1);
    LoopWalk walk;
    LoopState& state = walk.state;
    state = start;
    while (walk.passes < limit) {
        const double diameter = DiameterAfter(state.diameter, twiceThickness);
        if (std::isinf(diameter)) {
            walk.end = LoopEnd::Overflow;
            ++walk.passes;
            return walk;
        }
        if (diameter < inner) {
            walk.end = LoopEnd::Left;
            ++walk.passes;
            state.diameter = diameter;
            return walk;
        }
        const bool stuck = diameter == state.diameter;
        if (stuck && walk.stuckAfter > walk.passes) {
            walk.stuckAfter = walk.passes;
        }
        const double lengthSum = LengthAfter(diameter, state.lengthSum, pi);
        if (std::isinf(lengthSum)) {
            walk.end = LoopEnd::Overflow;
            ++walk.passes;
            return walk;
        }
        const double turnCount = (X(state.turnCount) + one).ToDouble();
        if (stuck && lengthSum == state.lengthSum) {
            walk.end = LoopEnd::NeverEnds;
            return walk;
        }
        state = {diameter, lengthSum, turnCount};
        ++walk.passes;
    }
    return walk;
}

}  // namespace tuvek::literal
