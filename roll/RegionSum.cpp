#include "RegionSum.h"

#include <array>

#include "RotationProduct.h"

namespace tuvek::internal {
namespace {

// Runs up to about this many passes are walked one by one.
constexpr std::uint64_t kDirectPasses = 256;

// value / 2^drop to nearest, ties to even (drop >= 1), on the integers.
SWide RoundToEven(SWide value, int drop) {
    const SWide half = SWide{1} << (drop - 1);
    const SWide raised = value + half;
    const SWide rounded = raised >> drop;  // floor: the sign's shift is arithmetic
    const bool tie = (raised & ((SWide{1} << drop) - 1)) == 0;
    return tie && (rounded & 1) != 0 ? rounded - 1 : rounded;
}

// The passes of a run taken together (claim 10). Pass j adds
//   rounded_j = base + sign x (slope x j + wraps before pass j) - [lowered_j]
// units, where the rotation of the product's residue decides the wraps, the lowered
// passes and the ties; at a tie the store takes one unit off when the sum and rounded_j
// would otherwise make an odd number. What those corrections come to depends on the parity
// of the sum and of base + sign x (slope x j + wraps) at the start of the run; the element
// keeps them for each of the four starts, the lowered passes included, with the sum's
// parity at the end.
struct PassRun {
    std::uint64_t passes = 0;
    std::uint64_t wraps = 0;
    UWide wrapsBefore = 0;  // over the passes, the wraps before each
    // By start s: bit 0 of s the parity of that base, bit 1 the parity of the sum's units.
    std::array<std::uint64_t, 4> corrections{};
    // Bit s: the sum's parity at the end from start s. Bit 4: whether the parity of the
    // base changes across the run.
    std::uint8_t parities = 0b1100;

    bool FlipsBase() const { return (parities & 0x10) != 0; }
    int Next(int start) const {
        return ((start & 1) ^ (FlipsBase() ? 1 : 0)) | (((parities >> start) & 1) << 1);
    }

    friend PassRun operator*(const PassRun& a, const PassRun& b) {
        PassRun run;
        run.passes = a.passes + b.passes;
        run.wraps = a.wraps + b.wraps;
        run.wrapsBefore = a.wrapsBefore + b.wrapsBefore + UWide{a.wraps} * b.passes;
        std::uint8_t parities = (a.parities ^ b.parities) & 0x10;
        for (int start = 0; start < 4; ++start) {
            const int middle = a.Next(start);
            run.corrections[start] = a.corrections[start] + b.corrections[middle];
            parities |= static_cast<std::uint8_t>(((b.parities >> middle) & 1) << start);
        }
        run.parities = parities;
        return run;
    }
};

// run^count at once: the starts of the copies follow a map of the four starts into
// themselves, which repeats within four copies.
PassRun Power(const PassRun& run, std::uint64_t count) {
    PassRun power;
    power.passes = run.passes * count;
    power.wraps = run.wraps * count;
    const UWide pairs = count == 0 ? 0 : UWide{count} * (count - 1) / 2;
    power.wrapsBefore = run.wrapsBefore * count + UWide{run.wraps} * run.passes * pairs;
    std::uint8_t parities = run.FlipsBase() && (count & 1) != 0 ? 0x10 : 0;
    for (int start = 0; start < 4; ++start) {
        // The copies' starts and the corrections before each, up to the first repeat.
        std::array<int, 5> seen{};
        std::array<std::uint64_t, 6> before{};
        std::array<int, 6> states{};
        std::fill(seen.begin(), seen.end(), -1);
        int state = start;
        int k = 0;
        while (seen[state] < 0 && static_cast<std::uint64_t>(k) < count) {
            seen[state] = k;
            states[k] = state;
            before[k + 1] = before[k] + run.corrections[state];
            state = run.Next(state);
            ++k;
        }
        std::uint64_t corrections = before[k];
        if (static_cast<std::uint64_t>(k) < count) {
            // copies from seen[state] on repeat with period k - seen[state]
            const int cycleStart = seen[state];
            const auto period = static_cast<std::uint64_t>(k - cycleStart);
            const std::uint64_t cycle = before[k] - before[cycleStart];
            const std::uint64_t rest = count - static_cast<std::uint64_t>(cycleStart);
            const auto extra = static_cast<int>(rest % period);
            corrections = before[cycleStart] + rest / period * cycle +
                          (before[cycleStart + extra] - before[cycleStart]);
            state = states[cycleStart + extra];
        }
        power.corrections[start] = corrections;
        parities |= static_cast<std::uint8_t>((state >> 1) << start);
    }
    power.parities = parities;
    return power;
}

PassRun OnePass(bool lowered, bool tie, bool oddSlope) {
    PassRun run;
    run.passes = 1;
    std::uint8_t parities = oddSlope ? 0x10 : 0;
    for (int start = 0; start < 4; ++start) {
        const int roundedParity = (start & 1) ^ (lowered ? 1 : 0);
        const int sumParity = start >> 1;
        const std::uint64_t lowering = lowered ? 1 : 0;
        if (tie) {
            run.corrections[start] =
                lowering + static_cast<std::uint64_t>(sumParity ^ roundedParity);
        } else {
            run.corrections[start] = lowering;
            parities |= static_cast<std::uint8_t>((sumParity ^ roundedParity) << start);
        }
    }
    run.parities = parities;
    return run;
}

// The passes one by one (claims 6 to 9): y is Y of the first.
[[gnu::noinline]] std::uint64_t WalkDirectly(SumRun& run, std::uint64_t passes,
                                             const TieWindow& window, SWide y, bool grows,
                                             SWide limit) {
    const int store = run.roundings.store;
    const UWide mask = Bit(store) - 1;
    const UWide tieEnd = window.end;
    const bool lowered = window.loweredAtZero;
    const SWide step = run.productStep;
    SWide units = static_cast<SWide>(run.units);
    std::uint64_t done = 0;
    for (; done < passes; ++done) {
        const auto x = static_cast<UWide>(y) & mask;
        SWide next = units + (y >> store);
        if (lowered && x == 0) {
            next -= 1;
        } else if (x < tieEnd && (next & 1) != 0) {
            next -= 1;
        }
        if (grows ? next > limit : next < limit) {
            break;
        }
        units = next;
        y += step;
    }
    run.units = static_cast<std::uint64_t>(units);
    return done;
}

PassRun Wrap() {
    PassRun run;
    run.wraps = 1;
    run.parities |= 0x10;
    return run;
}

}  // namespace

Increment ExactIncrement(SWide product, const SumRoundings& roundings) {
    const SWide rounded = roundings.product > 0 ? RoundToEven(product, roundings.product) : product;
    const SWide onProductGrid = rounded << roundings.product;
    const SWide sum = roundings.sum > roundings.product ? RoundToEven(onProductGrid, roundings.sum)
                                                        : onProductGrid >> roundings.sum;
    const int drop = roundings.store - roundings.sum;
    const SWide raised = sum + (SWide{1} << (drop - 1));
    return {raised >> drop, (raised & ((SWide{1} << drop) - 1)) == 0};
}

SWide RoundingOffset(const SumRoundings& roundings) {
    SWide offset = 0;
    if (roundings.product > 0) {
        offset += SWide{1} << (roundings.product - 1);
    }
    if (roundings.sum > roundings.product) {
        offset += SWide{1} << (roundings.sum - 1);
    }
    return offset;
}

TieWindow TieWindowOf(const SumRoundings& roundings) {
    const int product = roundings.product;
    const int sum = roundings.sum;
    const UWide grid = Bit(sum);
    if (sum == 0) {
        return {1, false};
    }
    if (product == 0 || product == sum) {
        return {grid + 1, false};
    }
    if (sum == product + 1) {
        return {grid + grid / 2, true};
    }
    return {grid + Bit(product) + 1, false};
}

Increment IncrementByFormula(SWide product, const SumRoundings& roundings) {
    const SWide y = product + RoundingOffset(roundings) + (SWide{1} << (roundings.store - 1));
    const SWide base = y >> roundings.store;
    const auto x = static_cast<UWide>(y & ((SWide{1} << roundings.store) - 1));
    const TieWindow window = TieWindowOf(roundings);
    if (window.loweredAtZero && x == 0) {
        return {base - 1, false};
    }
    return {base, x < window.end};
}

std::uint64_t AddPasses(SumRun& run, std::uint64_t passes) {
    if (passes == 0) {
        return 0;
    }
    const SumRoundings& roundings = run.roundings;
    // Far above the product, every pass adds nothing: Y stays within 2^107 of half the
    // modulus, below the modulus and above the ties.
    if (roundings.store >= 112) {
        return passes;
    }
    const int store = roundings.store;
    const UWide modulus = Bit(store);
    const UWide mask = modulus - 1;
    const SWide y = run.product + RoundingOffset(roundings) + (SWide{1} << (store - 1));
    // No pass that adds 2^54 units or more fits in a binade: stop short of the first, which
    // also keeps every count below in range.
    if (store < 60) {
        const SWide far = SWide{1} << (store + 54);
        if (y >= far || y <= -far) {
            return 0;
        }
        const SWide toFar = run.productStep > 0   ? (far - 1 - y) / run.productStep + 1
                            : run.productStep < 0 ? (y + far - 1) / -run.productStep + 1
                                                  : static_cast<SWide>(passes);
        if (toFar < static_cast<SWide>(passes)) {
            passes = static_cast<std::uint64_t>(toFar);
        }
    }
    // A short run, or one that the binade's end stops soon, goes pass by pass: up to a few
    // hundred passes that is quicker than the induction below. It hands what it has not
    // done to the induction, should the binade's end be further off than it looked.
    const TieWindow window = TieWindowOf(roundings);
    const auto units0 = static_cast<SWide>(run.units);
    const bool grows = run.product >= 0;
    const SWide limit = grows ? (SWide{2} << run.binade) - 2 : (SWide{1} << run.binade) + 1;
    {
        const SWide level = y >> store;
        const auto rise = static_cast<UWide>(level < 0 ? -level : level);
        const auto room = static_cast<UWide>(grows ? limit - units0 : units0 - limit);
        if (passes <= kDirectPasses || rise * kDirectPasses > room) {
            const std::uint64_t walk = std::min<std::uint64_t>(passes, 2 * kDirectPasses);
            const std::uint64_t done = WalkDirectly(run, walk, window, y, grows, limit);
            if (done < walk || done == passes) {
                return done;
            }
            run.product += static_cast<SWide>(done) * run.productStep;
            return done + AddPasses(run, passes - done);
        }
    }
    // The rotation of the residues, forwards: x_j = Y_j mod 2^store, or, for a product
    // that falls from pass to pass, of x'_j = 2^store - 1 - x_j, which then rises.
    const bool forwards = run.productStep >= 0;
    const SWide start = forwards ? y : -y - 1;
    const SWide slope = forwards ? run.productStep : -run.productStep;
    const SWide startLevel = start >> store;
    const SWide base = forwards ? startLevel : -1 - startLevel;
    const SWide slopeLevels = slope >> store;
    const auto step = static_cast<UWide>(slope) & mask;
    const auto x0 = static_cast<UWide>(start) & mask;
    const bool oddSlope = (slopeLevels & 1) != 0;

    // The pieces of the circle, in the rotation's coordinates: plain passes, ties, the
    // lowered point, and the wrap for the points that the step takes past the modulus.
    struct Span {
        UWide start;
        bool lowered;
        bool tie;
    };
    std::array<Span, 4> spans{};
    int spanCount = 0;
    const UWide tieStart = window.loweredAtZero ? 1 : 0;
    if (forwards) {
        if (window.loweredAtZero) {
            spans[spanCount++] = {0, true, false};
        }
        spans[spanCount++] = {tieStart, false, true};
        spans[spanCount++] = {window.end, false, false};
    } else {
        spans[spanCount++] = {0, false, false};
        spans[spanCount++] = {modulus - window.end, false, true};
        if (window.loweredAtZero) {
            spans[spanCount++] = {modulus - 1, true, false};
        }
    }
    using Product = RotationProduct<PassRun>;
    std::array<Product::Piece, 6> pieces{};
    int pieceCount = 0;
    const UWide wrapFrom = step == 0 ? modulus : modulus - step;
    for (int s = 0; s < spanCount; ++s) {
        const UWide low = spans[s].start;
        const UWide high = s + 1 < spanCount ? spans[s + 1].start : modulus;
        const PassRun pass = OnePass(spans[s].lowered, spans[s].tie, oddSlope);
        if (low < wrapFrom) {
            pieces[pieceCount++] = {low, pass};
        }
        if (wrapFrom < high) {
            pieces[pieceCount++] = {std::max(low, wrapFrom), pass * Wrap()};
        }
    }

    const auto sign = static_cast<SWide>(forwards ? 1 : -1);
    const int startState = static_cast<int>(base & 1) | static_cast<int>((run.units & 1) << 1);
    const auto added = [&](const PassRun& taken) {
        const auto count = static_cast<SWide>(taken.passes);
        const SWide slopeSum = slopeLevels * (count * (count - 1) / 2);
        return count * base + sign * (slopeSum + static_cast<SWide>(taken.wrapsBefore)) -
               static_cast<SWide>(taken.corrections[startState]);
    };
    // Keep every exact sum inside the binade (claim 9).
    const auto fits = [&](const PassRun& taken) {
        const SWide after = units0 + added(taken);
        return grows ? after <= limit : after >= limit;
    };

    Product rotation(modulus, step, pieces.data(), pieceCount);
    PassRun taken;
    const std::uint64_t done = rotation.Append(taken, x0, passes, fits);
    run.units = static_cast<std::uint64_t>(units0 + added(taken));
    return done;
}

}  // namespace tuvek::internal
