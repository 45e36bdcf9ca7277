#include "RollLoop.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "RegionSum.h"
#include "SoftExtended.h"
#include "WideInteger.h"
#if TUVEK_NATIVE_EXTENDED
#include "NativeExtended.h"
#endif

namespace tuvek {
namespace {

using internal::Bit;
using internal::BitLength;
using internal::SWide;
using internal::UWide;

constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
constexpr std::uint64_t kSignificandEnd = std::uint64_t{1} << 53;
constexpr std::uint64_t kFractionMask = kHiddenBit - 1;
constexpr int kExponentBias = 1075;  // a double's biased exponent minus this: its ulp exponent
constexpr int kTinyUlpExponent = -1074;
constexpr int kTopUlpExponent = 971;
constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();
// Passes of the stuck phase asked for at once: more than any sum can take inside a binade.
constexpr std::uint64_t kForever = std::uint64_t{1} << 62;

// 3.14159 = kPiUnits x 2^kPiExponent, kPiUnits with 53 bits.
constexpr std::uint64_t kPiUnits = (std::bit_cast<std::uint64_t>(kPi) & kFractionMask) | kHiddenBit;
constexpr int kPiExponent =
    static_cast<int>(std::bit_cast<std::uint64_t>(kPi) >> 52) - kExponentBias;

// A finite double as ±units x 2^ulpExponent on the grid of its binade: units in
// [2^52, 2^53) for a normal double, below 2^52 for a subnormal one, which shares the grid
// 2^-1074 with the lowest normal binade.
struct Grid {
    bool negative = false;
    int ulpExponent = 0;
    std::uint64_t units = 0;
};

Grid GridOf(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & kFractionMask;
    return {(bits >> 63) != 0, biased == 0 ? kTinyUlpExponent : biased - kExponentBias,
            biased == 0 ? fraction : fraction | kHiddenBit};
}

// ±units x 2^ulpExponent, units in [1, 2^53] and the value a finite double of that grid.
double Compose(bool negative, std::uint64_t units, int ulpExponent) {
    if (units == kSignificandEnd) {
        units = kHiddenBit;
        ++ulpExponent;
    }
    const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
    if (units < kHiddenBit) {
        return std::bit_cast<double>(sign | units);
    }
    const auto biased = static_cast<std::uint64_t>(ulpExponent + kExponentBias);
    return std::bit_cast<double>(sign | (biased << 52) | (units & kFractionMask));
}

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

std::uint64_t CeilingOf(std::uint64_t units, int drop) {
    if (drop >= 64) {
        return units != 0 ? 1 : 0;
    }
    return (units >> drop) + ((units & ((std::uint64_t{1} << drop) - 1)) != 0 ? 1 : 0);
}

// Twice the thickness, exactly: units x 2^exponent.
struct Twice {
    std::uint64_t units = 0;
    int exponent = 0;
};

// A run of passes that each take the same number of units off the diameter (claim 1): the
// diameter ±units x 2^ulpExponent before the first, `step` units a pass towards minus
// infinity, `passes` passes, all of which keep the loop going.
struct DiameterRun {
    bool negative = false;
    int ulpExponent = 0;
    std::uint64_t units = 0;
    std::uint64_t step = 0;
    std::uint64_t passes = 0;
};

// The diameters ±n x 2^ulpExponent that a pass may reach without leaving the loop: for
// positive diameters n >= the bound, for negative ones n <= the bound. The scaling by a
// power of two is exact but where it underflows, far below one unit.
std::uint64_t InnerBound(double inner, bool negative, int ulpExponent) {
    constexpr double kFar = 0x1p62;
    if (!negative) {
        if (!(inner > 0)) {
            return 0;
        }
        const double scaled = std::ldexp(inner, -ulpExponent);
        return scaled >= kFar ? kUnbounded : static_cast<std::uint64_t>(std::ceil(scaled));
    }
    if (!(inner < 0)) {
        return 0;  // no negative diameter stays
    }
    const double scaled = std::ldexp(-inner, -ulpExponent);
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
        // The exact difference stays in the diameter's binade.
        low = kHiddenBit + ceilingUnits;
        high = kSignificandEnd - 1 - floorUnits;
        if (grid.ulpExponent == kTopUlpExponent) {
            high = std::min(high, kSignificandEnd - 1 - run.step);  // and the store finite
        }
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

// The product of the pass that takes `units` to `next` units: ±next x 3.14159 x 2^ulpExp
// = ±next x kPiUnits in the local unit 2^(ulpExponent + kPiExponent). Its 64-bit rounding
// drops the bits beyond 64 of that integer.
struct ProductGrid {
    int localExponent = 0;
    int bits = 0;  // of |N|
    int drop = 0;  // bits dropped by the rounding to 64 bits
};

ProductGrid ProductOf(std::uint64_t nextUnits, int ulpExponent) {
    const int bits = BitLength(UWide{nextUnits} * kPiUnits);
    return {ulpExponent + kPiExponent, bits, std::max(0, bits - 64)};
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

// Passes from `run`, whose step is not zero, whose products keep the bit length of the
// first (claim 3).
std::uint64_t ProductPasses(const DiameterRun& run, const ProductGrid& product) {
    if (!run.negative) {
        // the diameter falls: units - (j + 1) x step stays at or above 2^(bits - 1) / π
        const std::uint64_t lowest = kLeastUnits.units[product.bits];
        return run.units < lowest ? 0 : (run.units - lowest) / run.step;
    }
    // it grows: up to the last units below the next bit length
    const std::uint64_t highest = kLeastUnits.units[product.bits + 1] - 1;
    return highest < run.units ? 0 : (highest - run.units) / run.step;
}

// The sum's grids for passes with these products, if every rounding is on a fixed grid
// there (claims 4 and 5).
bool SumRunOf(double lengthSum, std::uint64_t firstUnits, bool diameterNegative,
              const ProductGrid& product, std::uint64_t step, internal::SumRun& sum,
              bool& sumNegative, int& sumUlpExponent) {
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
    const int store = sumUlpExponent - product.localExponent;
    const int sumGrid = sumUlpExponent + sum.binade - 63 - product.localExponent;
    sum.roundings = {product.drop, std::max(product.drop, sumGrid), store};
    if (store - sum.roundings.sum < 2) {
        return false;  // the product reaches the sum's own unit
    }
    const SWide magnitude = static_cast<SWide>(UWide{firstUnits} * kPiUnits);
    sum.product = falls ? -magnitude : magnitude;
    const auto change = static_cast<SWide>(UWide{step} * kPiUnits);
    sum.productStep = sumNegative ? change : -change;
    return true;
}

template <class X>
class Walk {
public:
    Walk(const LoopState& start, double thickness, double inner, std::uint64_t maxPasses)
        : twiceThickness_(X(thickness) * X(2.0)),
          pi_(kPi),
          one_(X::FromUint64(1)),
          inner_(inner),
          maxPasses_(maxPasses) {
        outcome_.state = start;
        const Grid grid = GridOf(thickness);
        twice_ = {grid.units, grid.ulpExponent + 1};
    }

    LoopOutcome Run() {
        for (;;) {
            ++outcome_.steps;
            const bool ended = stuck_ ? StuckStep() : MovingStep();
            if (ended) {
                return outcome_;
            }
        }
    }

private:
    LoopState& State() { return outcome_.state; }

    std::uint64_t PassesLeft() const { return maxPasses_ - outcome_.passes; }

    // One pass as written; true when the loop ends with it. Only these meet an overflow
    // (claim 19).
    bool Pass() {
        if (PassesLeft() == 0) {
            return End(LoopEnd::Unfinished, outcome_.passes);
        }
        LoopState& state = State();
        const double diameter = (X(state.diameter) - twiceThickness_).ToDouble();
        if (std::isinf(diameter)) {
            return End(LoopEnd::Overflow, outcome_.passes + 1);
        }
        if (diameter < inner_) {
            state.diameter = diameter;
            return End(LoopEnd::Left, outcome_.passes + 1);
        }
        const bool stuck = diameter == state.diameter;
        if (stuck) {
            Stick();
        }
        const double lengthSum = (X(diameter) * pi_ + X(state.lengthSum)).ToDouble();
        if (std::isinf(lengthSum)) {
            return End(LoopEnd::Overflow, outcome_.passes + 1);
        }
        const double turnCount = (X(state.turnCount) + one_).ToDouble();
        if (stuck && lengthSum == state.lengthSum) {
            return End(LoopEnd::NeverEnds, outcome_.passes);
        }
        state = {diameter, lengthSum, turnCount};
        ++outcome_.passes;
        return false;
    }

    bool End(LoopEnd end, std::uint64_t passes) {
        outcome_.end = end;
        outcome_.passes = passes;
        return true;
    }

    void Stick() {
        if (!stuck_) {
            stuck_ = true;
            outcome_.stuckAfter = outcome_.passes;
        }
    }

    // The turn count stops at 2^53 (claim 18).
    void Count(std::uint64_t passes) {
        outcome_.passes += passes;
        double& turns = State().turnCount;
        if (turns < 0x1p53) {
            turns = static_cast<double>(
                std::min(static_cast<std::uint64_t>(turns) + passes, kSignificandEnd));
        }
    }

    // While the diameter changes: a run of passes where one fits, else one pass as written.
    bool MovingStep() {
        LoopState& state = State();
        DiameterRun run;
        if (!FindDiameterRun(state.diameter, twice_, inner_, run)) {
            return Pass();
        }
        if (run.step == 0) {
            if (state.diameter < inner_ || PassesLeft() == 0) {
                return Pass();  // a start below the core leaves; the limit stops first
            }
            Stick();
            return false;
        }
        const std::uint64_t first = run.negative ? run.units + run.step : run.units - run.step;
        const ProductGrid product = ProductOf(first, run.ulpExponent);
        const std::uint64_t passes =
            std::min({run.passes, ProductPasses(run, product), PassesLeft()});
        internal::SumRun sum;
        bool sumNegative = false;
        int sumUlpExponent = 0;
        if (passes == 0 || !SumRunOf(state.lengthSum, first, run.negative, product, run.step, sum,
                                     sumNegative, sumUlpExponent)) {
            return Pass();
        }
        const std::uint64_t added = adder_.Add(sum, passes);
        if (added == 0) {
            return Pass();
        }
        const std::uint64_t units =
            run.negative ? run.units + added * run.step : run.units - added * run.step;
        state.diameter = Compose(run.negative, units, run.ulpExponent);
        state.lengthSum = Compose(sumNegative, sum.units, sumUlpExponent);
        Count(added);
        return false;
    }

    // Once the diameter no longer changes every pass adds the same product: the sum moves
    // until a pass leaves it as it is, or its store overflows (claim 16).
    bool StuckStep() {
        if (PassesLeft() == 0) {
            return Pass();
        }
        LoopState& state = State();
        const Grid diameter = GridOf(state.diameter);
        const ProductGrid product = ProductOf(diameter.units, diameter.ulpExponent);
        internal::SumRun sum;
        bool sumNegative = false;
        int sumUlpExponent = 0;
        if (!SumRunOf(state.lengthSum, diameter.units, diameter.negative, product, 0, sum,
                      sumNegative, sumUlpExponent)) {
            return Pass();
        }
        // A pass that leaves the sum as it is leaves its parity too: every later pass is the
        // same, and the loop never ends.
        internal::SumRun once = sum;
        if (adder_.Add(once, 1) == 0) {
            return Pass();
        }
        if (once.units == sum.units) {
            return End(LoopEnd::NeverEnds, outcome_.passes);
        }
        internal::SumRun twice = once;
        if (adder_.Add(twice, 1) == 0 || twice.units == once.units) {
            return Pass();
        }
        // Now every pass adds the same nonzero number of units, which the binade's end stops.
        const std::uint64_t added = adder_.Add(sum, std::min(kForever, PassesLeft()));
        state.lengthSum = Compose(sumNegative, sum.units, sumUlpExponent);
        Count(added);
        return false;
    }

    X twiceThickness_;
    X pi_;
    X one_;
    double inner_;
    std::uint64_t maxPasses_;
    internal::SumAdder adder_;
    Twice twice_;
    bool stuck_ = false;
    LoopOutcome outcome_;
};

}  // namespace

template <class X>
LoopOutcome RunLoop(const LoopState& start, double thickness, double inner,
                    std::uint64_t maxPasses) {
    return Walk<X>(start, thickness, inner, maxPasses).Run();
}

template LoopOutcome RunLoop<SoftExtended>(const LoopState&, double, double, std::uint64_t);
#if TUVEK_NATIVE_EXTENDED
template LoopOutcome RunLoop<NativeExtended>(const LoopState&, double, double, std::uint64_t);
#endif

}  // namespace tuvek
