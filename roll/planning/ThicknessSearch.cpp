#include "planning/ThicknessSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "extended/SoftExtended.h"
#include "loop/RollLoop.h"
#include "planning/ClosedFormBound.h"
#include "planning/MonotoneSearch.h"
#include "planning/ProbeCache.h"
#include "planning/TailBound.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

using Kind = RollProbe::Kind;

// The closed form's thickness for a length sum of `least`: π((D² − d²)/(4t) − (D − d)/2)
// is `least` at t = π(D − d)(D + d) / (4·least + 2π(D − d)). Only a first look for the
// search: any value will do.
double ClosedFormThickness(double outer, double inner, double least) {
    const double span = outer - inner;
    const double sum = outer + inner;
    if (!(span > 0 && sum > 0)) {
        return 0;
    }
    return kPi * span * (sum / (4 * least + 2 * kPi * span));
}

// The most work, in the loop engine's steps, that the search on a core below zero spends:
// some tens of milliseconds at the slowest steps. Rolls of typical size need a few
// thousand; only cores below zero about as large as the roll, with thicknesses so small
// against them that the roundings of the length outweigh what the bounds can tell, need
// more (docs/planning.md, claim 13).
constexpr std::uint64_t kMostWork = 12000;

template <class X>
class ThicknessSearch {
public:
    ThicknessSearch(double outer, double inner, const DecimalGrid& grid, double least)
        : outer_(outer), inner_(inner), grid_(grid), least_(least) {}

    InverseOutcome Run() {
        const std::uint64_t last = grid_.MaxIndex();
        if (!(inner_ < 0)) {
            // Claim 5: thinner than the answer each point reaches the target or never ends
            // or overflows; from one step thicker on every point falls short.
            const std::uint64_t estimate = Guess(inner_);
            const std::uint64_t firstShort =
                FirstHolding(1, last, Refined(estimate, Probe(estimate)),
                             [this](std::uint64_t k) { return Probe(k).FallsShort(least_); });
            return firstShort == 1 ? Thinnest() : Settled(firstShort - 1);
        }
        // Claims 3 and 7: the roll on a core of zero is at least as long, and shorter the
        // thicker it is, so nothing thicker than the last point where it reaches the target
        // can reach it on the real core.
        const std::uint64_t estimate = Guess(0);
        const std::uint64_t firstShortAtZero = FirstHolding(
            1, last, Refined(estimate, ProbeAtZero(estimate)), [this](std::uint64_t k) {
                const RollProbe& zero = ProbeAtZero(k);
                return zero.FallsShort(least_);
            });
        return ScanDown(firstShortAtZero - 1);
    }

private:
    const RollProbe& Probe(std::uint64_t k) {
        return probes_.At(k, [this](std::uint64_t i) {
            return Counted(ProbeRoll<X>(outer_, inner_, grid_.Point<X>(i)));
        });
    }

    const RollProbe& ProbeAtZero(std::uint64_t k) {
        return probesAtZero_.At(k, [this](std::uint64_t i) {
            return Counted(ProbeRoll<X>(outer_, 0, grid_.Point<X>(i)));
        });
    }

    RollProbe Counted(const RollProbe& probe) {
        work_ += probe.steps;
        return probe;
    }

    // A better guess than k from the roll found there: its n turns at D − 2jt shorten by
    // 2j × 3.14159 each a millimetre of thickness, n(n + 1) × 3.14159 in all. The guess is
    // of the first point that falls short.
    std::uint64_t Refined(std::uint64_t k, const RollProbe& probe) const {
        if (probe.kind != Kind::Left || !(probe.turnCount > 0)) {
            return k;
        }
        const double turns = probe.turnCount;
        const double points =
            (probe.lengthSum - least_) / (kPi * turns * (turns + 1) * grid_.Step());
        return Shifted(k, points, 1, grid_.MaxIndex());
    }

    std::uint64_t Guess(double inner) const {
        const double points = ClosedFormThickness(outer_, inner, least_) / grid_.Step();
        if (!(points < 0x1p63)) {
            return grid_.MaxIndex();
        }
        return points > 1 ? static_cast<std::uint64_t>(points) : 1;
    }

    enum class Bound {
        Refuted,    // no thickness from point `low` to point `high` reaches the target
        Endless,    // the roll never ends at `high` and at every thinner point
        Unsettled,  // the bound says neither
    };

    // Claims 12 and 11: the closed form first, which needs no loop run.
    Bound BoundOf(std::uint64_t low, std::uint64_t high) {
        if (LengthBelowOver<X>(outer_, inner_, grid_.Point<X>(low), grid_.Point<X>(high), least_)) {
            return Bound::Refuted;
        }
        const RollProbe& zero = ProbeAtZero(low);
        if (zero.IsEndless()) {
            return Bound::Unsettled;
        }
        const double lengthAtZero = zero.kind == Kind::Left ? zero.lengthSum : 0;
        if (lengthAtZero < least_) {
            return Bound::Refuted;
        }
        ++boundRuns_;
        const TailFromZero tail = TailOf<X>(grid_.Point<X>(high), inner_);
        // and as much again for the bound's loop, over the same diameters
        work_ += 2 * tail.steps;
        if (tail.end == TailFromZero::End::NeverEnds) {
            return Bound::Endless;
        }
        if (tail.end == TailFromZero::End::Unknown) {
            return Bound::Unsettled;
        }
        // The roll on a core of zero ends here (it does at `low`) and the tail from zero
        // leaves: the roll at `high` ends.
        endsAt_ = std::min(endsAt_, high);
        ++boundRuns_;
        return TailUpperBound<X>(lengthAtZero, grid_.Point<X>(low), inner_, tail.turns) < least_
                   ? Bound::Refuted
                   : Bound::Unsettled;
    }

    // Claims 9 and 11: from `high` down, intervals that the bound rules out skipped at once;
    // where it rules out one, thinner and thinner low ends are tried, the ratio to `high`
    // squared each time (far from the answer the bound often rules out thicknesses down to
    // a millionth of `high` at once); where it settles no single point, run by run of equal
    // turn counts, in each of which the length falls as the thickness grows. No point is
    // rejected here: the roll on a core of zero is accepted at `high`, and so is every
    // thinner roll on the lower core.
    InverseOutcome ScanDown(std::uint64_t high) {
        std::uint64_t width = 1;
        while (high >= 1) {
            if (work_ > kMostWork) {
                return StoppedAt(high);
            }
            const std::uint64_t span = std::min(width, high);
            const Bound bound = BoundOf(high - span + 1, high);
            if (bound == Bound::Endless) {
                return Settled(high);
            }
            if (bound == Bound::Refuted) {
                std::uint64_t low = high - span + 1;
                for (int shift = 1; low > 1 && shift < 64; shift *= 2) {
                    const std::uint64_t thinner = std::max<std::uint64_t>(low >> shift, 1);
                    if (BoundOf(thinner, high) != Bound::Refuted) {
                        break;
                    }
                    low = thinner;
                }
                width = 2 * (high - low + 1);
                high = low - 1;
                continue;
            }
            if (span > 1) {
                width = std::max<std::uint64_t>(span / 4, 1);
                continue;
            }
            width = 1;
            const RollProbe& probe = Probe(high);
            if (!probe.FallsShort(least_)) {
                return Settled(high);
            }
            // The run starts about where the diameter that left the loop reaches the core: it
            // grows by twice the passes as the thickness falls.
            const std::uint64_t passes = probe.passes;
            const double toStart =
                (inner_ - probe.lastDiameter) / (2 * static_cast<double>(passes) * grid_.Step());
            const std::uint64_t runStart = FirstHolding(
                1, high, Shifted(high, -toStart, 1, high), [this, passes](std::uint64_t j) {
                    const RollProbe& other = Probe(j);
                    return other.kind == Kind::Left && other.passes == passes;
                });
            if (runStart < high && Probe(runStart).Reaches(least_)) {
                // In a run the length falls nearly in proportion to the thickness.
                const RollProbe& top = Probe(runStart);
                const double share = (top.lengthSum - least_) / (top.lengthSum - probe.lengthSum);
                const std::uint64_t guess =
                    Shifted(runStart, share * static_cast<double>(high - runStart), runStart, high);
                return Settled(
                    FirstHolding(runStart, high, guess,
                                 [this](std::uint64_t j) { return !Probe(j).Reaches(least_); }) -
                    1);
            }
            high = runStart - 1;
        }
        return Thinnest();
    }

    // The answer at `k`, the last point that does not fall short. Where the roll never ends
    // or overflows, so it does at every smaller point (claims 2 and 8), and perhaps at some
    // larger ones that the bound ruled out: the outcome gives the last.
    InverseOutcome Settled(std::uint64_t k) {
        if (Probe(k).IsEndless()) {
            k = LastEndless(k);
        }
        InverseOutcome outcome = InverseOutcome::SettledAt(k, Probe(k));
        if (k < grid_.MaxIndex()) {
            outcome.neighbourIndex = k + 1;
            outcome.neighbour = Probe(k + 1);
        }
        outcome.probes = Count();
        return outcome;
    }

    // The last point at which the roll never ends or overflows, from one where it does. The
    // bound may have ruled out a long way of such points above it, by a large ratio: so
    // from a guess, up to the least point where the bound found the roll to end, or, where
    // it found none, up to the largest point. Where the turns stick below zero, they do so
    // once the diameter reaches the binade of the core, of units q, for a thickness of at
    // most q (1/4 + 2^-13) (twice the thickness rounds to q/2 on the extended grid of
    // q/2^11 there, and the diameter then to itself, the tie to even): the guess.
    std::uint64_t LastEndless(std::uint64_t endless) {
        const std::uint64_t last = grid_.MaxIndex();
        if (endsAt_ > last && Probe(last).IsEndless()) {
            return last;
        }
        int exponent = 0;
        std::frexp(inner_, &exponent);
        const double sticks = std::ldexp(0.25 + 0x1p-13, exponent - 53);
        const std::uint64_t high = std::min(endsAt_, last);
        const std::uint64_t guess = Shifted(0, sticks / grid_.Step() + 1, endless + 1, high);
        return FirstHolding(endless + 1, high, guess,
                            [this](std::uint64_t j) { return !Probe(j).IsEndless(); }) -
               1;
    }

    // The work spent: nothing thicker than `high` reaches the target.
    InverseOutcome StoppedAt(std::uint64_t high) {
        InverseOutcome outcome;
        outcome.end = InverseOutcome::End::Unsettled;
        outcome.index = high;
        outcome.at = Probe(high);
        outcome.probes = Count();
        return outcome;
    }

    // No point reaches the target, and the thinnest falls short.
    InverseOutcome Thinnest() {
        InverseOutcome outcome;
        outcome.index = 1;
        outcome.at = Probe(1);
        outcome.end = outcome.at.kind == Kind::Rejected ? InverseOutcome::End::NoneFits
                                                        : InverseOutcome::End::TooFew;
        outcome.probes = Count();
        return outcome;
    }

    std::uint64_t Count() const { return probes_.Count() + probesAtZero_.Count() + boundRuns_; }

    double outer_;
    double inner_;
    const DecimalGrid& grid_;
    double least_;
    ProbeCache probes_;
    ProbeCache probesAtZero_;
    std::uint64_t boundRuns_ = 0;
    std::uint64_t work_ = 0;  // the loop engine's steps so far
    std::uint64_t endsAt_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace

template <class X>
InverseOutcome LargestThickness(double outer, double inner, const DecimalGrid& grid, double least) {
    return ThicknessSearch<X>(outer, inner, grid, least).Run();
}

template InverseOutcome LargestThickness<SoftExtended>(double, double, const DecimalGrid&, double);
#if TUVEK_NATIVE_EXTENDED
template InverseOutcome LargestThickness<NativeExtended>(double, double, const DecimalGrid&,
                                                         double);
#endif

}  // namespace tuvek
