#pragma once

// The product of a piecewise constant function along the orbit of a rotation, in time
// proportional to the logarithm of the modulus rather than to the length of the orbit
// (docs/loop-engine.md, claims 12 to 15).
//
// A rotation of the integers 0 ... modulus - 1 by `step` visits x, x + step, x + 2 step, ...
// (modulo the modulus). A function φ, constant on each of a few intervals ("pieces") that
// cover the circle, gives each visited point an element of a monoid; the product of those
// elements, in the order of the visits, is what is wanted. It is found by induction on the
// interval [0, step): the orbit returns there after every turn of the circle, the excursion
// from each return point to the next is again constant on a few pieces, and the returns
// form a rotation of [0, step) by modulus mod step. So the problem repeats with the moduli
// of Euclid's algorithm, each level's elements products of the level below.
//
// The orbit can be cut short: given a margin of the product, a number that is not negative
// for a prefix of the orbit and, once negative, stays so, it stops before the first visit
// at which the margin would turn negative, and reports how many visits it took.
//
// Element is a monoid: default constructed it is the identity, and a * b is a followed by b.
//
//   Rotation by 3 of 0 ... 7 from 0: 0 3 6 1 4 7 2 5 0 ...; with pieces [0, 2) -> "a",
//   [2, 8) -> "b" and the string concatenation as the monoid, the product of 8 visits from
//   0 is "abbabbbb".

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

#include "extended/WideInteger.h"

namespace tuvek {

template <class Element, int MaxPieces = 8>
class RotationProduct {
public:
    static constexpr int kMaxPieces = MaxPieces;
    // The levels of the induction follow the remainders of Euclid's algorithm on the
    // modulus and the step, and by Lamé's theorem a modulus below 2^128 allows at most 184
    // divisions (the modulus is at least the Fibonacci number F(divisions + 2), and F(187)
    // exceeds 2^128): so at most 185 levels, the last with a step of 0
    // (docs/loop-engine.md, claim 21).
    static constexpr int kMaxLevels = 185;
    // Up to this many complete excursions left at a level are taken there one by one.
    static constexpr int kFewExcursions = 3;

    struct Piece {
        internal::UWide start;  // the piece runs from here to the next piece's start
        Element element;
    };

    // `pieces` in ascending order of their starts, the first at 0, at most kMaxPieces - 1 of
    // them, or kMaxPieces if one of them starts at modulus - step; modulus above 0 and step
    // below it. (Each level above has a piece starting at its own modulus - step and no more
    // pieces than the level below, which is why the bound holds there too: claim 14.)
    RotationProduct(internal::UWide modulus, internal::UWide step, const Piece* pieces, int count);
    RotationProduct() = default;

    // Starts again with another rotation, as the constructor does, keeping the storage.
    void Reset(internal::UWide modulus, internal::UWide step, const Piece* pieces, int count);

    // Multiplies the elements of `visits` visits from `start` onto `product`, in order, but
    // stops before the first visit after which margin(product) would be negative. Returns
    // the visits taken.
    template <class Margin>
    std::uint64_t Append(Element& product, internal::UWide start, std::uint64_t visits,
                         const Margin& margin);

    // The levels built since the last Reset, at most kMaxLevels.
    std::size_t Levels() const noexcept { return levels_.size(); }

private:
    // One level of the induction: a rotation by `step` of [0, modulus), with its pieces.
    struct Level {
        Level() {}  // the arrays are filled as the level is built, not zeroed first
        internal::UWide modulus = 0;
        internal::UWide step = 0;
        int count = 0;
        std::array<internal::UWide, kMaxPieces> start;
        std::array<Element, kMaxPieces> element;
        // The visits of level 0 that each element stands for.
        std::array<std::uint64_t, kMaxPieces> visits;
        // Above level 0: the excursion of the level below that each piece stands for, by
        // its first point there.
        std::array<internal::UWide, kMaxPieces> origin;
        // modulus = turns x step + rest, and each start = startTurns x step + startRest.
        internal::UWide turns = 0;
        internal::UWide rest = 0;
        std::array<internal::UWide, kMaxPieces> startTurns;
        std::array<internal::UWide, kMaxPieces> startRest;
    };

    const Level& LevelAt(std::size_t index);
    void Divide(Level& level);
    void BuildAbove(std::size_t index);

    int PieceAt(const Level& level, internal::UWide x) const;
    // The passes of an excursion from x of `steps` steps, none of which wraps before the
    // last, as (piece, count) in order; gives their number.
    int ExcursionCounts(const Level& level, internal::UWide x, internal::UWide steps,
                        std::array<std::uint64_t, kMaxPieces>& counts, int& first) const;

    template <class Margin>
    bool AppendExcursion(std::size_t index, internal::UWide x, internal::UWide steps,
                         Element& product, std::uint64_t& taken, const Margin& margin);
    template <class Margin>
    bool AppendPower(std::size_t index, int piece, std::uint64_t count, Element& product,
                     std::uint64_t& taken, const Margin& margin);
    // Multiplies onto `product` the most of `count` copies of `element` that keep the margin,
    // given that all `count` do not; gives how many.
    template <class Margin>
    // (`failingMargin` is the margin of all of them.)
    std::uint64_t FitCopies(const Element& element, std::uint64_t count,
                            internal::SWide failingMargin, Element& product,
                            const Margin& margin) const;

    std::vector<Level> levels_;
};

// element^count by repeated squaring. A monoid with a quicker way provides an overload,
// which RotationProduct finds by argument-dependent lookup.
template <class Element>
Element Power(const Element& element, std::uint64_t count) {
    Element result;
    Element square = element;
    while (count != 0) {
        if ((count & 1) != 0) {
            result = result * square;
        }
        count >>= 1;
        if (count != 0) {
            square = square * square;
        }
    }
    return result;
}

template <class Element, int MaxPieces>
RotationProduct<Element, MaxPieces>::RotationProduct(internal::UWide modulus, internal::UWide step,
                                                     const Piece* pieces, int count) {
    Reset(modulus, step, pieces, count);
}

template <class Element, int MaxPieces>
void RotationProduct<Element, MaxPieces>::Reset(internal::UWide modulus, internal::UWide step,
                                                const Piece* pieces, int count) {
    assert(modulus > 0 && step < modulus && count >= 1 && pieces[0].start == 0);
    assert(count < kMaxPieces || (count == kMaxPieces && step != 0 &&
                                  std::any_of(pieces, pieces + count, [&](const Piece& piece) {
                                      return piece.start == modulus - step;
                                  })));
    levels_.clear();
    Level& level = levels_.emplace_back();
    level.modulus = modulus;
    level.step = step;
    level.count = count;
    for (int p = 0; p < count; ++p) {
        level.start[p] = pieces[p].start;
        level.element[p] = pieces[p].element;
        level.visits[p] = 1;
    }
    Divide(level);
}

template <class Element, int MaxPieces>
void RotationProduct<Element, MaxPieces>::Divide(Level& level) {
    if (level.step == 0) {
        return;
    }
    const internal::Quotient whole = internal::Divide(level.modulus, level.step);
    level.turns = whole.quotient;
    level.rest = whole.remainder;
    for (int p = 0; p < level.count; ++p) {
        const internal::Quotient part = internal::Divide(level.start[p], level.step);
        level.startTurns[p] = part.quotient;
        level.startRest[p] = part.remainder;
    }
}

template <class Element, int MaxPieces>
const typename RotationProduct<Element, MaxPieces>::Level&
RotationProduct<Element, MaxPieces>::LevelAt(std::size_t index) {
    assert(index < kMaxLevels);
    while (levels_.size() <= index) {
        BuildAbove(levels_.size() - 1);
    }
    return levels_[index];
}

template <class Element, int MaxPieces>
int RotationProduct<Element, MaxPieces>::PieceAt(const Level& level, internal::UWide x) const {
    int piece = 0;
    while (piece + 1 < level.count && level.start[piece + 1] <= x) {
        ++piece;
    }
    return piece;
}

template <class Element, int MaxPieces>
int RotationProduct<Element, MaxPieces>::ExcursionCounts(
    const Level& level, internal::UWide x, internal::UWide steps,
    std::array<std::uint64_t, kMaxPieces>& counts, int& first) const {
    // Visit t lies at x + t x step, below the modulus. The visits before a point s are
    // ceil((s - x) / step) of them; with s = turns x step + rest and x = xTurns x step + xRest
    // that is turns - xTurns + [rest > xRest], and no division is left to do.
    const internal::Quotient place =
        x < level.step ? internal::Quotient{0, x} : internal::Divide(x, level.step);
    // (Only for the pieces after x's own, which start above x.)
    const auto before = [&](int p) -> internal::UWide {
        const internal::UWide visits =
            level.startTurns[p] - place.quotient + (level.startRest[p] > place.remainder ? 1 : 0);
        return std::min(visits, steps);
    };
    first = PieceAt(level, x);
    int pieces = 0;
    internal::UWide done = 0;
    for (int p = first; p < level.count && done < steps; ++p) {
        const internal::UWide end = p + 1 < level.count ? before(p + 1) : steps;
        counts[pieces++] = static_cast<std::uint64_t>(end - done);
        done = end;
    }
    return pieces;
}

template <class Element, int MaxPieces>
void RotationProduct<Element, MaxPieces>::BuildAbove(std::size_t index) {
    // Room first, so that neither reference moves.
    if (levels_.size() == levels_.capacity()) {
        levels_.reserve(2 * levels_.size() + 8);
    }
    const Level& below = levels_[index];
    Level& above = levels_.emplace_back();
    above.modulus = below.step;
    above.step = below.rest;
    // The points of [0, step) from which the excursions differ: where a start of the level
    // below falls, modulo the step, and where the excursion gets a turn less.
    // At most the pieces' count + 2 before duplicates go, at most kMaxPieces after (claim 14).
    std::array<internal::UWide, kMaxPieces + 2> cuts;
    int cutCount = 0;
    cuts[cutCount++] = 0;
    cuts[cutCount++] = below.rest;
    for (int p = 0; p < below.count; ++p) {
        cuts[cutCount++] = below.startRest[p];
    }
    // A handful of them: sorted by insertion, with the duplicates left out on the way.
    int sorted = 1;
    for (int c = 1; c < cutCount; ++c) {
        const internal::UWide cut = cuts[c];
        int at = sorted;
        while (at > 0 && cuts[at - 1] > cut) {
            --at;
        }
        if (at > 0 && cuts[at - 1] == cut) {
            continue;
        }
        for (int move = sorted; move > at; --move) {
            cuts[move] = cuts[move - 1];
        }
        cuts[at] = cut;
        ++sorted;
    }
    cutCount = sorted;
    assert(cutCount <= kMaxPieces);
    // Each piece [cuts[c], cuts[c + 1]) of the returns is one excursion; in the rotation
    // above, the returns are reflected, x -> step - 1 - x, so that it turns forwards.
    above.count = cutCount;
    std::array<Element, kMaxPieces> power;
    std::array<std::uint64_t, kMaxPieces> powerCount{};
    for (int c = 0; c < cutCount; ++c) {
        const internal::UWide low = cuts[c];
        const internal::UWide high = c + 1 < cutCount ? cuts[c + 1] : below.step;
        const int piece = cutCount - 1 - c;
        above.start[piece] = below.step - high;
        above.origin[piece] = low;
        const internal::UWide steps = below.turns + (low < below.rest ? 1 : 0);
        std::array<std::uint64_t, kMaxPieces> counts;
        int first = 0;
        const int pieces = ExcursionCounts(below, low, steps, counts, first);
        Element element;
        std::uint64_t visits = 0;
        for (int k = 0; k < pieces; ++k) {
            const int p = first + k;
            if (counts[k] == 0) {
                continue;
            }
            // The excursions differ by a visit here and there: a power is found once.
            if (powerCount[p] != counts[k]) {
                powerCount[p] = counts[k];
                power[p] = Power(below.element[p], counts[k]);
            }
            element = element * power[p];
            visits += counts[k] * below.visits[p];
        }
        above.element[piece] = element;
        above.visits[piece] = visits;
    }
    Divide(above);
}

template <class Element, int MaxPieces>
template <class Margin>
std::uint64_t RotationProduct<Element, MaxPieces>::Append(Element& product, internal::UWide start,
                                                          std::uint64_t visits,
                                                          const Margin& margin) {
    // An orbit at a level is a head excursion to the first turn of the circle, the complete
    // excursions after it, which are an orbit of the level above, and a tail excursion. The
    // heads are multiplied on the way up the levels, the tails on the way back down, so the
    // tails wait here: one for each level passed, at most kMaxLevels.
    struct Tail {
        std::size_t index;
        internal::UWide x;
        internal::UWide steps;
    };
    std::array<Tail, kMaxLevels> tails;
    std::size_t tailCount = 0;
    std::uint64_t taken = 0;
    std::size_t index = 0;
    internal::UWide x = start;
    internal::UWide steps = visits;
    for (;;) {
        const Level& level = LevelAt(index);
        if (level.step == 0) {
            if (!AppendPower(index, PieceAt(level, x), static_cast<std::uint64_t>(steps), product,
                             taken, margin)) {
                return taken;
            }
            break;
        }
        // To the first turn of the circle, x + k x step reaching the modulus with the last step.
        const internal::Quotient place = internal::Divide(x, level.step);
        const internal::UWide toTurn =
            level.turns - place.quotient + (level.rest > place.remainder ? 1 : 0);
        if (steps <= toTurn) {
            if (!AppendExcursion(index, x, steps, product, taken, margin)) {
                return taken;
            }
            break;
        }
        if (!AppendExcursion(index, x, toTurn, product, taken, margin)) {
            return taken;
        }
        const internal::UWide modulus = level.modulus;
        const internal::UWide step = level.step;
        const internal::UWide returned = x + toTurn * step - modulus;
        const internal::UWide left = steps - toTurn;
        // The excursions completed in what is left, and where the last of them returns.
        const internal::UWide excursions =
            internal::Divide(returned + left * step, modulus).quotient;
        if (excursions <= kFewExcursions) {
            // Few enough to take one by one here, rather than go up a level.
            const internal::UWide rest = level.rest;
            const internal::UWide turns = level.turns;
            internal::UWide last = returned;
            internal::UWide used = 0;
            for (internal::UWide e = 0; e < excursions; ++e) {
                const internal::UWide excursion = turns + (last < rest ? 1 : 0);
                if (!AppendExcursion(index, last, excursion, product, taken, margin)) {
                    return taken;
                }
                used += excursion;
                last = last >= rest ? last - rest : last + step - rest;
            }
            if (!AppendExcursion(index, last, left - used, product, taken, margin)) {
                return taken;
            }
            break;
        }
        const internal::UWide reach = excursions * modulus - returned;
        const internal::Quotient q = internal::Divide(reach, step);
        const internal::UWide used = q.quotient + (q.remainder != 0 ? 1 : 0);
        tails[tailCount++] = {index, returned + used * step - excursions * modulus, left - used};
        x = step - 1 - returned;
        steps = excursions;
        ++index;
    }
    while (tailCount != 0) {
        const Tail& tail = tails[--tailCount];
        if (!AppendExcursion(tail.index, tail.x, tail.steps, product, taken, margin)) {
            break;
        }
    }
    return taken;
}

template <class Element, int MaxPieces>
template <class Margin>
bool RotationProduct<Element, MaxPieces>::AppendExcursion(std::size_t index, internal::UWide x,
                                                          internal::UWide steps, Element& product,
                                                          std::uint64_t& taken,
                                                          const Margin& margin) {
    if (steps == 0) {
        return true;
    }
    std::array<std::uint64_t, kMaxPieces> counts;
    int first = 0;
    const int pieces = ExcursionCounts(LevelAt(index), x, steps, counts, first);
    for (int k = 0; k < pieces; ++k) {
        if (!AppendPower(index, first + k, counts[k], product, taken, margin)) {
            return false;
        }
    }
    return true;
}

template <class Element, int MaxPieces>
template <class Margin>
bool RotationProduct<Element, MaxPieces>::AppendPower(std::size_t index, int piece,
                                                      std::uint64_t count, Element& product,
                                                      std::uint64_t& taken, const Margin& margin) {
    if (count == 0) {
        return true;
    }
    const Element all = product * Power(levels_[index].element[piece], count);
    internal::SWide failingMargin = margin(all);
    if (failingMargin >= 0) {
        product = all;
        taken += count * levels_[index].visits[piece];
        return true;
    }
    // It does not fit: the most whole copies that do, then, in the next copy, which is an
    // excursion of the level below, the pieces that fit and the most copies of the first
    // one that does not, and so on down to single visits at level 0.
    for (;;) {
        const Element& element = levels_[index].element[piece];
        taken += FitCopies(element, count, failingMargin, product, margin) *
                 levels_[index].visits[piece];
        if (index == 0) {
            return false;
        }
        const Level& level = levels_[index];
        const Level& below = levels_[index - 1];
        const internal::UWide origin = level.origin[piece];
        const internal::UWide steps = below.turns + (origin < below.rest ? 1 : 0);
        std::array<std::uint64_t, kMaxPieces> counts;
        int first = 0;
        const int pieces = ExcursionCounts(below, origin, steps, counts, first);
        --index;
        int k = 0;
        for (; k < pieces; ++k) {
            if (counts[k] == 0) {
                continue;
            }
            const Element copies = product * Power(below.element[first + k], counts[k]);
            failingMargin = margin(copies);
            if (failingMargin < 0) {
                break;
            }
            product = copies;
            taken += counts[k] * below.visits[first + k];
        }
        if (k == pieces) {
            return false;  // the whole copy fits after all, which its margin ruled out
        }
        piece = first + k;
        count = counts[k];
    }
}

template <class Element, int MaxPieces>
template <class Margin>
std::uint64_t RotationProduct<Element, MaxPieces>::FitCopies(const Element& element,
                                                             std::uint64_t count,
                                                             internal::SWide failingMargin,
                                                             Element& product,
                                                             const Margin& margin) const {
    // The margin falls about evenly from copy to copy, so interpolation between the copies
    // that fit and those that do not finds the last one in a few trials; a bisection follows
    // every trial that did not halve the interval, so that it never takes more than twice
    // the bisection's trials, 2 x 64.
    std::uint64_t fitting = 0;
    std::uint64_t failing = count;
    internal::SWide fittingMargin = margin(product);
    bool bisect = false;
    while (failing - fitting > 1) {
        const std::uint64_t span = failing - fitting;
        std::uint64_t middle = fitting + span / 2;
        if (!bisect) {
            const double share =
                static_cast<double>(fittingMargin) /
                (static_cast<double>(fittingMargin) - static_cast<double>(failingMargin));
            const auto ahead = static_cast<std::uint64_t>(share * static_cast<double>(span));
            middle = fitting + std::clamp<std::uint64_t>(ahead, 1, span - 1);
        }
        const Element trial = product * Power(element, middle - fitting);
        const internal::SWide trialMargin = margin(trial);
        if (trialMargin >= 0) {
            fitting = middle;
            fittingMargin = trialMargin;
            product = trial;
        } else {
            failing = middle;
            failingMargin = trialMargin;
        }
        bisect = !bisect && 2 * (failing - fitting) > span;
    }
    return fitting;
}

}  // namespace tuvek
