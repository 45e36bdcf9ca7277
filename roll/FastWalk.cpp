#include "FastWalk.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "SoftExtended.h"
#include "Uint128.h"
#if TUVEK_NATIVE_EXTENDED
#include "NativeExtended.h"
#endif

namespace tuvek {
namespace {

using internal::MultiplyWide;
using internal::Uint128;

constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
constexpr std::uint64_t kSignificandEnd = std::uint64_t{1} << 53;
constexpr std::uint64_t kFractionMask = kHiddenBit - 1;
constexpr int kExponentBias = 1075;  // a double's biased exponent minus this: its ulp exponent
constexpr int kSubnormalUlpExponent = -1074;
constexpr int kTopUlpExponent = 971;  // the ulp exponent of the top binade
constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();
// Above any count of units of a double's grid.
constexpr std::uint64_t kBeyondUnits = std::uint64_t{1} << 62;
// A diameter of at least so many units keeps the product units × π above 2^64, so that
// rounding it to 64 bits always drops bits.
constexpr std::uint64_t kMinProductUnits = std::uint64_t{1} << 12;

// π = kPiUnits × 2^kPiExponent, kPiUnits with 53 bits.
constexpr std::uint64_t kPiUnits = (std::bit_cast<std::uint64_t>(kPi) & kFractionMask) | kHiddenBit;
constexpr int kPiExponent =
    static_cast<int>(std::bit_cast<std::uint64_t>(kPi) >> 52) - kExponentBias;

// Whether some product n × kPiUnits of L bits (65 ≤ L ≤ 106: diameters of 2^12 units and
// more) rounds up to 2^L when rounded to 64 bits. That takes a multiple of kPiUnits within
// 2^(L − 65) below 2^L, and there is at most one multiple in so short a span.
constexpr bool SomeProductRoundsUpToAPowerOfTwo() {
    std::uint64_t remainder = 1;  // 2^L mod kPiUnits
    for (int length = 1; length <= 106; ++length) {
        remainder = remainder * 2 % kPiUnits;
        if (length >= 65 && remainder != 0 && remainder <= std::uint64_t{1} << (length - 65)) {
            return true;
        }
    }
    return false;
}
// So the rounded product never needs a 65th bit.
static_assert(!SomeProductRoundsUpToAPowerOfTwo());

// A finite nonzero double as ±units × 2^ulpExponent on its own grid: units in [2^52, 2^53)
// for a normal double, in [1, 2^52) for a subnormal one (whose ulp exponent is that of the
// lowest normal binade too).
struct Grid {
    bool negative = false;
    int ulpExponent = 0;
    std::uint64_t units = 0;
};

bool Decompose(double value, Grid& grid) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & kFractionMask;
    if (biased == 0x7FF || (biased == 0 && fraction == 0)) {
        return false;
    }
    grid.negative = (bits >> 63) != 0;
    grid.ulpExponent = biased == 0 ? kSubnormalUlpExponent : biased - kExponentBias;
    grid.units = biased == 0 ? fraction : fraction | kHiddenBit;
    return true;
}

// ±units × 2^ulpExponent, units in [1, 2^53] and the value a finite double.
double Compose(bool negative, std::uint64_t units, int ulpExponent) {
    if (units == kSignificandEnd) {  // a sum or difference that rounded up to the next binade
        units = kHiddenBit;
        ++ulpExponent;
    }
    const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
    if (units < kHiddenBit) {  // subnormal
        return std::bit_cast<double>(sign | units);
    }
    const auto biased = static_cast<std::uint64_t>(ulpExponent + kExponentBias);
    return std::bit_cast<double>(sign | (biased << 52) | (units & kFractionMask));
}

Uint128 Add(const Uint128& a, const Uint128& b) {
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

Uint128 Negate(const Uint128& a) {
    return Add({~a.hi, ~a.lo}, {0, 1});
}

// 2 × thickness = units × 2^exponent exactly.
struct TwiceThickness {
    std::uint64_t units = 0;
    int exponent = 0;
};

// T / 2^ulpExponent, rounded down and up; false when it is 2^54 or more, beyond every
// region.
bool UnitsOf(const TwiceThickness& t, int ulpExponent, std::uint64_t& floor,
             std::uint64_t& ceiling) {
    const int shift = t.exponent - ulpExponent;
    if (shift >= 0) {
        if (64 - std::countl_zero(t.units) + shift > 54) {
            return false;
        }
        floor = ceiling = t.units << shift;
        return true;
    }
    if (shift <= -64) {
        floor = 0;
        ceiling = 1;
        return true;
    }
    const int drop = -shift;
    floor = t.units >> drop;
    ceiling = floor + ((t.units & ((std::uint64_t{1} << drop) - 1)) != 0 ? 1 : 0);
    return true;
}

// Where every pass from a diameter ±units × 2^ulpExponent with units in [lowUnits,
// highUnits] works on fixed grids: the diameter in one binade (or subnormal), the exact
// difference diameter − T in one binade of the same sign. Both roundings of the difference
// then depend on the diameter only through the parity of its last unit in a tie, and the
// first pass in the region fixes that parity: from the second pass on, every pass takes
// off the same number of units.
struct Region {
    bool negative = false;
    int ulpExponent = 0;
    std::uint64_t lowUnits = 0;
    std::uint64_t highUnits = 0;
};

bool Contains(const Region& region, const Grid& diameter) {
    return diameter.negative == region.negative && diameter.ulpExponent == region.ulpExponent &&
           diameter.units >= region.lowUnits && diameter.units <= region.highUnits;
}

// The region of the pass from `diameter`, if that pass lies in one.
bool FindRegion(const Grid& diameter, const TwiceThickness& t, Region& region) {
    std::uint64_t floor = 0;
    std::uint64_t ceiling = 0;
    if (!UnitsOf(t, diameter.ulpExponent, floor, ceiling)) {
        return false;
    }
    region.negative = diameter.negative;
    region.ulpExponent = diameter.ulpExponent;
    if (diameter.units >= kHiddenBit) {
        if (!diameter.negative) {
            // n·u − T ≥ 2^52·u
            region.lowUnits = kHiddenBit + ceiling;
            region.highUnits = kSignificandEnd - 1;
        } else {
            // n·u + T < 2^53·u; in the top binade below the largest double, so that the
            // store of the difference stays finite.
            const std::uint64_t top =
                diameter.ulpExponent == kTopUlpExponent ? kSignificandEnd - 1 : kSignificandEnd;
            region.lowUnits = kHiddenBit;
            region.highUnits = floor < top ? top - floor - 1 : 0;
        }
    } else {
        // Subnormal: T is a whole number of units, the difference is exact, and its binade
        // (in the extended format, where it is normal) must stay below the doubles' normal
        // range.
        if (floor != ceiling) {
            return false;
        }
        std::uint64_t difference = 0;
        if (!diameter.negative) {
            if (diameter.units <= floor) {
                return false;
            }
            difference = diameter.units - floor;
        } else {
            difference = diameter.units + floor;
            if (difference >= kHiddenBit) {
                return false;
            }
        }
        const int binade = 63 - std::countl_zero(difference);
        const std::uint64_t low = std::uint64_t{1} << binade;
        const std::uint64_t high = (low << 1) - 1;
        if (!diameter.negative) {
            region.lowUnits = low + floor;
            region.highUnits = std::min(high + floor, kHiddenBit - 1);
        } else {
            region.lowUnits = floor >= low ? 1 : low - floor;
            region.highUnits = high - floor;
        }
    }
    return Contains(region, diameter);
}

// The diameters ±n × 2^ulpExponent that are not below the inner diameter: n ≥ the bound
// for positive diameters, n ≤ the bound for negative ones. The scaling by a power of two
// is exact but where it underflows, far below one unit.
std::uint64_t InnerBound(double inner, bool negative, int ulpExponent) {
    if (!negative) {
        if (!(inner > 0)) {
            return 0;
        }
        const double scaled = std::ldexp(inner, -ulpExponent);
        return scaled >= 0x1p62 ? kBeyondUnits : static_cast<std::uint64_t>(std::ceil(scaled));
    }
    if (!(inner < 0)) {
        return 0;
    }
    const double scaled = std::ldexp(-inner, -ulpExponent);
    return scaled >= 0x1p62 ? kBeyondUnits : static_cast<std::uint64_t>(std::floor(scaled));
}

// How many passes from `units` the run of a region can take, each `step` units towards
// the core: every pass from inside the region, every diameter reached not below the
// inner diameter, and big enough for the product with π.
std::uint64_t DiameterPasses(const Region& region, std::uint64_t step, std::uint64_t units,
                             std::uint64_t innerBound) {
    const auto count = [step](std::uint64_t room) { return step == 0 ? kUnbounded : room / step; };
    if (!region.negative) {
        if (units < region.lowUnits || units < innerBound || units < kMinProductUnits) {
            return 0;
        }
        const std::uint64_t inRegion =
            step == 0 ? kUnbounded : (units - region.lowUnits) / step + 1;
        return std::min({inRegion, count(units - innerBound), count(units - kMinProductUnits)});
    }
    if (units > region.highUnits || units > innerBound || units < kMinProductUnits) {
        return 0;
    }
    const std::uint64_t inRegion = step == 0 ? kUnbounded : (region.highUnits - units) / step + 1;
    return std::min(inRegion, count(innerBound - units));
}

// Passes after which the turn count is still exact: an integer of at most 2^53.
std::uint64_t TurnCountPasses(double turnCount) {
    if (!(std::fabs(turnCount) <= 0x1p53) || turnCount != std::trunc(turnCount)) {
        return 0;
    }
    return static_cast<std::uint64_t>(std::int64_t{1} << 53) -
           static_cast<std::uint64_t>(static_cast<std::int64_t>(turnCount));
}

Uint128 ShiftRight(const Uint128& a, int count) {  // count in [1, 63]
    return {a.hi >> count, (a.lo >> count) | (a.hi << (64 - count))};
}

// The sum's step in units of its last place v for a product aligned as below (its high
// word the 64 bits that the rounding keeps), by the three roundings to nearest even: of
// the product to 64 bits, of the sum to 64 bits (`drop` bits below the product's last, in
// 1 … 63), of the sum to a double, where a tie goes to the even sum.
std::uint64_t ExactStep(const Uint128& product, int drop, std::uint64_t units) {
    const std::uint64_t low = product.lo + (0x7FFF'FFFF'FFFF'FFFF + (product.hi & 1));
    const std::uint64_t top = product.hi + (low < product.lo ? 1 : 0);
    const std::uint64_t kept = top >> drop;
    const std::uint64_t dropped = top & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t belowHalf = (std::uint64_t{1} << (drop - 1)) - 1;
    const std::uint64_t fine = kept + ((dropped + belowHalf + (kept & 1)) >> drop);
    return (fine + 0x3FF + (((fine >> 11) ^ units) & 1)) >> 11;
}

// The length sum through up to `passes` passes at one bit length of the product, with
// |S| = sum × v. `aligned` is the product of the last pass walked, modulo 2^128, shifted so
// that the products at this bit length have their leading bit at bit 127: their high word
// is then what the rounding to 64 bits keeps. The product changes by `alignedStep` a
// pass, by less than a quarter of it, so that a product of another bit length shows in
// its top bit. `drop` takes the rounded product to 2^-11 v, the last place of a 64-bit
// sum in S's binade: 2 … 63, cut to 63 from above, where every product rounds to less
// than half of v. Sets `realign` when the bit length changes.
template <bool kSubtract>
std::uint64_t StepAligned(Uint128& aligned, const Uint128& alignedStep, std::uint64_t& sum,
                          int drop, std::uint64_t passes, bool& realign) {
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    const std::uint64_t dropMask = (std::uint64_t{1} << drop) - 1;
    const std::uint64_t dropHalf = std::uint64_t{1} << (drop - 1);
    const std::uint64_t dropQuarter = std::uint64_t{1} << (drop - 2);
    Uint128 product = aligned;
    std::uint64_t units = sum;
    std::uint64_t left = passes;
    realign = false;
    // Each pass moves the product first and takes it back when the pass is not taken.
    while (left != 0) {
        product = Add(product, alignedStep);
        if ((product.hi >> 63) == 0) {
            product = internal::Subtract(product, alignedStep);
            realign = true;
            break;
        }
        // The three roundings half up, which is to nearest even but for exact ties; the
        // high word never carries out (see SomeProductRoundsUpToAPowerOfTwo), and halving
        // before the second rounding keeps it in 64 bits without changing it.
        const std::uint64_t top = product.hi + (product.lo >> 63);
        const std::uint64_t fine = ((top >> 1) + dropQuarter) >> (drop - 1);
        std::uint64_t step = (fine + 0x400) >> 11;
        if (product.lo == kHalf || (top & dropMask) == dropHalf || (fine & 0x7FF) == 0x400)
            [[unlikely]] {
            step = ExactStep(product, drop, units);
        }
        // The exact sum stays in the binade when the rounded one lies strictly inside it.
        const std::uint64_t moved = kSubtract ? units - step : units + step;
        if (kSubtract ? static_cast<std::int64_t>(moved) <= static_cast<std::int64_t>(kHiddenBit)
                      : moved >= kSignificandEnd) {
            product = internal::Subtract(product, alignedStep);
            break;
        }
        units = moved;
        --left;
    }
    aligned = product;
    sum = units;
    return passes - left;
}

// As StepAligned, one pass at a time by ExactStep: for a sum in the binade next above the
// product's (drop 1), where half of all products meet a tie.
template <bool kSubtract>
std::uint64_t StepAlignedExactly(Uint128& aligned, const Uint128& alignedStep, std::uint64_t& sum,
                                 int drop, std::uint64_t passes, bool& realign) {
    Uint128 product = aligned;
    std::uint64_t units = sum;
    std::uint64_t left = passes;
    realign = false;
    while (left != 0) {
        const Uint128 next = Add(product, alignedStep);
        if ((next.hi >> 63) == 0) {
            realign = true;
            break;
        }
        const std::uint64_t step = ExactStep(next, drop, units);
        const std::uint64_t moved = kSubtract ? units - step : units + step;
        if (kSubtract ? static_cast<std::int64_t>(moved) <= static_cast<std::int64_t>(kHiddenBit)
                      : moved >= kSignificandEnd) {
            break;
        }
        units = moved;
        product = next;
        --left;
    }
    aligned = product;
    sum = units;
    return passes - left;
}

// The length sum through up to `passes` passes while it stays in its binade. `product` is
// |diameter| × π in units of 2^(ulpExponent + kPiExponent), changing by `productStep` a
// pass (modulo 2^128); `gridShift` takes a product unit to 2^-11 v. Returns the passes
// taken: it stops before a pass whose exact sum would leave the binade, or whose product
// reaches it.
//
// The sum S ± a of S and the rounded product a is rounded to 64 bits and then to a double.
// With both on S's fixed grids, S adds nothing to the first rounding (it is a multiple of
// 2^11 of its last places) and only the parity of its last unit to the second.
template <bool kSubtract>
std::uint64_t StepLengthSum(Uint128& product, const Uint128& productStep, std::uint64_t& sum,
                            int gridShift, std::uint64_t passes) {
    const Uint128 stepMagnitude = (productStep.hi >> 63) != 0 ? Negate(productStep) : productStep;
    std::uint64_t done = 0;
    while (done < passes) {
        const Uint128 next = Add(product, productStep);
        if (next.hi == 0) {
            break;
        }
        const int place = 64 - std::countl_zero(next.hi);  // 1 … 42: next < 2^106
        const int drop = gridShift - place;
        if (drop < 1 || internal::CountLeadingZeros(stepMagnitude) < 66 - place) {
            break;  // the product reaches the sum's binade, or steps too far for the top bit
        }
        const int align = 64 - place;
        Uint128 aligned = internal::ShiftLeft(product, align);
        const Uint128 alignedStep = internal::ShiftLeft(productStep, align);
        bool realign = false;
        const std::uint64_t walked =
            drop == 1 ? StepAlignedExactly<kSubtract>(aligned, alignedStep, sum, drop,
                                                      passes - done, realign)
                      : StepAligned<kSubtract>(aligned, alignedStep, sum, std::min(drop, 63),
                                               passes - done, realign);
        if (walked > 0) {
            product = ShiftRight(aligned, align);
            done += walked;
        }
        if (!realign) {
            break;
        }
    }
    return done;
}

// The loop's pass as written, for every pass off the fast path.
template <class X>
struct LiteralPass {
    X twiceThickness;
    X pi;
    X one;
    double inner;

    // False when the pass leaves the loop.
    bool operator()(double& diameter, double& lengthSum, double& turnCount) const {
        diameter = (X(diameter) - twiceThickness).ToDouble();
        if (diameter < inner) {
            return false;
        }
        lengthSum = (X(diameter) * pi + X(lengthSum)).ToDouble();
        turnCount = (X(turnCount) + one).ToDouble();
        return true;
    }
};

}  // namespace

template <class X>
FastWalkResult WalkPassesFast(double& diameter, double& lengthSum, double& turnCount,
                              std::uint64_t passes, double thickness, double inner) {
    const LiteralPass<X> literal{X(thickness) * X(2.0), X(kPi), X::FromUint64(1), inner};
    double d = diameter;
    double s = lengthSum;
    double n = turnCount;
    FastWalkResult result;
    const auto literalPass = [&] {
        ++result.passes;
        if (!literal(d, s, n)) {
            result.left = true;
        }
        return !result.left;
    };

    // A thickness that is no positive double, or an inner diameter that is no number,
    // makes every pass an unusual one.
    Grid thicknessGrid;
    const bool fast = thickness > 0 && Decompose(thickness, thicknessGrid) && !std::isnan(inner);
    const TwiceThickness twice{thicknessGrid.units, thicknessGrid.ulpExponent + 1};

    bool inRun = false;
    Region region;
    std::uint64_t step = 0;
    std::uint64_t innerBound = 0;
    while (result.passes < passes) {
        const std::uint64_t turnPasses = fast ? TurnCountPasses(n) : 0;
        Grid current;
        if (turnPasses == 0 || !Decompose(d, current)) {
            inRun = false;
            if (!literalPass()) {
                break;
            }
            continue;
        }
        if (!inRun || !Contains(region, current)) {
            inRun = false;
            if (!FindRegion(current, twice, region)) {
                if (!literalPass()) {
                    break;
                }
                continue;
            }
            // Two passes as written: the first fixes the parity, the second shows the step.
            if (!literalPass()) {
                break;
            }
            Grid first;
            if (result.passes == passes || !Decompose(d, first) || !Contains(region, first)) {
                continue;
            }
            if (!literalPass()) {
                break;
            }
            Grid second;
            if (!Decompose(d, second) || second.negative != region.negative ||
                second.ulpExponent != region.ulpExponent) {
                continue;
            }
            step = region.negative ? second.units - first.units : first.units - second.units;
            innerBound = InnerBound(inner, region.negative, region.ulpExponent);
            inRun = true;
            continue;
        }

        const std::uint64_t limit =
            std::min({passes - result.passes, turnPasses,
                      DiameterPasses(region, step, current.units, innerBound)});
        if (limit == 0) {
            if (!literalPass()) {
                break;
            }
            continue;
        }
        std::uint64_t walked = limit;
        if (!std::isinf(s)) {  // an infinite sum stays as it is
            Grid sum;
            if (!Decompose(s, sum) || sum.units < kHiddenBit) {  // zero, subnormal or NaN
                if (!literalPass()) {
                    break;
                }
                continue;
            }
            const bool subtract = sum.negative != region.negative;
            int sumUlpExponent = sum.ulpExponent;
            std::uint64_t sumUnits = sum.units;
            if (subtract && sumUnits == kHiddenBit) {
                // A power of two that the pass takes from: on the grid of the binade below,
                // where the difference lies.
                if (sumUlpExponent == kSubnormalUlpExponent) {
                    if (!literalPass()) {
                        break;
                    }
                    continue;
                }
                sumUnits = kSignificandEnd;
                --sumUlpExponent;
            }
            // A product unit is 2^(ulpExponent + kPiExponent); 2^-11 of the sum's last place
            // is 2^(sumUlpExponent − 11).
            const int gridShift = sumUlpExponent - 11 - region.ulpExponent - kPiExponent;
            Uint128 product = MultiplyWide(current.units, kPiUnits);
            Uint128 productStep = MultiplyWide(step, kPiUnits);
            if (!region.negative) {
                productStep = Negate(productStep);
            }
            walked = subtract
                         ? StepLengthSum<true>(product, productStep, sumUnits, gridShift, limit)
                         : StepLengthSum<false>(product, productStep, sumUnits, gridShift, limit);
            if (walked > 0) {
                s = Compose(sum.negative, sumUnits, sumUlpExponent);
            }
        }
        if (walked > 0) {
            const std::uint64_t units =
                region.negative ? current.units + walked * step : current.units - walked * step;
            d = Compose(region.negative, units, region.ulpExponent);
            n = static_cast<double>(static_cast<std::int64_t>(n) +
                                    static_cast<std::int64_t>(walked));
            result.passes += walked;
        }
        if (walked < limit && !literalPass()) {  // the sum leaves its binade: as written
            break;
        }
    }
    diameter = d;
    lengthSum = s;
    turnCount = n;
    return result;
}

template FastWalkResult WalkPassesFast<SoftExtended>(double&, double&, double&, std::uint64_t,
                                                     double, double);
#if TUVEK_NATIVE_EXTENDED
template FastWalkResult WalkPassesFast<NativeExtended>(double&, double&, double&, std::uint64_t,
                                                       double, double);
#endif

}  // namespace tuvek
