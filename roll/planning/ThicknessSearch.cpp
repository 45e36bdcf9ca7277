#include "planning/ThicknessSearch.h"

#include <algorithm>
#include <cstdint>

#include "RollLoop.h"
#include "SoftExtended.h"
#include "planning/MonotoneSearch.h"
#include "planning/ProbeCache.h"
#include "planning/TailBound.h"
#if TUVEK_NATIVE_EXTENDED
#include "NativeExtended.h"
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

template <class X>
class ThicknessSearch {
public:
    ThicknessSearch(double outer, double inner, const DecimalGrid& grid, double least)
        : outer_(outer), inner_(inner), grid_(grid), least_(least) {}

    InverseOutcome Run() {
        const std::uint64_t last = grid_.MaxIndex();
        const std::uint64_t guess = Guess();
        if (!(inner_ < 0)) {
            // Claim 5: thinner than the answer each point reaches the target or never ends
            // or overflows; from one step thicker on every point falls short.
            const std::uint64_t firstShort = FirstHolding(
                1, last, guess, [this](std::uint64_t k) { return FallsShort(Probe(k)); });
            return firstShort == 1 ? Thinnest() : Settled(firstShort - 1);
        }
        // Claims 3 and 7: the roll on a core of zero is at least as long, and shorter the
        // thicker it is, so nothing thicker than the last point where it reaches the target
        // can reach it on the real core.
        const std::uint64_t firstShortAtZero =
            FirstHolding(1, last, guess, [this](std::uint64_t k) {
                const RollProbe& zero = ProbeAtZero(k);
                return zero.kind == Kind::Rejected ||
                       (zero.kind == Kind::Left && !zero.Reaches(least_));
            });
        return ScanDown(firstShortAtZero - 1);
    }

private:
    bool FallsShort(const RollProbe& probe) const {
        return probe.kind == Kind::Rejected || (probe.kind == Kind::Left && !probe.Reaches(least_));
    }

    const RollProbe& Probe(std::uint64_t k) {
        return probes_.At(
            k, [this](std::uint64_t i) { return ProbeRoll<X>(outer_, inner_, grid_.Point<X>(i)); });
    }

    const RollProbe& ProbeAtZero(std::uint64_t k) {
        return probesAtZero_.At(
            k, [this](std::uint64_t i) { return ProbeRoll<X>(outer_, 0, grid_.Point<X>(i)); });
    }

    std::uint64_t Guess() const {
        const double points = ClosedFormThickness(outer_, inner_, least_) / grid_.Step();
        if (!(points < 0x1p63)) {
            return grid_.MaxIndex();
        }
        return points > 1 ? static_cast<std::uint64_t>(points) : 1;
    }

    // Claim 11: no thickness from point `low` to point `high` reaches the target.
    bool Refuted(std::uint64_t low, std::uint64_t high) {
        const RollProbe& zero = ProbeAtZero(low);
        if (zero.kind == Kind::NeverEnds || zero.kind == Kind::Overflow) {
            return false;
        }
        const double lengthAtZero = zero.kind == Kind::Left ? zero.lengthSum : 0;
        if (lengthAtZero < least_) {
            return true;
        }
        boundRuns_ += 2;
        const auto turns = TailTurns<X>(grid_.Point<X>(high), inner_);
        return turns.has_value() &&
               TailUpperBound<X>(lengthAtZero, grid_.Point<X>(low), inner_, *turns) < least_;
    }

    // Claims 9 and 11: from `high` down, intervals that the bound rules out skipped at once,
    // doubling while it does; where it settles no single point, run by run of equal turn
    // counts, in each of which the length falls as the thickness grows.
    InverseOutcome ScanDown(std::uint64_t high) {
        std::uint64_t width = 1;
        while (high >= 1) {
            const std::uint64_t span = std::min(width, high);
            if (Refuted(high - span + 1, high)) {
                high -= span;
                width = 2 * span;
                continue;
            }
            if (span > 1) {
                width = std::max<std::uint64_t>(span / 4, 1);
                continue;
            }
            width = 1;
            const RollProbe& probe = Probe(high);
            if (!FallsShort(probe)) {
                return Settled(high);
            }
            if (probe.kind == Kind::Rejected) {
                // Thicker webs are rejected sooner: the last one accepted.
                high = FirstHolding(
                           1, high, high,
                           [this](std::uint64_t j) { return Probe(j).kind == Kind::Rejected; }) -
                       1;
                continue;
            }
            const std::uint64_t passes = probe.passes;
            const std::uint64_t runStart =
                FirstHolding(1, high, high, [this, passes](std::uint64_t j) {
                    const RollProbe& other = Probe(j);
                    return other.kind == Kind::Left && other.passes == passes;
                });
            if (runStart < high && Probe(runStart).Reaches(least_)) {
                return Settled(
                    FirstHolding(runStart, high, runStart,
                                 [this](std::uint64_t j) { return !Probe(j).Reaches(least_); }) -
                    1);
            }
            high = runStart - 1;
        }
        return Thinnest();
    }

    // The answer at `k`, the last point that does not fall short.
    InverseOutcome Settled(std::uint64_t k) {
        InverseOutcome outcome;
        outcome.index = k;
        outcome.at = Probe(k);
        outcome.end = outcome.at.kind == Kind::NeverEnds  ? InverseOutcome::End::NeverEnds
                      : outcome.at.kind == Kind::Overflow ? InverseOutcome::End::Overflow
                                                          : InverseOutcome::End::Found;
        if (k < grid_.MaxIndex()) {
            outcome.neighbourIndex = k + 1;
            outcome.neighbour = Probe(k + 1);
        }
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
