#pragma once

#include "planning/DecimalGrid.h"
#include "planning/InverseOutcome.h"

namespace tuvek {

// The largest thickness on `grid` whose roll, with this outer diameter and core, ends with
// a length sum of at least `least` (mm): the forward calculation at the answer's point
// reaches it and at the point one step thicker it does not, nor at any thicker one.
// docs/planning.md proves it: for a core of at least zero the forward length falls as the
// thickness grows (claims 1 to 5), so the last point that reaches it is found by galloping
// out from the closed form's estimate and halving; for a core below zero, thicknesses are
// ruled out interval by interval by two bounds (claims 6 to 8, 11 and 12), and where they
// do not settle a point, run by run of equal turn counts, in each of which the length
// falls (claim 9). When no point reaches it, the outcome says whether the thinnest point
// falls short or does not fit, or whether the turns of thinner webs never end or their
// length overflows. On a core below zero the search spends at most a bound of work (claim
// 13): where it would need more, it stops, Unsettled, and says down to which thickness no
// point reaches the target.
//
// Takes a finite outer diameter, a core of at least kLowestCore (TailBound.h) and a
// finite `least` above zero. On a step of "0,001":
//   LargestThickness<X>(200, 20, grid, 258804)   Found 120 ("0,120", 258835.60 mm), its
//                                                neighbour 121 ("0,121", 256706.13 mm)
//   LargestThickness<X>(200, 20, grid, 1e9)      TooFew: "0,001" gives 31101395.43 mm
//   LargestThickness<X>(20.001, 20, grid, 1)     NoneFits
template <class X>
InverseOutcome LargestThickness(double outer, double inner, const DecimalGrid& grid, double least);

}  // namespace tuvek
