#include "loop/LoopRuns.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "extended/WideInteger.h"
#include "loop/Pi.h"

namespace tuvek::internal {
namespace {

constexpr std::uint64_t kFractionMask = kHiddenBit - 1;
constexpr int kExponentBias = 1075;  // a double's biased exponent minus this: its ulp exponent
// 3.14159 = kPiUnits x 2^kPiExponent, kPiUnits with 53 bits.
constexpr std::uint64_t kPiUnits = (std::bit_cast<std::uint64_t>(kPi) & kFractionMask) | kHiddenBit;
constexpr int kPiExponent =
    static_cast<int>(std::bit_cast<std::uint64_t>(kPi) >> 52) - kExponentBias;

// units / 2^drop rounded to nearest, ties to even; drop >= 1.
std::uint64_t RoundUnits(std::uint64_t units, int drop) {
    if (drop >= 64) {
        return 0;
    }
    const std::uint64_t kept = units >> drop;
    const std::uint64_t rest = units & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    return rest > half || (rest == half && (kept & 1) != 0) ? kept + 1 : kept;
}

// units / 2^drop rounded up, for units above zero (twice a thickness); drop >= 1.
std::uint64_t CeilingOf(std::uint64_t units, int drop) {
    if (drop >= 64) {
        return 1;
    }
    return (units >> drop) + ((units & ((std::uint64_t{1} << drop) - 1)) != 0 ? 1 : 0);
}

// The least units whose product has at least `bits` bits, ceil(2^(bits - 1) / kPiUnits),
// for every bit length of a product of a diameter's units.
struct LeastUnits {
    std::array<std::uint64_t, 108> units{};
    constexpr LeastUnits() {
        for (int bits = 1; bits < 108; ++bits) {
            units[bits] = static_cast<std::uint64_t>((Bit(bits - 1) + kPiUnits - 1) / kPiUnits);
        }
    }
};
constexpr LeastUnits kLeastUnits;

}  // namespace

Twice TwiceOf(double thickness) {
    const Grid grid = GridOf(thickness);
    return {grid.units, grid.ulpExponent + 1};
}

namespace {

// inner x 2^-ulpExponent as std::ldexp gives it, without the library call: a product with
// a power of two is rounded once, as ldexp rounds, and a scale up in two steps meets no
// rounding but the overflow that ldexp meets too. ulpExponent is in [-1074, 971].
double ScaleToUnits(double inner, int ulpExponent) {
    const auto power = [](int exponent) {
        return std::bit_cast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
    };
    if (ulpExponent >= -1022) {
        return inner * power(-ulpExponent);  // 2^-ulpExponent is a normal double
    }
    return inner * power(1022) * power(-ulpExponent - 1022);
}

}  // namespace

std::uint64_t InnerBound(double inner, bool negative, int ulpExponent) {
    constexpr double kFar = 0x1p62;
    if (!negative) {
        if (!(inner > 0)) {
            return 0;
        }
        const double scaled = ScaleToUnits(inner, ulpExponent);
        return scaled >= kFar ? kUnbounded : static_cast<std::uint64_t>(std::ceil(scaled));
    }
    if (!(inner < 0)) {
        return 0;  // no negative diameter stays
    }
    const double scaled = ScaleToUnits(-inner, ulpExponent);
    return scaled >= kFar ? std::uint64_t{1} << 62 : static_cast<std::uint64_t>(std::floor(scaled));
}

bool FindDiameterRun(double diameter, const Twice& twice, double inner, DiameterRun& run) {
    if (diameter == 0) {
        return false;
    }
    const Grid grid = GridOf(diameter);
    run.negative = grid.negative;
    run.ulpExponent = grid.ulpExponent;
    run.units = grid.units;
    // Twice the thickness over the diameter's unit, and the span it may take the diameter.
    const int toUnits = twice.exponent - grid.ulpExponent;
    const int thicknessBits = BitLength(twice.units);
    if (thicknessBits + toUnits > 53) {
        return false;  // a pass takes the diameter out of its binade at once
    }
    std::uint64_t low = 0;   // positive diameters: units from here up
    std::uint64_t high = 0;  // negative diameters: units up to here
    if (grid.ulpExponent == kTinyUlpExponent) {
        // Up to 2^-1021 every difference is exact (claim 2): twice the thickness is a whole
        // number of these units.
        run.step = twice.units << toUnits;
        low = run.step + 1;
        high = kSignificandEnd - 1 - run.step;
    } else {
        // Rounded to 64 bits on the grid 2^-11 of the unit, then to the unit itself (claim 1).
        const std::uint64_t fine = toUnits + 11 >= 0 ? twice.units << (toUnits + 11)
                                                     : RoundUnits(twice.units, -(toUnits + 11));
        const std::uint64_t nearest = (fine + 0x400) >> 11;
        const bool tie = ((fine + 0x400) & 0x7FF) == 0;
        if (tie) {
            // The diameter's last unit ends even: from an even one the even candidate; an
            // odd diameter takes its one odd step as written first.
            if ((run.units & 1) != 0) {
                return false;
            }
            run.step = (nearest & 1) == 0 ? nearest : nearest - 1;
        } else {
            run.step = nearest;
        }
        const std::uint64_t floorUnits =
            toUnits >= 0 ? twice.units << toUnits : twice.units >> std::min(-toUnits, 63);
        const std::uint64_t ceilingUnits =
            toUnits >= 0 ? twice.units << toUnits : CeilingOf(twice.units, -toUnits);
        // The exact difference stays in the diameter's binade. (In the top binade the
        // store may still round up to 2^1024; the core, which is finite, stops the run first.)
        low = kHiddenBit + ceilingUnits;
        high = kSignificandEnd - 1 - floorUnits;
    }
    if (run.step == 0) {
        run.passes = kUnbounded;  // stuck: the stuck phase takes over
        return !grid.negative ? run.units >= low : run.units <= high;
    }
    const std::uint64_t bound = InnerBound(inner, grid.negative, grid.ulpExponent);
    if (!grid.negative) {
        if (run.units < low || run.units < bound) {
            return false;
        }
        const std::uint64_t inRun = (run.units - low) / run.step + 1;
        const std::uint64_t staying = (run.units - bound) / run.step;
        run.passes = std::min(inRun, staying);
    } else {
        if (run.units > high || run.units > bound) {
            return false;
        }
        const std::uint64_t inRun = (high - run.units) / run.step + 1;
        const std::uint64_t staying = (bound - run.units) / run.step;
        run.passes = std::min(inRun, staying);
    }
    return run.passes != 0;
}

ProductGrid ProductOf(std::uint64_t nextUnits, int ulpExponent) {
    const int bits = BitLength(UWide{nextUnits} * kPiUnits);
    return {ulpExponent + kPiExponent, bits, std::max(0, bits - 64)};
}

std::uint64_t ProductPasses(const DiameterRun& run, const ProductGrid& product) {
    if (!run.negative) {
        // the diameter falls: units - (j + 1) x step stays at or above 2^(bits - 1) / π
        // (the first pass's units, below run.units, are at least that)
        const std::uint64_t lowest = kLeastUnits.units[product.bits];
        return (run.units - lowest) / run.step;
    }
    // it grows: up to the last units below the next bit length (the first pass's units,
    // above run.units, are at most that)
    const std::uint64_t highest = kLeastUnits.units[product.bits + 1] - 1;
    return (highest - run.units) / run.step;
}

bool SumRunOf(double lengthSum, std::uint64_t firstUnits, bool diameterNegative,
              const ProductGrid& product, std::uint64_t step, SumRun& sum, bool& sumNegative,
              int& sumUlpExponent) {
    if (lengthSum == 0) {
        return false;
    }
    const Grid grid = GridOf(lengthSum);
    const bool falls = diameterNegative != grid.negative;
    sumNegative = grid.negative;
    sumUlpExponent = grid.ulpExponent;
    sum.units = grid.units;
    sum.binade = BitLength(grid.units) - 1;
    if (falls && grid.units == kHiddenBit && grid.ulpExponent > kTinyUlpExponent) {
        // A power of two whose passes fall below it: the top of the binade below (claim 9).
        sum.units = kSignificandEnd;
        --sumUlpExponent;
    }
    sum.ulpExponent = sumUlpExponent;
    sum.localExponent = product.localExponent;
    sum.roundings = SumRoundingsOf(sum.binade, sumUlpExponent, product.localExponent, product.drop);
    if (sum.roundings.store - sum.roundings.sum < 2) {
        return false;  // the product reaches the sum's own unit
    }
    const SWide magnitude = static_cast<SWide>(UWide{firstUnits} * kPiUnits);
    sum.product = falls ? -magnitude : magnitude;
    const auto change = static_cast<SWide>(UWide{step} * kPiUnits);
    sum.productStep = sumNegative ? change : -change;
    return true;
}

}  // namespace tuvek::internal
