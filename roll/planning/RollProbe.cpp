/*
 * Runs the forward calculation for one roll and condenses its outcome into the figures that the
 * planning searches compare.
 */
#include "planning/RollProbe.h"

#include "calculation/RollCalculation.h"
#include "extended/SoftExtended.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {

template <class X>
RollProbe ProbeRoll(double outer, double inner, double thickness) {
    const BasicRollCalculation<X> calculation({outer, inner, thickness, 1, 1}, '.');
    // A default probe has the kind Rejected and zero steps.
    if (calculation.Rejected()) {
        return {};
    }
    const LoopOutcome& loop = calculation.Loop();
    RollProbe probe;
    probe.steps = loop.work.steps;
    // The figures are filled in only when the loop left; steps is already set for each end.
    switch (loop.end) {
        case LoopEnd::Left:
            probe.kind = RollProbe::Kind::Left;
            probe.lengthSum = loop.state.lengthSum;
            probe.turnCount = loop.state.turnCount;
            probe.passes = loop.passes;
            probe.lastDiameter = loop.state.diameter;
            break;
        case LoopEnd::NeverEnds:
            probe.kind = RollProbe::Kind::NeverEnds;
            break;
        default:
            probe.kind = RollProbe::Kind::Overflow;
            break;
    }
    return probe;
}

// The template's body is visible only here, so each extended type needs its instantiation.
template RollProbe ProbeRoll<SoftExtended>(double, double, double);
#if TUVEK_NATIVE_EXTENDED
template RollProbe ProbeRoll<NativeExtended>(double, double, double);
#endif

}  // namespace tuvek
