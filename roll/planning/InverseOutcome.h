#pragma once

#include <cstdint>
#include <optional>

#include "planning/RollProbe.h"

namespace tuvek {

// What a search for the smallest outer diameter or the largest thickness on a grid found
// (OuterSearch.h, ThicknessSearch.h). Indices are the grid's points k (DecimalGrid.h).
struct InverseOutcome {
    enum class End {
        // `index` reaches the target; the neighbour, one step further (a smaller outer
        // diameter, a larger thickness), does not, nor does any point beyond it.
        Found,
        // No point reaches the target: at `index` and beyond it (larger outer diameters,
        // smaller thicknesses) the turns never end, and the points before it fall short.
        NeverEnds,
        // Likewise, but the length leaves the double range.
        Overflow,
        // Outer diameter: no point of the grid, up to its largest (`index`), reaches it.
        BeyondGrid,
        // Thickness: the thinnest point, `index` 1, and all thicker ones fall short.
        TooFew,
        // Thickness: the thinnest point, `index` 1, does not fit between the core and the
        // outer diameter, nor does any thicker one.
        NoneFits,
        // Thickness, on a core below zero: no point thicker than `index` reaches the target;
        // whether one at or below it does, the search could not settle within its bound of
        // work (ThicknessSearch.h).
        Unsettled,
    };
    End end = End::Found;
    std::uint64_t index = 0;
    RollProbe at;  // the forward calculation at `index`
    // Found, NeverEnds, Overflow: the point one step beside `index` towards the points that
    // fall short, when the grid has it, and its forward calculation.
    std::optional<std::uint64_t> neighbourIndex;
    RollProbe neighbour;
    // BeyondGrid for a core of at least zero, whose forward results grow with the outer
    // diameter: whether larger outer diameters, not on the grid, were searched, and the
    // smallest one that reaches the target, if any does.
    bool searchedBeyondGrid = false;
    std::optional<double> outerBeyondGrid;
    // The forward calculations and bound runs that the search made.
    std::uint64_t probes = 0;

    // The outcome at the first point that does not fall short, `index`, whose forward
    // calculation is `probe`: Found where its roll ends, else NeverEnds or Overflow.
    static InverseOutcome SettledAt(std::uint64_t index, const RollProbe& probe) {
        InverseOutcome outcome;
        outcome.index = index;
        outcome.at = probe;
        outcome.end = probe.kind == RollProbe::Kind::NeverEnds  ? End::NeverEnds
                      : probe.kind == RollProbe::Kind::Overflow ? End::Overflow
                                                                : End::Found;
        return outcome;
    }
};

}  // namespace tuvek
