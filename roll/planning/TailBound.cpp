/*
 * Runs the loop engine below a diameter of zero to bound the length that a negative core takes
 * off. The thickness search passes the turns that TailOf counts at an interval's thick end to
 * TailUpperBound at its thin end.
 */
#include "planning/TailBound.h"

#include <cmath>
#include <limits>

#include "extended/SoftExtended.h"
#include "loop/RollLoop.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {

template <class X>
TailFromZero TailOf(double thickness, double inner) {
    if (!std::isfinite(2 * thickness)) {
        return {};
    }
    const LoopOutcome tail = RunLoop<X>({0, 0, 0}, thickness, inner);
    switch (tail.end) {
        case LoopEnd::Left:
            // The pass that leaves is no turn: for 0.12 and -20, 84 passes give 83.
            return {TailFromZero::End::Leaves, tail.passes - 1, tail.work.steps};
        case LoopEnd::NeverEnds:
            return {TailFromZero::End::NeverEnds, 0, tail.work.steps};
        default:
            return {TailFromZero::End::Unknown, 0, tail.work.steps};
    }
}

template <class X>
double TailUpperBound(double lengthAtZero, double thickness, double inner, std::uint64_t turns) {
    if (turns == 0) {
        return lengthAtZero;
    }
    // From 2 × thickness the first pass lands on 0 exactly, then on Z_1, Z_2, …
    const LoopOutcome chain = RunLoop<X>({2 * thickness, lengthAtZero, 0}, thickness, inner, turns);
    // Minus infinity is below every finite target, so the search rules the interval out.
    if (chain.end == LoopEnd::Overflow) {
        return -std::numeric_limits<double>::infinity();
    }
    // For 83 turns the passes land on 0 and Z_1 to Z_82, leaving Z_83 out.
    return chain.state.lengthSum;
}

template TailFromZero TailOf<SoftExtended>(double, double);
template double TailUpperBound<SoftExtended>(double, double, double, std::uint64_t);
#if TUVEK_NATIVE_EXTENDED
template TailFromZero TailOf<NativeExtended>(double, double);
template double TailUpperBound<NativeExtended>(double, double, double, std::uint64_t);
#endif

}  // namespace tuvek
