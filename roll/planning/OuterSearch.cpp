#include "planning/OuterSearch.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "extended/SoftExtended.h"
#include "loop/RollLoop.h"
#include "planning/MonotoneSearch.h"
#include "planning/ProbeCache.h"
#include "planning/TailBound.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

using Kind = RollProbe::Kind;

// The closed form's outer diameter for a length sum of `least`: the turns at D − 2kt, for
// k = 1 … (D − d)/(2t), add up to π((D² − d²)/(4t) − (D − d)/2), which is `least` at
// D = t + √((d − t)² + 4t·least/π). Only a first look for the search: any value will do.
double ClosedFormOuter(double inner, double thickness, double least) {
    const double a = std::fabs(inner - thickness);
    const double b = 2 * std::sqrt(thickness) * std::sqrt(least / kPi);
    const double larger = std::fmax(a, b);
    if (!(larger > 0)) {
        return thickness;
    }
    const double ra = a / larger;
    const double rb = b / larger;
    return thickness + larger * std::sqrt(ra * ra + rb * rb);
}

template <class X>
class OuterSearch {
public:
    OuterSearch(double inner, double thickness, const DecimalGrid& grid, double least)
        : inner_(inner), thickness_(thickness), grid_(grid), least_(least) {}

    InverseOutcome Run() {
        const std::uint64_t last = grid_.MaxIndex();
        const std::uint64_t estimate = Guess();
        if (!(inner_ < 0)) {
            // Claim 5: below the answer every point falls short, from it on each reaches the
            // target or never ends or overflows.
            const RollProbe& first = Probe(estimate);
            const std::uint64_t guess =
                Refined(estimate, first.kind, first.lengthSum, first.turnCount);
            const std::uint64_t answer = FirstHolding(
                0, last, guess, [this](std::uint64_t k) { return !Probe(k).FallsShort(least_); });
            return answer > last ? BeyondGrid() : Settled(answer);
        }
        // Claims 6 to 8: no point below kU reaches the target.
        const TailFromZero tail = TailOf<X>(thickness_, inner_);
        if (tail.end == TailFromZero::End::NeverEnds) {
            // Claim 6: every roll that gets below zero never ends, and every roll that ends
            // gets below the core, below zero: no roll of this core and thickness ends.
            const std::uint64_t accepted = FirstHolding(
                0, last, 0, [this](std::uint64_t k) { return Probe(k).kind != Kind::Rejected; });
            return accepted > last ? BeyondGrid() : Settled(accepted);
        }
        // Without the tail's turns the bound is the roll on a core of zero alone.
        turnsBelowZero_ = tail.end == TailFromZero::End::Leaves ? tail.turns : 0;
        const RollProbe& zero = ProbeAtZero(estimate);
        const std::uint64_t guess =
            Refined(estimate, zero.kind, UpperLength(estimate), zero.turnCount);
        const std::uint64_t kU = FirstHolding(
            0, last, guess, [this](std::uint64_t k) { return UpperLength(k) >= least_; });
        return Scan(kU);
    }

private:
    const RollProbe& Probe(std::uint64_t k) {
        return probes_.At(k, [this](std::uint64_t i) {
            return ProbeRoll<X>(grid_.Point<X>(i), inner_, thickness_);
        });
    }

    // The roll on a core of zero: its length sum is the length after the last diameter at
    // or above zero of the roll on the real core.
    const RollProbe& ProbeAtZero(std::uint64_t k) {
        return probesAtZero_.At(
            k, [this](std::uint64_t i) { return ProbeRoll<X>(grid_.Point<X>(i), 0, thickness_); });
    }

    // Claim 7: at least the length of the roll at point k, +∞ where the roll on a core of
    // zero never ends or overflows (so does the roll on the real core).
    double UpperLength(std::uint64_t k) {
        const RollProbe& zero = ProbeAtZero(k);
        if (zero.IsEndless()) {
            return std::numeric_limits<double>::infinity();
        }
        ++boundRuns_;
        const double lengthAtZero = zero.kind == Kind::Left ? zero.lengthSum : 0;
        return TailUpperBound<X>(lengthAtZero, thickness_, inner_, turnsBelowZero_);
    }

    // A better guess than k from the length found there: each turn grows by as much as the
    // outer diameter, so the length by 3.14159 × turns a millimetre.
    std::uint64_t Refined(std::uint64_t k, Kind kind, double length, double turns) const {
        if (kind != Kind::Left || !(turns > 0)) {
            return k;
        }
        const double points = (least_ - length) / (kPi * turns * grid_.Step());
        return Shifted(k, points, 0, grid_.MaxIndex());
    }

    std::uint64_t Guess() const {
        const double points = ClosedFormOuter(inner_, thickness_, least_) / grid_.Step();
        if (!(points < 0x1p63)) {
            return grid_.MaxIndex();
        }
        return points > 0 ? static_cast<std::uint64_t>(points) : 0;
    }

    // Claim 9: from kU, run by run of equal turn counts, in each of which the length grows
    // with the outer diameter, to the first point that reaches the target. No point from kU
    // on is rejected: the roll on a core of zero is accepted at kU (else its length would be
    // 0 and the bound at most 0), and so is every larger roll on the lower core.
    InverseOutcome Scan(std::uint64_t k) {
        const std::uint64_t last = grid_.MaxIndex();
        while (k <= last) {
            const RollProbe& probe = Probe(k);
            if (probe.Reaches(least_) || probe.IsEndless()) {
                return Settled(k);
            }
            // The run ends about where the diameter that left the loop reaches the core: all
            // diameters grow with the outer one.
            const std::uint64_t passes = probe.passes;
            const double toNext = (inner_ - probe.lastDiameter) / grid_.Step();
            const std::uint64_t runEnd =
                FirstHolding(k + 1, last, Shifted(k, toNext, k + 1, last),
                             [this, passes](std::uint64_t j) {
                                 const RollProbe& other = Probe(j);
                                 return other.kind != Kind::Left || other.passes != passes;
                             }) -
                1;
            if (runEnd > k && Probe(runEnd).Reaches(least_)) {
                // In a run the length grows nearly in proportion to the outer diameter.
                const RollProbe& top = Probe(runEnd);
                const double share = (least_ - probe.lengthSum) / (top.lengthSum - probe.lengthSum);
                const std::uint64_t guess =
                    Shifted(k, share * static_cast<double>(runEnd - k), k + 1, runEnd);
                return Settled(FirstHolding(k + 1, runEnd, guess, [this](std::uint64_t j) {
                    return Probe(j).Reaches(least_);
                }));
            }
            k = runEnd + 1;
        }
        return BeyondGrid();
    }

    // The answer at `k`, the first point that does not fall short. Where the roll never ends
    // or overflows, so it does at every larger point (claims 2 and 8), and perhaps at some
    // smaller ones that the bound ruled out: the outcome gives the first.
    InverseOutcome Settled(std::uint64_t k) {
        if (Probe(k).IsEndless()) {
            k = FirstHolding(0, k, k, [this](std::uint64_t j) { return Probe(j).IsEndless(); });
        }
        InverseOutcome outcome = InverseOutcome::SettledAt(k, Probe(k));
        if (k > 0) {
            outcome.neighbourIndex = k - 1;
            outcome.neighbour = Probe(k - 1);
        }
        outcome.probes = Count();
        return outcome;
    }

    InverseOutcome BeyondGrid() {
        InverseOutcome outcome;
        outcome.end = InverseOutcome::End::BeyondGrid;
        outcome.index = grid_.MaxIndex();
        outcome.at = Probe(outcome.index);
        if (!(inner_ < 0)) {
            // Claim 10: the doubles beyond the grid's last point, in their order.
            outcome.searchedBeyondGrid = true;
            const double start = std::nextafter(grid_.Point<X>(outcome.index), kLargest);
            const auto low = std::bit_cast<std::uint64_t>(start);
            const auto high = std::bit_cast<std::uint64_t>(kLargest);
            const double estimate = ClosedFormOuter(inner_, thickness_, least_);
            const std::uint64_t guess =
                estimate < kLargest ? std::bit_cast<std::uint64_t>(estimate) : high;
            const std::uint64_t first = FirstHolding(low, high, guess, [this](std::uint64_t bits) {
                ++boundRuns_;
                return !ProbeRoll<X>(std::bit_cast<double>(bits), inner_, thickness_)
                            .FallsShort(least_);
            });
            if (first <= high) {
                const double outer = std::bit_cast<double>(first);
                if (ProbeRoll<X>(outer, inner_, thickness_).Reaches(least_)) {
                    outcome.outerBeyondGrid = outer;
                }
            }
        }
        outcome.probes = Count();
        return outcome;
    }

    std::uint64_t Count() const { return probes_.Count() + probesAtZero_.Count() + boundRuns_; }

    static constexpr double kLargest = std::numeric_limits<double>::max();

    double inner_;
    double thickness_;
    const DecimalGrid& grid_;
    double least_;
    ProbeCache probes_;
    ProbeCache probesAtZero_;
    std::uint64_t boundRuns_ = 0;
    std::uint64_t turnsBelowZero_ = 0;  // of the tail from zero, for the bound
};

}  // namespace

template <class X>
InverseOutcome SmallestOuter(double inner, double thickness, const DecimalGrid& grid,
                             double least) {
    return OuterSearch<X>(inner, thickness, grid, least).Run();
}

template InverseOutcome SmallestOuter<SoftExtended>(double, double, const DecimalGrid&, double);
#if TUVEK_NATIVE_EXTENDED
template InverseOutcome SmallestOuter<NativeExtended>(double, double, const DecimalGrid&, double);
#endif

}  // namespace tuvek
