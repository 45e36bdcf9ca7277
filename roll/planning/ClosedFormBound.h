#pragma once

namespace tuvek {

// Whether every roll of this outer diameter and core, for every thickness from `thinnest`
// to `thickest`, that ends, ends with a length sum below `least`: by the closed form of
// its turns with the roundings of every pass and every sum bounded (docs/planning.md,
// claim 12). Unlike the bounds of TailBound.h it keeps the turns above and below zero
// together, so it settles wide intervals also where a core below zero takes nearly as much
// length off as the roll above zero holds. False where it cannot tell: where the
// thickness is within a few units of the diameters' binade, where the turns run to 2^51
// and more, or where the closed form is not falling over the interval. Takes finite
// numbers, 0 < thinnest ≤ thickest.
//
//   LengthBelowOver<X>(200, -201, 0.1, 0.2, 1)      true   (the lengths are about −630 mm)
//   LengthBelowOver<X>(200, -201, 1e-9, 2e-9, 1)    true   (about −6.3E10 mm)
//   LengthBelowOver<X>(200, 20, 0.1, 0.2, 1)        false  (258835 mm and more)
template <class X>
bool LengthBelowOver(double outer, double inner, double thinnest, double thickest, double least);

}  // namespace tuvek
