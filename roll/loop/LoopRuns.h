#pragma once

// Where the roll's loop runs on fixed grids (docs/loop-engine.md, claims 1 to 5 and 9): a
// run of passes that each take the same number of units off the diameter, inside the
// diameter's binade and the loop; the part of it whose products keep one bit length, and
// so one grid of their rounding to 64 bits; and the grids of the length sum's roundings
// for those products, as RegionSum adds them up.

#include <bit>
#include <cstdint>
#include <limits>

#include "loop/RegionSum.h"

namespace tuvek::internal {

inline constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
inline constexpr std::uint64_t kSignificandEnd = std::uint64_t{1} << 53;
inline constexpr int kTinyUlpExponent = -1074;
inline constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

// A finite double as ±units x 2^ulpExponent on the grid of its binade: units in
// [2^52, 2^53) for a normal double, below 2^52 for a subnormal one, which shares the grid
// 2^-1074 with the lowest normal binade.
//   GridOf(-3.0) {negative, -51, 3 x 2^51}
struct Grid {
    bool negative = false;
    int ulpExponent = 0;
    std::uint64_t units = 0;
};
inline Grid GridOf(double value) {
    constexpr int kExponentBias = 1075;  // a double's biased exponent minus this: its ulp exponent
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & (kHiddenBit - 1);
    return {(bits >> 63) != 0, biased == 0 ? kTinyUlpExponent : biased - kExponentBias,
            biased == 0 ? fraction : fraction | kHiddenBit};
}

// ±units x 2^ulpExponent, units in [1, 2^53] and the value a finite double of that grid
// (2^53 units stand for 2^52 units of the binade above).
inline double Compose(bool negative, std::uint64_t units, int ulpExponent) {
    constexpr int kExponentBias = 1075;
    if (units == kSignificandEnd) {
        units = kHiddenBit;
        ++ulpExponent;
    }
    const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
    if (units < kHiddenBit) {
        return std::bit_cast<double>(sign | units);
    }
    const auto biased = static_cast<std::uint64_t>(ulpExponent + kExponentBias);
    return std::bit_cast<double>(sign | (biased << 52) | (units & (kHiddenBit - 1)));
}

// Twice the thickness, exactly: units x 2^exponent.
struct Twice {
    std::uint64_t units = 0;
    int exponent = 0;
};
Twice TwiceOf(double thickness);

// A run of passes that each take the same number of units off the diameter (claim 1): the
// diameter ±units x 2^ulpExponent before the first, `step` units a pass towards minus
// infinity, `passes` passes. Every pass of it has its exact difference inside the
// diameter's binade (for the grid 2^-1074, its result on the diameter's side of zero and
// below 2^53 units), keeps the loop (a new diameter not below the inner one) and stores a
// finite double; the pass after it fails one of these.
struct DiameterRun {
    bool negative = false;
    int ulpExponent = 0;
    std::uint64_t units = 0;
    std::uint64_t step = 0;
    std::uint64_t passes = 0;
};

// The run from `diameter`, if there is one of at least one pass. A step of 0 is a diameter
// that no pass changes any more (passes kUnbounded); false for a diameter of 0, for one that
// the next pass takes out of its binade or out of the loop, and for odd units at a tie of
// the rounding, whose pass to even units is walked as written.
bool FindDiameterRun(double diameter, const Twice& twice, double inner, DiameterRun& run);

// The diameters ±n x 2^ulpExponent that keep the loop: for positive diameters those with
// n >= the bound, for negative ones those with n <= the bound (kUnbounded and 2^62: none
// below and all of them, as far as a binade goes).
std::uint64_t InnerBound(double inner, bool negative, int ulpExponent);

// The product of a pass that leaves `units` units on the grid 2^ulpExponent: ±units x
// 3.14159 = ±units x kPiUnits in the local unit 2^localExponent, an integer of `bits`
// bits, whose rounding to 64 bits drops `drop` of them (claim 3).
struct ProductGrid {
    int localExponent = 0;
    int bits = 0;
    int drop = 0;
};
ProductGrid ProductOf(std::uint64_t units, int ulpExponent);

// The passes of `run` (whose step is not zero) from the first on whose products keep the
// bit length of the first one's, `product`.
std::uint64_t ProductPasses(const DiameterRun& run, const ProductGrid& product);

// The sum's part of a run whose first pass leaves `firstUnits` on the diameter's grid: the
// sum's units and binade and the grids of its roundings (claims 4, 5 and 9), the products
// oriented by the sum's sign, and the sum's sign and unit, for passes whose diameter changes
// by `step` units; a sum at a power of two that the products take lower counts as the top
// of the binade below. False for a sum of zero, and where the product's grid comes within
// two bits of the sum's unit.
bool SumRunOf(double lengthSum, std::uint64_t firstUnits, bool diameterNegative,
              const ProductGrid& product, std::uint64_t step, SumRun& sum, bool& sumNegative,
              int& sumUlpExponent);

}  // namespace tuvek::internal
