#include "planning/ClosedFormBound.h"

#include <limits>

#include "extended/SoftExtended.h"
#include "loop/RollLoop.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

// Each operation of X rounds its result to 64 bits, off by at most 2^-64 of it. Every
// quantity below is pushed outwards by a factor (1 ± 2^-58) or by an added slack, more than
// the few roundings on its way to it, so that what is called a lower or an upper bound is
// one (docs/planning.md, claim 12).
template <class X>
struct Bounds {
    X one = X::FromUint64(1);
    X up = one + X(0x1p-58);
    X down = one - X(0x1p-58);

    X Up(const X& value) const { return value < X() ? value * down : value * up; }
    X Down(const X& value) const { return value < X() ? value * up : value * down; }
    static X Larger(const X& a, const X& b) { return a < b ? b : a; }
    static X Magnitude(const X& a) { return a < X() ? -a : a; }
};

// One interval of thicknesses, twice them from lowT to highT, narrow enough (a ratio of at
// most 3/2) for the turns' count to lie beyond the closed form's peak throughout.
template <class X>
bool BelowOnPiece(const X& outer, const X& inner, const X& lowT, const X& highT, double least) {
    const Bounds<X> b;
    const X c(kPi);
    const X two = X::FromUint64(2);
    // M at least every diameter's magnitude plus T; e at least a pass's rounding error.
    const X m = b.Up(b.Larger(b.Magnitude(outer), b.Magnitude(inner)) + highT * two);
    const X e = b.Up(m * X(0x1p-52) + X(std::numeric_limits<double>::denorm_min()));
    if (!(lowT > e * two)) {
        return false;  // the roundings are not small against the step
    }
    const X span = outer - inner;
    if (!(span > X())) {
        return false;
    }
    const X spanUp = b.Up(span);
    const X spanDown = b.Down(span);
    // The turns: n ≤ (D − d)/(T − e), and n + 1 > (D − d)/(T + e).
    const X most = b.Up(spanUp / b.Down(lowT - e));
    if (!(most < X(0x1p50))) {
        return false;
    }
    const X fewestPlusOne = b.Down(spanDown / b.Up(highT + e));
    // The closed form's peak, D/(T − e) − 1/2, lies below the fewest turns.
    const X peakPlusHalf =
        outer < X() ? b.Up(outer / b.Up(highT - e)) : b.Up(outer / b.Down(lowT - e));
    if (!(fewestPlusOne - peakPlusHalf > b.Up(X(0.5)))) {
        return false;
    }
    const X fewest = b.Down(fewestPlusOne - b.one);
    if (!(fewest >= X())) {
        return false;
    }
    const X mostFewest = b.Up(b.Up(spanUp / b.Down(lowT + e)) - b.one);
    // B(T) = T(D + d) + e(3D − d), at its largest over the interval.
    const X sum = outer + inner;
    const X first = (sum < X() ? lowT : highT) * sum;
    const X second = e * (outer * X::FromUint64(3) - inner);
    const X slack =
        (b.Magnitude(first) + b.Magnitude(second) + b.Magnitude(outer) * e) * X(0x1p-56);
    const X largestB = first + second + slack;
    // sup of n_lo (D − (T − e)(n_lo + 1)/2) × c, with W = c / (2(T + e)).
    X closedForm;
    if (!(largestB > X())) {
        const X leastW = b.Down(c / b.Up(two * (highT + e)));
        closedForm = b.Up(b.Down(fewest * leastW) * largestB);
    } else {
        const X largestW = b.Up(c / b.Down(two * (lowT + e)));
        closedForm = b.Up(b.Up(mostFewest * largestW) * largestB);
    }
    // The roundings of the products and of the sums over `most` turns.
    const X cm = b.Up(c * m);
    const X denormMin(std::numeric_limits<double>::denorm_min());
    const X largestSum = b.Up(b.Up(most * (cm * (b.one + X(0x1p-50)) + denormMin)) /
                              b.Down(b.one - most * X(0x1p-52)));
    const X perTurn = b.Up(cm * X(0x1p-64) + (largestSum + cm * two) * X(0x1p-52) + denormMin);
    const X rounding = b.Up(most * perTurn);
    return b.Up(closedForm + rounding) < X(least);
}

}  // namespace

template <class X>
bool LengthBelowOver(double outer, double inner, double thinnest, double thickest, double least) {
    const X two = X::FromUint64(2);
    const X lowest = X(thinnest) * two;
    X high = X(thickest) * two;
    // Pieces of a ratio of 3/2 from the top down: as many as it takes, a hundred or so for
    // a ratio of 10^19.
    const X ratio = X::FromUint64(2) / X::FromUint64(3);
    do {
        const X piece = high * ratio;
        const X low = piece < lowest ? lowest : piece;
        if (!BelowOnPiece(X(outer), X(inner), low, high, least)) {
            return false;
        }
        high = low;
    } while (high > lowest);
    return true;
}

template bool LengthBelowOver<SoftExtended>(double, double, double, double, double);
#if TUVEK_NATIVE_EXTENDED
template bool LengthBelowOver<NativeExtended>(double, double, double, double, double);
#endif

}  // namespace tuvek
