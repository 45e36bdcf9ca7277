#pragma once

#include <cstdint>

namespace tuvek {

// How the roll's forward calculation (RollCalculation.h) ends for an outer diameter, a core
// and a thickness: what planning needs of it. The pitch and the speed change nothing of
// this (they only divide the length), as long as both are above zero.
struct RollProbe {
    enum class Kind {
        Rejected,   // the inputs describe no roll: 2 × thickness + inner > outer
        Left,       // the loop ended: lengthSum, turnCount and passes hold
        NeverEnds,  // the turns never end
        Overflow,   // the length or the diameter leaves the double range
    };
    Kind kind = Kind::Rejected;
    double lengthSum = 0;
    double turnCount = 0;
    std::uint64_t passes = 0;  // the pass that left included
    double lastDiameter = 0;   // the diameter of the pass that left, below the core
    std::uint64_t steps = 0;   // the loop engine's work for it (RollLoop.h)

    // The roll ended with a length sum of at least `least`.
    bool Reaches(double least) const noexcept { return kind == Kind::Left && lengthSum >= least; }
    // The roll is rejected or ended with a length sum below `least`.
    bool FallsShort(double least) const noexcept {
        return kind == Kind::Rejected || (kind == Kind::Left && lengthSum < least);
    }
    // The roll never ends or overflows.
    bool IsEndless() const noexcept { return kind == Kind::NeverEnds || kind == Kind::Overflow; }

    friend bool operator==(const RollProbe&, const RollProbe&) = default;
};

// The forward calculation for these numbers, in the extended type X. Takes a thickness
// above zero.
//   ProbeRoll<X>(200, 20, 0.12)     {Left, 258835.60009999643, 749, 750, 19.99999999999846, …}
//   ProbeRoll<X>(20.24, 20, 0.12)   {Rejected}
//   ProbeRoll<X>(200, 20, 1e-15)    {NeverEnds}
template <class X>
RollProbe ProbeRoll(double outer, double inner, double thickness);

}  // namespace tuvek
