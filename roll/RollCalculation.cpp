#include "RollCalculation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "FastWalk.h"
#include "NumberText.h"
#include "SoftExtended.h"
#if TUVEK_NATIVE_EXTENDED
#include "NativeExtended.h"
#endif

namespace tuvek {
namespace {

constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;

// The constants of the results, each the extended value nearest to it.
template <class X>
struct Constants {
    X thousandth = X::FromUint64(1) / X::FromUint64(1000);
    X sixtieth = X::FromUint64(1) / X::FromUint64(60);
};

template <class X>
double ReadNumber(const std::string& text, char separator) {
    try {
        return BasicParseNumber<X>(text, separator);
    } catch (const EConvertError&) {
        return 0;  // a text that is no number counts as zero, silently
    }
}

// The state of the loop: the diameter, the length sum and the turn count, all doubles.
struct LoopState {
    double diameter;
    double lengthSum = 0;
    double turnCount = 0;
};

// Walks the loop exactly as written: up to `passes` passes from `state`. Returns true
// when the loop was left (the diameter fell below the inner diameter). Throws EOverflow
// when the diameter or the length sum left the double range.
//
// The stores are not checked one by one: an overflow gives an infinity, which no later
// pass turns back into a finite value (an infinite diameter leaves the loop at once, an
// infinite sum stays infinite), so one look at the end of the chunk finds it.
template <class X>
bool WalkPasses(LoopState& state, std::uint64_t passes, double thickness, double inner) {
    const FastWalkResult result = WalkPassesFast<X>(state.diameter, state.lengthSum,
                                                    state.turnCount, passes, thickness, inner);
    if (std::isinf(state.diameter) || std::isinf(state.lengthSum)) {
        throw EOverflow();
    }
    return result.left;
}

// Where a run of passes takes off the same amount every time. Within one binade of the
// diameter, and with the exact difference diameter − 2 × thickness in one binade of the
// same sign, both roundings of a pass work on fixed grids: the amount taken off depends
// on the diameter only through the parity of its last bit in the case of a tie, and the
// first pass fixes that parity. So from the second pass inside the region on, every pass
// takes off the same amount, and a whole run of them can be counted at once.
struct Region {
    bool negative = false;
    double diameterLow = 0, diameterHigh = 0;      // |diameter| in [low, high)
    double differenceLow = 0, differenceHigh = 0;  // |diameter − 2t| in [low, high)
    int ulpExponent = 0;                           // diameter = ±n × 2^ulpExponent
    std::uint64_t lowUnits = 0, highUnits = 0;     // the diameter bounds in units of the ulp
};

constexpr int kSubnormalUlpExponent = -1074;

template <class X>
class DiameterPlanner {
public:
    explicit DiameterPlanner(const X& twiceThickness) : twiceThickness_(twiceThickness) {}

    double Next(double diameter) const { return StoreDouble(X(diameter) - twiceThickness_); }

    // Whether the pass from `diameter` lies in the region. All differences below are exact
    // (the operands lie within a factor of two of each other, or are subnormal).
    bool Contains(const Region& region, double diameter) const {
        if (diameter == 0 || std::signbit(diameter) != region.negative) {
            return false;
        }
        const double magnitude = std::fabs(diameter);
        if (magnitude < region.diameterLow || magnitude >= region.diameterHigh) {
            return false;
        }
        if (!region.negative) {  // |x| = diameter − 2t
            return X(magnitude - region.differenceLow) >= twiceThickness_ &&
                   X(magnitude - region.differenceHigh) < twiceThickness_;
        }
        // |x| = |diameter| + 2t
        return X(region.differenceLow - magnitude) <= twiceThickness_ &&
               X(region.differenceHigh - magnitude) > twiceThickness_;
    }

    // The region the pass from `diameter` would lie in, if any; Contains() confirms it.
    bool Guess(double diameter, Region& region) const {
        if (diameter == 0) {
            return false;
        }
        region.negative = std::signbit(diameter);
        const double magnitude = std::fabs(diameter);
        if (magnitude >= std::numeric_limits<double>::min()) {
            const int e = std::ilogb(magnitude);
            region.diameterLow = region.differenceLow = std::ldexp(1.0, e);
            // In the top binade a difference up to the largest double is safe to store;
            // the few passes beyond it are walked one by one and may overflow.
            region.diameterHigh = std::ldexp(1.0, e + 1);
            region.differenceHigh =
                e == 1023 ? std::numeric_limits<double>::max() : region.diameterHigh;
            region.ulpExponent = e - 52;
            region.lowUnits = std::uint64_t{1} << 52;
            region.highUnits = std::uint64_t{1} << 53;
            return true;
        }
        const X difference = X(diameter) - twiceThickness_;
        if (difference.IsZero() || difference.SignBit() != region.negative) {
            return false;
        }
        const int e = static_cast<int>(difference.Bits().exponent) - ExtendedBits::kBias;
        if (e < -1074 || e > -1023) {
            return false;
        }
        region.diameterLow = std::numeric_limits<double>::denorm_min();
        region.diameterHigh = std::numeric_limits<double>::min();
        region.differenceLow = std::ldexp(1.0, e);
        region.differenceHigh = std::ldexp(1.0, e + 1);
        region.ulpExponent = kSubnormalUlpExponent;
        region.lowUnits = 1;
        region.highUnits = std::uint64_t{1} << 52;
        return true;
    }

private:
    X twiceThickness_;
};

// The largest m in [0, limit] for which holds(m) is true, given that holds is true at 0
// and, once false, stays false.
template <class Predicate>
std::uint64_t LastTrue(std::uint64_t limit, Predicate holds) {
    std::uint64_t low = 0;
    std::uint64_t high = limit;
    while (low < high) {
        const std::uint64_t middle = low + (high - low + 1) / 2;
        if (holds(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

}  // namespace

template <class X>
BasicRollCalculation<X>::BasicRollCalculation(const RollTexts& texts, char separator)
    : separator_(separator) {
    outer_ = ReadNumber<X>(texts.outer, separator);
    inner_ = ReadNumber<X>(texts.inner, separator);
    thickness_ = ReadNumber<X>(texts.thickness, separator);
    pitch_ = ReadNumber<X>(texts.pitch, separator);
    speed_ = ReadNumber<X>(texts.speed, separator);

    const X twiceThickness = X(thickness_) * X(2.0);
    const bool rejected =
        twiceThickness + X(inner_) > X(outer_) || thickness_ <= 0 || pitch_ <= 0 || speed_ <= 0;
    if (!rejected) {
        Plan();
    }
}

template <class X>
void BasicRollCalculation<X>::Plan() {
    const DiameterPlanner<X> planner(X(thickness_) * X(2.0));
    double diameter = outer_;
    std::uint64_t passes = 0;
    // The diameters of the counted turns, added exactly but for one rounding to 64 bits per
    // run of passes: the positive ones (which come first) and the negative ones. They
    // bound the length sum of a loop that never ends.
    X positiveDiameters;
    X negativeDiameters;
    const auto count = [&](std::uint64_t turns, double first, double last) {
        const X sum = X::FromUint64(turns) * (X(first) + X(last)) * X(0.5);
        (first > 0 ? positiveDiameters : negativeDiameters) =
            (first > 0 ? positiveDiameters : negativeDiameters) + sum;
    };

    // One pass as written; false when the loop ends with it (loop_ is then set).
    const auto pass = [&](double& current) {
        double next;
        try {
            next = planner.Next(current);
        } catch (const EOverflow&) {
            loop_ = Loop::Finite;  // the walk meets the overflow at this pass
            loopPasses_ = passes + 1;
            return false;
        }
        if (next == current) {
            loop_ = Loop::Endless;
            loopPasses_ = passes;
            stuckDiameter_ = current;
            return false;
        }
        ++passes;
        if (next < inner_) {
            loop_ = Loop::Finite;
            loopPasses_ = passes;
            return false;
        }
        count(1, next, next);
        current = next;
        return true;
    };

    for (;;) {
        Region region;
        if (planner.Guess(diameter, region) && planner.Contains(region, diameter)) {
            if (!pass(diameter)) {
                break;
            }
            if (planner.Contains(region, diameter)) {
                const double second = diameter;
                if (!pass(diameter)) {
                    break;
                }
                // From here every pass inside the region takes off `step` units.
                const auto units = [&region](double value) {
                    return static_cast<std::uint64_t>(
                        std::ldexp(std::fabs(value), -region.ulpExponent));
                };
                const std::uint64_t start = units(diameter);
                const std::uint64_t step =
                    region.negative ? start - units(second) : units(second) - start;
                const std::uint64_t lowUnits = region.lowUnits;
                const std::uint64_t highUnits = region.highUnits;
                const auto after = [&](std::uint64_t count) -> double {
                    const std::uint64_t n =
                        region.negative ? start + count * step : start - count * step;
                    const double magnitude = std::ldexp(static_cast<double>(n), region.ulpExponent);
                    return region.negative ? -magnitude : magnitude;
                };
                const std::uint64_t room =
                    region.negative ? (highUnits - start) / step : (start - lowUnits) / step;
                // Passes from after(0), after(1), … lie in the region: how many in a row.
                const std::uint64_t inRegion = LastTrue(room + 1, [&](std::uint64_t m) {
                    return m == 0 || planner.Contains(region, after(m - 1));
                });
                // Their results after(1) … after(inRegion): how many stay at the core or above.
                const std::uint64_t staying = LastTrue(
                    inRegion, [&](std::uint64_t m) { return m == 0 || after(m) >= inner_; });
                if (staying < inRegion) {
                    loop_ = Loop::Finite;
                    loopPasses_ = passes + staying + 1;
                    break;
                }
                if (inRegion > 0) {
                    count(inRegion, after(1), after(inRegion));
                }
                passes += inRegion;
                diameter = after(inRegion);
            }
            continue;
        }
        if (!pass(diameter)) {
            break;
        }
    }

    if (loop_ == Loop::Finite) {
        walkPasses_ = loopPasses_;
    } else {
        SettleEndless(positiveDiameters, negativeDiameters);
    }
}

template <class X>
void BasicRollCalculation<X>::SettleEndless(const X& positiveDiameters,
                                            const X& negativeDiameters) {
    // Until the diameter sticks, the length sum follows the exact sum of the circumferences, but
    // for one rounding per pass, each at most half a unit of the sum's last place: over n passes at
    // most n × 2^-53 of the largest sum reached (and never more than the growth (1 + 2^-53)^n). The
    // sum rises while the diameters are positive and falls after, so its extremes are at the turn
    // to negative diameters and at the end. Far below the double range the sum cannot overflow; far
    // above it, it must have. Only in between does the walk itself tell. The bounds are reckoned in
    // extended precision, whose range holds sums far beyond the double's.
    const X pi(kPi);
    const X max(std::numeric_limits<double>::max());
    const double n = static_cast<double>(loopPasses_);
    const X absoluteSum = (positiveDiameters - negativeDiameters) * pi;
    // What the sums above may be off by: the rounding of each circumference to 64 bits and
    // of the additions here, far below 2^-50 of the sum of their magnitudes.
    const X slack = absoluteSum * X(0x1p-50);
    const auto magnitude = [](const X& value) { return value.SignBit() ? -value : value; };
    const X atTurn = magnitude(positiveDiameters * pi) - slack;
    const X atEnd = magnitude((positiveDiameters + negativeDiameters) * pi) - slack;
    const X extreme = atTurn > atEnd ? atTurn : atEnd;
    const X upper = absoluteSum * X(std::exp(n * 0x1p-53) * 1.01);
    const X certain = max * X((1 + n * 0x1p-53) * 1.01);
    if (upper < max * X(0.5)) {
        walkPasses_ = 0;
        // The sum at the moment the diameter sticks is not known here, only that it lies
        // within half the double range. From anywhere in there the stuck phase ends as it
        // does from zero: the outcome depends on the sum's start only at the largest double.
        endlessOverflows_ = StuckPhaseOverflows<X>(stuckDiameter_, 0);
    } else if (extreme > certain) {
        walkPasses_ = 0;
        endlessOverflows_ = true;
    } else {
        walkPasses_ = loopPasses_;
    }
}

template <class X>
RollResults BasicRollCalculation<X>::Results(double lengthSum, double turnCount) const {
    const Constants<X> k;
    const X sum(lengthSum);
    RollResults results;
    results.length = FormatPattern("0.000", k.thousandth * sum, separator_);
    results.labels = FormatPattern("0.0", sum / X(pitch_), separator_);
    results.turns = FormatPattern("0.0", X(turnCount), separator_);
    results.time = FormatPattern("0.00", sum / X(speed_) * k.sixtieth, separator_);
    return results;
}

template <class X>
RollResults BasicRollCalculation<X>::Run(const std::atomic<bool>* stop,
                                         const ProgressFunction& progress) const {
    if (loop_ == Loop::None) {
        const std::string zero = IntegerZeroText();
        return {zero, zero, zero, zero, false};
    }
    LoopState state{outer_};
    std::uint64_t done = 0;
    bool left = false;
    // A finite loop is walked until it is left, which the plan puts at its last pass; an
    // endless one only through the passes that still move the diameter.
    const bool finite = loop_ == Loop::Finite;
    while (finite ? !left : done < walkPasses_) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            throw EAbort();
        }
        const std::uint64_t chunk =
            done < walkPasses_ ? std::min(kChunk, walkPasses_ - done) : kChunk;
        left = WalkPasses<X>(state, chunk, thickness_, inner_);
        done += chunk;
        if (progress) {
            progress(std::min(done, walkPasses_));
        }
    }
    if (finite) {
        return Results(state.lengthSum, state.turnCount);
    }
    if (walkPasses_ == 0 ? endlessOverflows_
                         : StuckPhaseOverflows<X>(stuckDiameter_, state.lengthSum)) {
        throw EOverflow();
    }
    const std::string infinity(kInfinityText);
    return {infinity, infinity, infinity, infinity, true};
}

namespace {

// A finite nonzero double as units of the grid of its binade: |value| = units x ulp, and
// the binade holds the units [low, 2 x low). Subnormal values are split into binades too,
// by their leading bit, all on the grid 2^-1074.
struct SumGrid {
    double ulp;
    std::uint64_t low;
};

SumGrid GridOf(double value) {
    const double magnitude = std::fabs(value);
    if (magnitude >= std::numeric_limits<double>::min()) {
        return {std::ldexp(1.0, std::ilogb(magnitude) - 52), std::uint64_t{1} << 52};
    }
    const double ulp = std::numeric_limits<double>::denorm_min();
    return {ulp, std::uint64_t{1} << std::ilogb(magnitude / ulp)};
}

std::uint64_t UnitsOf(double value, const SumGrid& grid) {
    return static_cast<std::uint64_t>(std::fabs(value) / grid.ulp);
}

}  // namespace

template <class X>
bool StuckPhaseOverflows(double stuckDiameter, double lengthSum) {
    const X p = X(stuckDiameter) * X(kPi);
    // One pass; an infinity stands for the overflow of its store.
    const auto pass = [&p](double sum) { return (p + X(sum)).ToDouble(); };
    double sum = lengthSum;
    for (;;) {
        // Three passes as written, then, where they show it, a jump over the passes that
        // stay in the binade of the sum.
        const double first = pass(sum);
        if (std::isinf(first)) {
            return true;
        }
        if (first == sum) {
            return false;
        }
        const double second = pass(first);
        if (std::isinf(second)) {
            return true;
        }
        const double third = pass(second);
        if (std::isinf(third)) {
            return true;
        }
        sum = third;
        // A pass from a sum in a binade whose exact sum stays in that binade: the sum is a
        // multiple of twice the grid of the 64-bit rounding there, so that rounding adds
        // the same to every such sum, and the store's rounding depends on the sum only by
        // the parity of its last unit, in a tie, which leaves that unit even. So two such
        // passes that add the same number of units show the number every later one adds.
        // A result in the binade shows that the exact sum stayed in it, for a sum that
        // shrinks one above the binade's low end.
        if (first == 0 || std::signbit(first) != std::signbit(third) ||
            std::signbit(second) != std::signbit(third)) {
            continue;
        }
        const SumGrid grid = GridOf(first);
        const std::uint64_t high = 2 * grid.low;
        const std::uint64_t firstUnits = UnitsOf(first, grid);
        const std::uint64_t secondUnits = UnitsOf(second, grid);
        const std::uint64_t thirdUnits = UnitsOf(third, grid);
        const bool grows = thirdUnits > secondUnits;
        const bool inside = secondUnits >= grid.low && secondUnits < high &&
                            thirdUnits > grid.low && thirdUnits < high;
        if (!inside || secondUnits == thirdUnits ||
            (grows ? thirdUnits - secondUnits != secondUnits - firstUnits
                   : secondUnits - thirdUnits != firstUnits - secondUnits)) {
            continue;
        }
        // |p| lies within 1/2 + 2^-12 units of that step, so a pass from v units keeps its
        // exact sum inside while v + step + 1 <= high, or v - step - 1 >= low.
        const std::uint64_t step = grows ? thirdUnits - secondUnits : secondUnits - thirdUnits;
        const std::uint64_t room = grows ? high - 1 - thirdUnits : thirdUnits - 1 - grid.low;
        const std::uint64_t passes = room / step;
        const std::uint64_t units = grows ? thirdUnits + passes * step : thirdUnits - passes * step;
        sum = std::copysign(static_cast<double>(units) * grid.ulp, third);
    }
}

RollResults CalculateRoll(const RollTexts& texts, char separator) {
    return RollCalculation(texts, separator).Run();
}

template class BasicRollCalculation<SoftExtended>;
template bool StuckPhaseOverflows<SoftExtended>(double, double);
#if TUVEK_NATIVE_EXTENDED
template class BasicRollCalculation<NativeExtended>;
template bool StuckPhaseOverflows<NativeExtended>(double, double);
#endif

}  // namespace tuvek
