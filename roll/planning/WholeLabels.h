#pragma once

#include <cstdint>
#include <optional>

#include "text/BigNatural.h"
#include "text/ExactDecimal.h"

namespace tuvek {

// The counts of whole labels, exactly (docs/planning.md, claim 14). The roll's length is
// the loop's length sum, a double in mm; the leader and the trailer (the web without labels
// at its start and its end, in mm, each at least zero) come off it and the rest is divided
// by the pitch, all in exact arithmetic (DyadicNumber.h) with no rounding before the floor. The
// roll's own figure "Počet etiket" is the quotient rounded in extended precision and shown with
// tenths; it can round up onto a whole number that the exact quotient does not reach.

// ⌊(lengthSum − leader − trailer) / pitch⌋, or 0 when the leader and the trailer take the
// whole length or more (so also for a length below zero). Takes finite numbers, a leader
// and a trailer of at least zero and a pitch above zero.
//   WholeLabels(258835.60009999643, 0, 0, 62.993)   4108 (the quotient is 4108.958…)
//   WholeLabels(258835.60009999643, 0, 0, 63)       4108
//   WholeLabels(630, 30, 0, 60)                     10 (600 / 60 exactly)
//   WholeLabels(630, 31, 0, 60)                     9
BigNatural WholeLabels(double lengthSum, double leader, double trailer, double pitch);

// ⌊length / pitch⌋ of two exact decimals (docs/planning.md, claim 17): the whole labels
// on a ribbon, which is used at the pitch, the digits typed and nothing rounded. Takes a
// length and a pitch above zero.
//   WholeLabels(450000, 63)          7142 (7142.857…)
//   WholeLabels(304800, 101,6)       3000 (1000 ft of 4 in)
//   WholeLabels(300, 0,1)            3000 (the double of 0,1 is above a tenth: 2999 in doubles)
BigNatural WholeLabels(const ExactDecimal& length, const ExactDecimal& pitch);

// The least length sum that gives `labels` whole labels: exactly leader + trailer +
// labels × pitch, as the smallest double at least as long (+∞ beyond the double range). A
// length sum L gives at least `labels` whole labels exactly when L ≥ this.
//   LengthForLabels(4108, 0, 0, 63)   258804 (exactly)
//   LengthForLabels(3, 0, 0, 0.1)     0.30000000000000004 (3 × 0.1000000000000000055… up)
double LengthForLabels(std::uint64_t labels, double leader, double trailer, double pitch);

// The labels in each lane needed for `labels` across `across` lanes: ⌈labels / across⌉.
// Takes an `across` above zero.
//   LabelsPerLane(5000, 3)   1667
//   LabelsPerLane(5001, 3)   1667
//   LabelsPerLane(5002, 3)   1668
std::uint64_t LabelsPerLane(std::uint64_t labels, std::uint64_t across);

// The rolls (or ribbons) that an order of `order` labels needs when each gives
// `labelsInAll`: ⌈order / labelsInAll⌉, in integers; nothing when each gives none.
//   PiecesForOrder(100000, 4108)   25
//   PiecesForOrder(8216, 4108)     2
//   PiecesForOrder(8217, 4108)     3
//   PiecesForOrder(5, 0)           nothing
std::optional<std::uint64_t> PiecesForOrder(std::uint64_t order, const BigNatural& labelsInAll);

}  // namespace tuvek
