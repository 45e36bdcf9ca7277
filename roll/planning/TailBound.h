#pragma once

#include <cstdint>
#include <optional>

namespace tuvek {

// For a core below zero, the part of a roll's loop below a diameter of zero, its tail,
// takes length off: the length then falls as the roll grows by the turn that the core
// gains. These bound every tail by the one that starts at a diameter of exactly zero
// (docs/planning.md, claims 6 and 7).

// The turns of the tail from zero: the loop from a diameter of exactly 0 with this
// thickness and core counts the c diameters Z_1 … Z_c at or above the core. Nothing when
// that loop never leaves, when twice the thickness is beyond the double range, or when its
// length leaves the range (it cannot for a core of at least kLowestCore).
//   TailTurns<X>(0.12, -20)    83   (Z_83 = -19.92…, Z_84 = -20.16…)
//   TailTurns<X>(0.12, -0.1)   0
template <class X>
std::optional<std::uint64_t> TailTurns(double thickness, double inner);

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
