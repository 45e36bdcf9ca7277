#include "loop/RegionSum.h"

#include <array>

#include "loop/RotationProduct.h"

namespace tuvek::internal {
namespace {

// Runs up to about this many passes are walked one by one, at most twice as many in a row
// (claim 17).
constexpr std::uint64_t kDirectPasses = 1024;
constexpr std::uint64_t kDirectWalk = 2 * kDirectPasses;
// The rotation's room for pieces: four of the circle (below), and one more that each level
// of the induction may need.
constexpr int kPieces = 5;
// From this unit of the sum on, in local units, no pass adds anything (claim 20).
constexpr int kInertStore = 112;
// A double's units reach 2^53 only as the carry of a rounding; the largest double's unit.
constexpr std::uint64_t kStoredEnd = std::uint64_t{1} << 53;
constexpr int kTopUlpExponent = 971;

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
// would otherwise make an odd number. What those corrections come to depends on two
// parities at the run's first pass, that of its base b (base + sign x (slope x j +
// wraps)) and that of the sum's units s, and only in this way (claim 11): the lowered
// passes and every tie after the first take off corrections[b] units, which does not
// depend on s, as the first tie leaves the sum even; the first tie takes off one more
// unit when s differs from bit b of firstTie. At the end the sum's parity is bit b of
// endParity, or, for a run without a tie, s plus that bit.
struct PassRun {
    std::uint64_t passes = 0;
    std::uint64_t wraps = 0;
    UWide wrapsBefore = 0;  // over the passes, the wraps before each
    std::array<std::uint64_t, 2> corrections{};
    std::uint8_t firstTie = 0;   // bits 0 and 1, by b
    std::uint8_t endParity = 0;  // bits 0 and 1, by b
    bool flipsBase = false;      // the parity of the base changes across the run
    bool tie = false;            // the run meets a tie of the store

    // The units that the corrections take off from the parities b and s.
    std::uint64_t Corrections(int base, int sum) const {
        const int first = tie ? sum ^ ((firstTie >> base) & 1) : 0;
        return corrections[base] + static_cast<std::uint64_t>(first);
    }

    friend PassRun operator*(const PassRun& a, const PassRun& b) {
        PassRun run;
        run.passes = a.passes + b.passes;
        run.wraps = a.wraps + b.wraps;
        run.wrapsBefore = a.wrapsBefore + b.wrapsBefore + UWide{a.wraps} * b.passes;
        run.flipsBase = a.flipsBase != b.flipsBase;
        run.tie = a.tie || b.tie;
        // b's bits seen from a's start: b's first pass has the base's parity flipped where
        // a flips it.
        const std::uint8_t bEnd = a.flipsBase ? Swapped(b.endParity) : b.endParity;
        const std::uint8_t bFirst = a.flipsBase ? Swapped(b.firstTie) : b.firstTie;
        const int flip = a.flipsBase ? 1 : 0;
        // At b's first tie the sum's parity is a's end parity (after a tie of a's) or s plus
        // it.
        const std::uint8_t bFirstSeen = a.endParity ^ bFirst;
        run.endParity = b.tie ? bEnd : a.endParity ^ bEnd;
        run.firstTie = a.tie ? a.firstTie : bFirstSeen;
        const std::uint8_t extra = a.tie && b.tie ? bFirstSeen : 0;
        run.corrections[0] = a.corrections[0] + b.corrections[flip] + (extra & 1);
        run.corrections[1] = a.corrections[1] + b.corrections[1 ^ flip] + ((extra >> 1) & 1);
        return run;
    }

private:
    static std::uint8_t Swapped(std::uint8_t bits) {
        return static_cast<std::uint8_t>(((bits & 1) << 1) | ((bits >> 1) & 1));
    }
};

// run^count at once (claim 11), count >= 1, for a run that does not change the base's
// parity: the copies all start from the same b. A run with a tie takes its corrections[b]
// off each time, and its first tie one more unit from the second copy on where the parity
// that it leaves, endParity, differs from firstTie; a run without one adds endParity to s
// each time.
PassRun SteadyPower(const PassRun& run, std::uint64_t count) {
    PassRun power = run;
    power.passes = run.passes * count;
    power.wraps = run.wraps * count;
    const UWide pairs = UWide{count} * (count - 1) / 2;
    power.wrapsBefore = run.wrapsBefore * count + UWide{run.wraps} * run.passes * pairs;
    const std::uint8_t again = run.tie ? run.endParity ^ run.firstTie : 0;
    for (int base = 0; base < 2; ++base) {
        power.corrections[base] =
            run.corrections[base] * count + ((again >> base) & 1) * (count - 1);
    }
    if (!run.tie && (count & 1) == 0) {
        power.endParity = 0;
    }
    return power;
}

// run^count, count >= 1: a run that changes the base's parity repeats in pairs that do not.
PassRun Power(const PassRun& run, std::uint64_t count) {
    if (count <= 2) {
        return count == 1 ? run : run * run;
    }
    if (!run.flipsBase) {
        return SteadyPower(run, count);
    }
    const PassRun pairs = SteadyPower(run * run, count / 2);
    return (count & 1) != 0 ? pairs * run : pairs;
}

PassRun OnePass(bool lowered, bool tie, bool oddSlope) {
    PassRun run;
    run.passes = 1;
    run.flipsBase = oddSlope;
    run.tie = tie;
    if (tie) {
        run.firstTie = 0b10;  // the tie takes a unit off when s differs from b
    } else if (lowered) {
        run.corrections = {1, 1};
        run.endParity = 0b01;  // s plus b - 1
    } else {
        run.endParity = 0b10;  // s plus b
    }
    return run;
}

// The passes one by one (claims 6 to 9): y is Y of the first. The floor of Y over the
// modulus and the residue are carried from pass to pass, the residue in a Residue, which
// holds twice the modulus (claim 20). Each pass wraps at most once: the step's residue is
// below the modulus.
template <bool kGrows, class Residue>
std::uint64_t WalkDirectly(SumRun& run, std::uint64_t passes, const TieWindow& window, SWide y,
                           SWide limit) {
    const int store = run.roundings.store;
    const auto modulus = static_cast<Residue>(Bit(store));
    const auto mask = static_cast<Residue>(modulus - 1);
    const auto tieEnd = static_cast<Residue>(window.end);
    const bool lowered = window.loweredAtZero;
    auto x = static_cast<Residue>(static_cast<UWide>(y) & mask);
    auto base = static_cast<std::int64_t>(y >> store);
    const auto stepLevels = static_cast<std::int64_t>(run.productStep >> store);
    const auto stepRest = static_cast<Residue>(static_cast<UWide>(run.productStep) & mask);
    // A residue from here on wraps past the modulus with the next step.
    const auto wrapFrom = static_cast<Residue>(modulus - stepRest);
    auto units = static_cast<std::int64_t>(run.units);
    const auto bound = static_cast<std::int64_t>(limit);
    std::uint64_t done = 0;
    for (; done < passes; ++done) {
        std::int64_t next = units + base;
        if (x < tieEnd) [[unlikely]] {
            if (lowered && x == 0) {
                next -= 1;
            } else if ((next & 1) != 0) {
                next -= 1;
            }
        }
        if (kGrows ? next > bound : next < bound) {
            break;
        }
        units = next;
        // Both candidates at once, chosen by a comparison that does not wait for the
        // addition: the residue's chain is one step a pass.
        const bool wraps = x >= wrapFrom;
        const Residue stepped = x + stepRest;
        const Residue wrapped = x - wrapFrom;
        x = wraps ? wrapped : stepped;
        base += wraps ? stepLevels + 1 : stepLevels;
    }
    run.units = static_cast<std::uint64_t>(units);
    return done;
}

// The walk in the narrowest residue that holds twice the modulus.
template <bool kGrows>
[[gnu::noinline]] std::uint64_t WalkDirectly(SumRun& run, std::uint64_t passes,
                                             const TieWindow& window, SWide y, SWide limit) {
    if (run.roundings.store < 64) {
        return WalkDirectly<kGrows, std::uint64_t>(run, passes, window, y, limit);
    }
    return WalkDirectly<kGrows, UWide>(run, passes, window, y, limit);
}

PassRun Wrap() {
    PassRun run;
    run.wraps = 1;
    run.flipsBase = true;
    return run;
}

// The pieces of the circle for the rotation by `step`, in its own coordinates (forwards:
// x = Y mod 2^store; backwards: its reflection): plain passes, ties, the lowered point, each
// split where the step takes a point past the modulus, so that it wraps. Gives their count,
// at most four: the split at the wrap adds one piece to the at most three spans, and, for a
// step above 0, the wrap's start modulus - step is one of them, as the rotation's induction
// asks of a fifth.
int CirclePieces(const TieWindow& window, bool forwards, UWide modulus, UWide step, bool oddSlope,
                 std::array<RotationProduct<PassRun, kPieces>::Piece, kPieces>& pieces) {
    struct Span {
        UWide start;
        bool lowered;
        bool tie;
    };
    std::array<Span, 3> spans;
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
    return pieceCount;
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

struct SumAdder::Storage {
    RotationProduct<PassRun, 5> rotation;
};

SumAdder::SumAdder() : storage_(std::make_unique<Storage>()) {}

SumAdder::~SumAdder() = default;

std::uint64_t AddPasses(SumRun& run, std::uint64_t passes, Binades binades) {
    SumAdder adder;
    return adder.Add(run, passes, binades);
}

namespace {

// Y of the run's first pass (claim 6).
SWide FirstY(const SumRun& run) {
    const int store = run.roundings.store;
    return run.product + RoundingOffset(run.roundings) + (SWide{1} << (store - 1));
}

// The sum's units that the run may reach and not pass: the last units inside its binade
// (claim 9).
SWide LimitOf(const SumRun& run) {
    return run.product >= 0 ? (SWide{2} << run.binade) - 1 : (SWide{1} << run.binade) + 1;
}

// Whether a run of `passes` passes is likely to end within kDirectPasses of them: it is
// short, or its first increment times kDirectPasses would take the sum past its binade's
// end. Only a guess at the cheaper way: the walk it chooses stops after 2 x kDirectPasses
// passes whatever happens, and the induction takes what is left (claim 17).
bool LooksShort(const SumRun& run, SWide y, std::uint64_t passes) {
    if (passes <= kDirectPasses) {
        return true;
    }
    const SWide level = y >> run.roundings.store;
    const auto rise = static_cast<UWide>(level < 0 ? -level : level);
    const SWide limit = LimitOf(run);
    const auto units = static_cast<SWide>(run.units);
    const auto room = static_cast<UWide>(run.product >= 0 ? limit - units : units - limit);
    return rise * kDirectPasses > room;
}

// value x 2^-drop rounded down, for any sign; drop >= 0.
SWide FloorShift(SWide value, int drop) {
    return drop == 0 ? value : value >> drop;
}

// The pass that takes the sum out of its binade, in integers (claim 22): the exact sum's
// rounding to 64 bits on the grid of the binade where it lands, then the store on the grid
// of the result's binade. False, and the run as it was, where the pass lands on zero or
// beyond, more than two binades lower, outside the double range, or where the product's
// grid would come within two bits of the new unit: those passes are walked as written.
bool CrossBinade(SumRun& run) {
    const SumRoundings& roundings = run.roundings;
    const int store = roundings.store;
    const bool grows = run.product >= 0;
    // The product rounded to 64 bits, in local units (claim 3).
    const SWide product = roundings.product > 0
                              ? RoundToEven(run.product, roundings.product) << roundings.product
                              : run.product;
    // The exact sum S = units x 2^store + product, first to whole units of the binade's own
    // 64-bit grid 2^g0, which tells the binade where S lies.
    const int g0 = run.binade + store - 63;
    const int unitsShift = 63 - run.binade;  // store - g0, from 11 up
    const auto units = static_cast<SWide>(run.units);
    SWide floorOnGrid = 0;
    if (g0 >= 0) {
        floorOnGrid = (units << unitsShift) + FloorShift(product, g0);
    } else {
        floorOnGrid = (units << unitsShift) + (product << -g0);  // exact: a finer grid
    }
    if (floorOnGrid <= 0) {
        return false;  // on zero or beyond it
    }
    const int bits = BitLength(static_cast<UWide>(floorOnGrid));
    if (bits < 62) {
        return false;  // more than two binades lower
    }
    // S lies in [2^(g0 + bits - 1), 2^(g0 + bits)): its 64-bit grid is 2^(g0 + bits - 64).
    // units x 2^store is an even multiple of it (store exceeds it by 126 - binade - bits,
    // at least 9), so the rounding moves the product alone (translation).
    const int grid = g0 + bits - 64;
    const int onGrid = std::max(grid, 0);
    if (store - onGrid > 72) {
        return false;  // units x 2^store would not fit 128 bits on that grid
    }
    // R64(S) / 2^onGrid
    const SWide value =
        (units << (store - onGrid)) + (grid > 0 ? RoundToEven(product, grid) : product);
    // The store: to 53 bits, or to the grid 2^-1074 of the subnormals and the lowest binade.
    const int valueBits = BitLength(static_cast<UWide>(value));
    const int lowest = -1074 - run.localExponent - onGrid;
    const int drop = std::max(valueBits - 53, lowest);
    std::uint64_t stored = 0;
    if (drop > 0) {
        stored = static_cast<std::uint64_t>(RoundToEven(value, drop));
    } else {
        stored = static_cast<std::uint64_t>(value << -drop);
    }
    int ulpExponent = run.localExponent + onGrid + drop;
    if (stored == kStoredEnd) {
        stored >>= 1;
        ++ulpExponent;
    }
    if (ulpExponent > kTopUlpExponent) {
        return false;  // the store leaves the double range: an overflow, walked as written
    }
    int binade = BitLength(UWide{stored}) - 1;
    if (!grows && stored == kStoredEnd / 2 && ulpExponent > -1074) {
        // A power of two whose passes take it lower: the top of the binade below (claim 9).
        stored = kStoredEnd;
        --ulpExponent;
        binade = 52;
    }
    const SumRoundings next =
        SumRoundingsOf(binade, ulpExponent, run.localExponent, roundings.product);
    if (next.store - next.sum < 2) {
        return false;  // the product's grid reaches the new unit
    }
    run.units = stored;
    run.binade = binade;
    run.ulpExponent = ulpExponent;
    run.roundings = next;
    run.product += run.productStep;
    return true;
}

}  // namespace

std::uint64_t SumAdder::Add(SumRun& run, std::uint64_t passes, Binades binades) {
    std::uint64_t done = 0;
    for (;;) {
        done += AddInBinade(run, passes - done);
        if (done == passes || binades == Binades::Within || !CrossBinade(run)) {
            return done;
        }
        ++work_.integerPasses;
        ++done;
        if (done == passes) {
            return done;
        }
    }
}

std::uint64_t SumAdder::AddInBinade(SumRun& run, std::uint64_t passes) {
    if (passes == 0) {
        return 0;
    }
    // Far above the product, every pass adds nothing (claim 20): Y stays within 2^107 of
    // half the modulus, below the modulus and above the ties.
    if (run.roundings.store >= kInertStore) {
        return passes;
    }
    ++work_.runs;
    const int store = run.roundings.store;
    SWide y = FirstY(run);
    // No pass that adds 2^54 units or more fits in a binade. A run whose first pass would
    // is none; in the others the product stays within a factor of two of the first, so every
    // increment below 2^55 units (claim 20).
    if (store < 60) {
        const SWide far = SWide{1} << (store + 54);
        if (y >= far || y <= -far) {
            return 0;
        }
    }
    const TieWindow window = TieWindowOf(run.roundings);
    std::uint64_t done = 0;
    if (LooksShort(run, y, passes)) {
        const std::uint64_t walk = std::min<std::uint64_t>(passes, kDirectWalk);
        const SWide limit = LimitOf(run);
        done = run.product >= 0 ? WalkDirectly<true>(run, walk, window, y, limit)
                                : WalkDirectly<false>(run, walk, window, y, limit);
        work_.integerPasses += done;
        run.product += static_cast<SWide>(done) * run.productStep;
        if (done < walk || done == passes) {
            return done;
        }
        // The binade's end is further off than it looked: the induction takes the rest.
        y = FirstY(run);
    }
    const std::uint64_t induced = Induce(run, passes - done, window, y);
    run.product += static_cast<SWide>(induced) * run.productStep;
    return done + induced;
}

std::uint64_t SumAdder::Induce(SumRun& run, std::uint64_t passes, const TieWindow& window,
                               SWide y) {
    ++work_.inductions;
    const int store = run.roundings.store;
    const UWide modulus = Bit(store);
    const UWide mask = modulus - 1;
    const auto units0 = static_cast<SWide>(run.units);
    const bool grows = run.product >= 0;
    const SWide limit = LimitOf(run);
    // The rotation of the residues (claim 10), forwards: x_j = Y_j mod 2^store, or, for a
    // product that falls from pass to pass, of x'_j = 2^store - 1 - x_j, which then rises.
    const bool forwards = run.productStep >= 0;
    const SWide start = forwards ? y : -y - 1;
    const SWide slope = forwards ? run.productStep : -run.productStep;
    const SWide startLevel = start >> store;
    const SWide base = forwards ? startLevel : -1 - startLevel;
    const SWide slopeLevels = slope >> store;
    const auto step = static_cast<UWide>(slope) & mask;
    const auto x0 = static_cast<UWide>(start) & mask;
    const bool oddSlope = (slopeLevels & 1) != 0;

    using Product = RotationProduct<PassRun, kPieces>;
    std::array<Product::Piece, kPieces> pieces;
    const int pieceCount = CirclePieces(window, forwards, modulus, step, oddSlope, pieces);

    const auto sign = static_cast<SWide>(forwards ? 1 : -1);
    const int baseParity = static_cast<int>(base & 1);
    const int sumParity = static_cast<int>(run.units & 1);
    const auto added = [&](const PassRun& taken) {
        const std::uint64_t count = taken.passes;
        // Most runs of many passes have products that change by less than a unit of the
        // sum's from pass to pass: no whole units of slope.
        const SWide slopeSum =
            slopeLevels == 0 ? 0
                             : slopeLevels * static_cast<SWide>((UWide{count} * (count - 1)) >> 1);
        return static_cast<SWide>(count) * base +
               sign * (slopeSum + static_cast<SWide>(taken.wrapsBefore)) -
               static_cast<SWide>(taken.Corrections(baseParity, sumParity));
    };
    // Keep every exact sum inside the binade (claim 9): the units to spare before the end.
    const auto margin = [&](const PassRun& taken) {
        const SWide after = units0 + added(taken);
        return grows ? limit - after : after - limit;
    };

    Product& rotation = storage_->rotation;
    rotation.Reset(modulus, step, pieces.data(), pieceCount);
    PassRun taken;
    const std::uint64_t done = rotation.Append(taken, x0, passes, margin);
    work_.levels += rotation.Levels();
    run.units = static_cast<std::uint64_t>(units0 + added(taken));
    return done;
}

}  // namespace tuvek::internal
