#pragma once

#include <cstdint>

namespace tuvek {

// For a core below zero, the part of a roll's loop below a diameter of zero, its tail,
// takes length off: the length then falls as the roll grows by the turn that the core
// gains. These bound every tail by the one that starts at a diameter of exactly zero
// (docs/planning.md, claims 6 and 7).

// The tail from zero: the loop from a diameter of exactly 0 with this thickness and core.
struct TailFromZero {
    enum class End {
        Leaves,     // it counts the `turns` diameters Z_1 … Z_c at or above the core
        NeverEnds,  // its diameter sticks at or above the core: so does that of every roll
                    // of this core and of this thickness or a thinner one that gets below 0
        Unknown,    // twice the thickness is beyond the double range, or its length leaves
                    // the range (it cannot for a core of at least kLowestCore)
    };
    End end = End::Unknown;
    std::uint64_t turns = 0;
    std::uint64_t steps = 0;  // the loop engine's work for it

    friend bool operator==(const TailFromZero&, const TailFromZero&) = default;
};

//   TailOf<X>(0.12, -20)      {Leaves, 83, …}   (Z_83 = -19.92…, Z_84 = -20.16…)
//   TailOf<X>(0.12, -0.1)     {Leaves, 0, …}
//   TailOf<X>(1e-300, -20)    {NeverEnds, 0, …}
template <class X>
TailFromZero TailOf(double thickness, double inner);

// At least the length sum of every roll of this thickness and core (below zero) whose loop
// has a length sum of `lengthAtZero` after its last diameter at or above zero, when the
// tail from zero has `turns` turns at that thickness or at a larger one: the loop started
// at 0 with that length sum, for `turns` passes. −∞ when that length leaves the range.
//   TailUpperBound<X>(1000, 0.12, -20, 0)    1000
//   TailUpperBound<X>(1e6, 0.12, -20, 83)    1e6 less about 3.14159 × 0.24 × (1 + … + 82)
template <class X>
double TailUpperBound(double lengthAtZero, double thickness, double inner, std::uint64_t turns);

// The lowest core that the searches take. Below it the tail's length could leave the
// double range, which the bounds do not follow (docs/planning.md, claim 8).
inline constexpr double kLowestCore = -1e290;

}  // namespace tuvek
