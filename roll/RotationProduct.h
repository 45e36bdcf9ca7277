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
// The orbit can be cut short: given a predicate on the product that holds for a prefix of
// the orbit and, once false, stays false, it stops before the first visit at which the
// predicate would fail, and reports how many visits it took.
//
// Element is a monoid: default constructed it is the identity, and a * b is a followed by b.
//
//   Rotation by 3 of 0 ... 7 from 0: 0 3 6 1 4 7 2 5 0 ...; with pieces [0, 2) -> "a",
//   [2, 8) -> "b" and the string concatenation as the monoid, the product of 8 visits from
//   0 is "abbabbbb".

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "WideInteger.h"

namespace tuvek {

template <class Element>
class RotationProduct {
public:
    static constexpr int kMaxPieces = 8;

    struct Piece {
        internal::UWide start;  // the piece runs from here to the next piece's start
        Element element;
    };

    // `pieces` in ascending order of their starts, the first at 0, at most kMaxPieces - 1 of
    // them; modulus above 0 and step below it.
    RotationProduct(internal::UWide modulus, internal::UWide step, const Piece* pieces, int count);

    // Multiplies the elements of `visits` visits from `start` onto `product`, in order, but
    // stops before the first visit after which fits(product) would be false. Returns the
    // visits taken.
    template <class Fits>
    std::uint64_t Append(Element& product, internal::UWide start, std::uint64_t visits,
                         const Fits& fits);

private:
    // One level of the induction: a rotation by `step` of [0, modulus), with its pieces.
    struct Level {
        internal::UWide modulus = 0;
        internal::UWide step = 0;
        int count = 0;
        std::array<internal::UWide, kMaxPieces> start{};
        std::array<Element, kMaxPieces> element{};
        // The visits of level 0 that each element stands for.
        std::array<std::uint64_t, kMaxPieces> visits{};
        // Above level 0: the excursion of the level below that each piece stands for, by
        // its first point there.
        std::array<internal::UWide, kMaxPieces> origin{};
        // modulus = turns x step + rest, and each start = startTurns x step + startRest.
        internal::UWide turns = 0;
        internal::UWide rest = 0;
        std::array<internal::UWide, kMaxPieces> startTurns{};
        std::array<internal::UWide, kMaxPieces> startRest{};
    };

    const Level& LevelAt(std::size_t index);
    void Divide(Level& level);
    void BuildAbove(std::size_t index);

    int PieceAt(const Level& level, internal::UWide x) const;
    // The passes of an excursion from x of `steps` steps, none of which wraps before the
    // last, as (piece, count) in order; gives their number.
    int ExcursionCounts(const Level& level, internal::UWide x, internal::UWide steps,
                        std::array<std::uint64_t, kMaxPieces>& counts, int& first) const;

    template <class Fits>
    bool AppendOrbit(std::size_t index, internal::UWide x, std::uint64_t steps, Element& product,
                     std::uint64_t& taken, const Fits& fits);
    template <class Fits>
    bool AppendExcursion(std::size_t index, internal::UWide x, internal::UWide steps,
                         Element& product, std::uint64_t& taken, const Fits& fits);
    template <class Fits>
    bool AppendPower(std::size_t index, int piece, std::uint64_t count, Element& product,
                     std::uint64_t& taken, const Fits& fits);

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

template <class Element>
RotationProduct<Element>::RotationProduct(internal::UWide modulus, internal::UWide step,
                                          const Piece* pieces, int count) {
    levels_.reserve(16);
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

template <class Element>
void RotationProduct<Element>::Divide(Level& level) {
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

template <class Element>
const typename RotationProduct<Element>::Level& RotationProduct<Element>::LevelAt(
    std::size_t index) {
    while (levels_.size() <= index) {
        BuildAbove(levels_.size() - 1);
    }
    return levels_[index];
}

template <class Element>
int RotationProduct<Element>::PieceAt(const Level& level, internal::UWide x) const {
    int piece = 0;
    while (piece + 1 < level.count && level.start[piece + 1] <= x) {
        ++piece;
    }
    return piece;
}

template <class Element>
int RotationProduct<Element>::ExcursionCounts(const Level& level, internal::UWide x,
                                              internal::UWide steps,
                                              std::array<std::uint64_t, kMaxPieces>& counts,
                                              int& first) const {
    // Visit t lies at x + t x step, below the modulus. The visits before a point s are
    // ceil((s - x) / step) of them; with s = turns x step + rest and x = xTurns x step + xRest
    // that is turns - xTurns + [rest > xRest], and no division is left to do.
    const internal::Quotient place = internal::Divide(x, level.step);
    const auto before = [&](int p) -> internal::UWide {
        if (level.start[p] <= x) {
            return 0;
        }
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

template <class Element>
void RotationProduct<Element>::BuildAbove(std::size_t index) {
    // Copied, because the vector may grow under the reference.
    const Level below = levels_[index];
    Level above;
    above.modulus = below.step;
    above.step = below.rest;
    // The points of [0, step) from which the excursions differ: where a start of the level
    // below falls, modulo the step, and where the excursion gets a turn less.
    std::array<internal::UWide, kMaxPieces + 1> cuts{};
    int cutCount = 0;
    cuts[cutCount++] = 0;
    cuts[cutCount++] = below.rest;
    for (int p = 0; p < below.count; ++p) {
        cuts[cutCount++] = below.startRest[p];
    }
    std::sort(cuts.begin(), cuts.begin() + cutCount);
    cutCount = static_cast<int>(std::unique(cuts.begin(), cuts.begin() + cutCount) - cuts.begin());
    // Each piece [cuts[c], cuts[c + 1]) of the returns is one excursion; in the rotation
    // above, the returns are reflected, x -> step - 1 - x, so that it turns forwards.
    above.count = cutCount;
    std::array<Element, kMaxPieces> power{};
    std::array<std::uint64_t, kMaxPieces> powerCount{};
    for (int c = 0; c < cutCount; ++c) {
        const internal::UWide low = cuts[c];
        const internal::UWide high = c + 1 < cutCount ? cuts[c + 1] : below.step;
        const int piece = cutCount - 1 - c;
        above.start[piece] = below.step - high;
        above.origin[piece] = low;
        const internal::UWide steps = below.turns + (low < below.rest ? 1 : 0);
        std::array<std::uint64_t, kMaxPieces> counts{};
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
    levels_.push_back(above);
}

template <class Element>
template <class Fits>
std::uint64_t RotationProduct<Element>::Append(Element& product, internal::UWide start,
                                               std::uint64_t visits, const Fits& fits) {
    std::uint64_t taken = 0;
    AppendOrbit(0, start, visits, product, taken, fits);
    return taken;
}

template <class Element>
template <class Fits>
bool RotationProduct<Element>::AppendOrbit(std::size_t index, internal::UWide x,
                                           std::uint64_t steps, Element& product,
                                           std::uint64_t& taken, const Fits& fits) {
    if (steps == 0) {
        return true;
    }
    const Level& level = LevelAt(index);
    if (level.step == 0) {
        return AppendPower(index, PieceAt(level, x), steps, product, taken, fits);
    }
    // To the first turn of the circle, x + k x step reaching the modulus with the last step.
    const internal::Quotient place = internal::Divide(x, level.step);
    const internal::UWide toTurn =
        level.turns - place.quotient + (level.rest > place.remainder ? 1 : 0);
    if (steps <= toTurn) {
        return AppendExcursion(index, x, steps, product, taken, fits);
    }
    if (!AppendExcursion(index, x, toTurn, product, taken, fits)) {
        return false;
    }
    const internal::UWide modulus = level.modulus;
    const internal::UWide step = level.step;
    const internal::UWide returned = x + toTurn * step - modulus;
    const internal::UWide left = steps - toTurn;
    // The excursions completed in what is left, and where the last of them returns.
    const internal::UWide excursions = internal::Divide(returned + left * step, modulus).quotient;
    internal::UWide used = 0;
    internal::UWide last = returned;
    if (excursions != 0) {
        const internal::UWide reach = excursions * modulus - returned;
        const internal::Quotient q = internal::Divide(reach, step);
        used = q.quotient + (q.remainder != 0 ? 1 : 0);
        last = returned + used * step - excursions * modulus;
        if (!AppendOrbit(index + 1, step - 1 - returned, static_cast<std::uint64_t>(excursions),
                         product, taken, fits)) {
            return false;
        }
    }
    return AppendExcursion(index, last, left - used, product, taken, fits);
}

template <class Element>
template <class Fits>
bool RotationProduct<Element>::AppendExcursion(std::size_t index, internal::UWide x,
                                               internal::UWide steps, Element& product,
                                               std::uint64_t& taken, const Fits& fits) {
    if (steps == 0) {
        return true;
    }
    std::array<std::uint64_t, kMaxPieces> counts{};
    int first = 0;
    const int pieces = ExcursionCounts(LevelAt(index), x, steps, counts, first);
    for (int k = 0; k < pieces; ++k) {
        if (!AppendPower(index, first + k, counts[k], product, taken, fits)) {
            return false;
        }
    }
    return true;
}

template <class Element>
template <class Fits>
bool RotationProduct<Element>::AppendPower(std::size_t index, int piece, std::uint64_t count,
                                           Element& product, std::uint64_t& taken,
                                           const Fits& fits) {
    if (count == 0) {
        return true;
    }
    const Element element = levels_[index].element[piece];
    const std::uint64_t visits = levels_[index].visits[piece];
    {
        const Element all = product * Power(element, count);
        if (fits(all)) {
            product = all;
            taken += count * visits;
            return true;
        }
    }
    // As many whole copies as fit, by bisection, then into the next copy, one level down.
    std::uint64_t fitting = 0;
    std::uint64_t failing = count;
    while (failing - fitting > 1) {
        const std::uint64_t middle = fitting + (failing - fitting) / 2;
        if (fits(product * Power(element, middle))) {
            fitting = middle;
        } else {
            failing = middle;
        }
    }
    if (fitting != 0) {
        product = product * Power(element, fitting);
        taken += fitting * visits;
    }
    if (index == 0) {
        return false;
    }
    const Level& level = levels_[index];
    const Level& below = levels_[index - 1];
    const internal::UWide origin = level.origin[piece];
    const internal::UWide steps = below.turns + (origin < below.rest ? 1 : 0);
    AppendExcursion(index - 1, origin, steps, product, taken, fits);
    return false;
}

}  // namespace tuvek
