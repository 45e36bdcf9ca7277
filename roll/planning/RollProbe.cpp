#include "planning/RollProbe.h"

#include "RollCalculation.h"
#include "SoftExtended.h"
#if TUVEK_NATIVE_EXTENDED
#include "NativeExtended.h"
#endif

namespace tuvek {

template <class X>
RollProbe ProbeRoll(double outer, double inner, double thickness) {
    const BasicRollCalculation<X> calculation({outer, inner, thickness, 1, 1}, '.');
    if (calculation.Rejected()) {
        return {};
    }
    const LoopOutcome& loop = calculation.Loop();
    switch (loop.end) {
        case LoopEnd::Left:
            return {RollProbe::Kind::Left, loop.state.lengthSum, loop.state.turnCount, loop.passes,
                    loop.state.diameter};
        case LoopEnd::NeverEnds:
            return {RollProbe::Kind::NeverEnds};
        default:
            return {RollProbe::Kind::Overflow};
    }
}

template RollProbe ProbeRoll<SoftExtended>(double, double, double);
#if TUVEK_NATIVE_EXTENDED
template RollProbe ProbeRoll<NativeExtended>(double, double, double);
#endif

}  // namespace tuvek
