/*
 * Counts whole labels by exact floor or ceiling, so that a quotient just below a whole number is
 * never lifted onto it. Lengths in doubles go through DyadicNumber, typed decimals through
 * BigNatural. The inverse direction, labels to length, sums exactly and rounds once.
 */
#include "planning/WholeLabels.h"

#include "planning/DyadicNumber.h"

namespace tuvek {
namespace {

std::uint64_t CeilingQuotient(std::uint64_t numerator, std::uint64_t denominator) {
    // Adding denominator − 1 first could wrap past 2^64; testing the remainder cannot. 5002 / 3
    // gives 1667 + 1.
    return numerator / denominator + (numerator % denominator != 0 ? 1 : 0);
}

}  // namespace

BigNatural WholeLabels(double lengthSum, double leader, double trailer, double pitch) {
    const DyadicNumber labelled = DyadicNumber::FromDouble(lengthSum) -
                                  DyadicNumber::FromDouble(leader) -
                                  DyadicNumber::FromDouble(trailer);
    if (labelled.IsNegative()) {
        return {};
    }
    return labelled.FloorQuotient(pitch);
}

BigNatural WholeLabels(const ExactDecimal& length, const ExactDecimal& pitch) {
    // L·10^a / (P·10^b): the power of ten goes to the side that keeps it whole.
    const long long shift = length.Exponent() - pitch.Exponent();
    // For 304800 over 101,6 (1016 × 10^-1) shift is 1, so the numerator becomes 3048000 and
    // 3048000 / 1016 = 3000.
    const BigNatural scale =
        BigNatural::PowerOf(10, static_cast<unsigned>(shift < 0 ? -shift : shift));
    BigNatural numerator = BigNatural::FromDecimal(length.Digits());
    BigNatural denominator = BigNatural::FromDecimal(pitch.Digits());
    if (shift >= 0) {
        numerator = numerator * scale;
    } else {
        denominator = denominator * scale;
    }
    return numerator.DividedBy(denominator).quotient;
}

double LengthForLabels(std::uint64_t labels, double leader, double trailer, double pitch) {
    // The only rounding comes last and goes up: a length rounded down would hold one label fewer.
    return (DyadicNumber::FromDouble(leader) + DyadicNumber::FromDouble(trailer) +
            DyadicNumber::FromDouble(pitch).Times(labels))
        .CeilingDouble();
}

std::uint64_t LabelsPerLane(std::uint64_t labels, std::uint64_t across) {
    return CeilingQuotient(labels, across);
}

std::optional<std::uint64_t> PiecesForOrder(std::uint64_t order, const BigNatural& labelsInAll) {
    if (labelsInAll.IsZero()) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> perRoll = labelsInAll.ToUint64();
    // A count beyond 64 bits exceeds any order, so one piece covers it.
    if (!perRoll.has_value() || *perRoll >= order) {
        return order == 0 ? 0 : 1;
    }
    return CeilingQuotient(order, *perRoll);
}

}  // namespace tuvek
