#include "loop/RollLoop.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "extended/SoftExtended.h"
#include "extended/WideInteger.h"
#include "loop/LoopRuns.h"
#include "loop/RegionSum.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

using internal::DiameterRun;
using internal::Grid;
using internal::GridOf;
using internal::kSignificandEnd;
using internal::ProductGrid;

// Passes of the stuck phase asked for at once: more than any sum can take inside a binade.
constexpr std::uint64_t kForever = std::uint64_t{1} << 62;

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
        twice_ = internal::TwiceOf(thickness);
    }

    LoopOutcome Run() {
        for (;;) {
            ++outcome_.work.steps;
            const bool ended = stuck_ ? StuckStep() : MovingStep();
            if (ended) {
                const internal::AdderWork& adder = adder_.Work();
                outcome_.work.runs = adder.runs;
                outcome_.work.integerPasses = adder.integerPasses;
                outcome_.work.inductions = adder.inductions;
                outcome_.work.levels = adder.levels;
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
        ++outcome_.work.walkedPasses;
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

    // The run of the diameter that the walk is in, with the bit length of its products:
    // found once, and kept as the sum crosses its binades.
    bool Course() {
        if (courseValid_) {
            return true;
        }
        if (!internal::FindDiameterRun(State().diameter, twice_, inner_, course_)) {
            return false;
        }
        courseValid_ = true;
        productPasses_ = 0;
        return true;
    }

    // While the diameter changes: a run of passes where one fits, else one pass as written.
    bool MovingStep() {
        LoopState& state = State();
        if (!Course()) {
            return Pass();
        }
        DiameterRun& run = course_;
        if (run.step == 0) {
            courseValid_ = false;
            if (state.diameter < inner_ || PassesLeft() == 0) {
                return Pass();  // a start below the core leaves; the limit stops first
            }
            Stick();
            return false;
        }
        const std::uint64_t first = run.negative ? run.units + run.step : run.units - run.step;
        if (productPasses_ == 0) {
            product_ = internal::ProductOf(first, run.ulpExponent);
            productPasses_ = internal::ProductPasses(run, product_);
        }
        const std::uint64_t passes = std::min({run.passes, productPasses_, PassesLeft()});
        internal::SumRun sum;
        bool sumNegative = false;
        int sumUlpExponent = 0;
        if (passes == 0 || !internal::SumRunOf(state.lengthSum, first, run.negative, product_,
                                               run.step, sum, sumNegative, sumUlpExponent)) {
            courseValid_ = false;
            return Pass();
        }
        const std::uint64_t added = adder_.Add(sum, passes, internal::Binades::Across);
        run.units = run.negative ? run.units + added * run.step : run.units - added * run.step;
        run.passes -= added;
        productPasses_ -= added;
        state.diameter = internal::Compose(run.negative, run.units, run.ulpExponent);
        state.lengthSum = internal::Compose(sumNegative, sum.units, sum.ulpExponent);
        Count(added);
        if (run.passes == 0) {
            courseValid_ = false;
        }
        if (added < passes) {
            // The sum's next pass lands where the runs do not follow it: walked as written.
            courseValid_ = false;
            return Pass();
        }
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
        const ProductGrid product = internal::ProductOf(diameter.units, diameter.ulpExponent);
        internal::SumRun sum;
        bool sumNegative = false;
        int sumUlpExponent = 0;
        if (!internal::SumRunOf(state.lengthSum, diameter.units, diameter.negative, product, 0, sum,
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
        state.lengthSum = internal::Compose(sumNegative, sum.units, sumUlpExponent);
        Count(added);
        return false;
    }

    X twiceThickness_;
    X pi_;
    X one_;
    double inner_;
    std::uint64_t maxPasses_;
    internal::SumAdder adder_;
    internal::Twice twice_;
    bool stuck_ = false;
    // The diameter's run from the current diameter on, and the passes of it whose products
    // keep the bit length of product_.
    DiameterRun course_;
    bool courseValid_ = false;
    ProductGrid product_;
    std::uint64_t productPasses_ = 0;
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
