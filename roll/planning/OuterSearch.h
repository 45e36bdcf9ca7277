#pragma once

#include "planning/DecimalGrid.h"
#include "planning/InverseOutcome.h"

namespace tuvek {

// The smallest outer diameter on `grid` whose roll, with this core and thickness, ends
// with a length sum of at least `least` (mm): the forward calculation at the answer's
// point reaches it and at the point one step smaller it does not, nor at any smaller one.
// docs/planning.md proves it, claim by claim: for a core of at least zero the forward
// length grows with the outer diameter (claims 1 to 5), so the first point that reaches it
// is found by galloping out from the closed form's estimate and halving; for a core below
// zero a bound that grows with the outer diameter rules out every point below some index
// (claims 6 to 8), and from there the points are looked at run by run of equal turn counts,
// in each of which the length grows (claim 9). When no point reaches it, the outcome says
// whether the turns never end or the length overflows from some point on, or whether the
// grid ends first; for a core of at least zero, outer diameters beyond the grid are then
// searched as doubles (claim 10).
//
// Takes a thickness above zero and finite, a core of at least kLowestCore (TailBound.h)
// and a finite `least` above zero.
//
// Grid points are the step's multiples (DecimalGrid.h); on a step of "0,01":
//   SmallestOuter<X>(20, 0.12, grid, 258804)   Found 19999 ("199,99", 258812.07 mm), its
//                                              neighbour 19998 ("199,98", 258788.54 mm)
//   SmallestOuter<X>(-20, 0.12, grid, 258804)  Found 19998 ("199,98")
//   SmallestOuter<X>(20, 0.12, grid, 1e40)     NeverEnds from 225179981368524826
//                                              ("2251799813685248,26"), where 0,12 mm no
//                                              longer changes the diameter
template <class X>
InverseOutcome SmallestOuter(double inner, double thickness, const DecimalGrid& grid, double least);

}  // namespace tuvek
