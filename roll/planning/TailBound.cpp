#include "planning/TailBound.h"

#include <cmath>
#include <limits>

#include "RollLoop.h"
#include "SoftExtended.h"
#if TUVEK_NATIVE_EXTENDED
#include "NativeExtended.h"
#endif

namespace tuvek {

template <class X>
std::optional<std::uint64_t> TailTurns(double thickness, double inner) {
    if (!std::isfinite(2 * thickness)) {
        return std::nullopt;
    }
    const LoopOutcome tail = RunLoop<X>({0, 0, 0}, thickness, inner);
    if (tail.end != LoopEnd::Left) {
        return std::nullopt;
    }
    return tail.passes - 1;
}

template <class X>
double TailUpperBound(double lengthAtZero, double thickness, double inner, std::uint64_t turns) {
    if (turns == 0) {
        return lengthAtZero;
    }
    // From 2 × thickness the first pass lands on 0 exactly, then on Z_1, Z_2, …
    const LoopOutcome chain = RunLoop<X>({2 * thickness, lengthAtZero, 0}, thickness, inner, turns);
    if (chain.end == LoopEnd::Overflow) {
        return -std::numeric_limits<double>::infinity();
    }
    return chain.state.lengthSum;
}

template std::optional<std::uint64_t> TailTurns<SoftExtended>(double, double);
template double TailUpperBound<SoftExtended>(double, double, double, std::uint64_t);
#if TUVEK_NATIVE_EXTENDED
template std::optional<std::uint64_t> TailTurns<NativeExtended>(double, double);
template double TailUpperBound<NativeExtended>(double, double, double, std::uint64_t);
#endif

}  // namespace tuvek
