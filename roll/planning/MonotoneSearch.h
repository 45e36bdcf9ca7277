#pragma once

#include <algorithm>
#include <cstdint>

namespace tuvek {

// The first index in [low, high] at which `holds` is true, for a predicate that is false
// up to some index and true from it on; high + 1 when it is false throughout (and low when
// the range is empty, low = high + 1). It looks at `guess` first (moved into the range),
// gallops away from it in doubling steps until the change is bracketed, and halves the
// bracket: about 2 log2 of the distance from the guess to the answer looks in all, and
// never the same index twice. Takes high below the largest uint64.
//
//   FirstHolding(0, 100, 50, [](auto k) { return k >= 42; })   42: looks at 50, 49, 47, 43,
//                                                                  35, then 39, 41, 42
//   FirstHolding(0, 100, 0, [](auto k) { return false; })      101: looks at 0, 1, 3, 7, 15,
//                                                                  31, 63, 100
template <class Holds>
std::uint64_t FirstHolding(std::uint64_t low, std::uint64_t high, std::uint64_t guess,
                           Holds&& holds) {
    if (low > high) {
        return low;
    }
    constexpr std::uint64_t kLongestStep = std::uint64_t{1} << 62;
    guess = std::clamp(guess, low, high);
    std::uint64_t lo = low;       // false below lo
    std::uint64_t hi = high + 1;  // true at hi, if hi is at most high
    std::uint64_t step = 1;
    if (holds(guess)) {
        hi = guess;
        while (hi > lo) {
            const std::uint64_t index = hi - lo > step ? hi - step : lo;
            if (!holds(index)) {
                lo = index + 1;
                break;
            }
            hi = index;
            step = std::min(2 * step, kLongestStep);
        }
    } else {
        lo = guess + 1;
        while (lo < hi) {
            const std::uint64_t index = hi - lo > step ? lo + step - 1 : hi - 1;
            if (holds(index)) {
                hi = index;
                break;
            }
            lo = index + 1;
            step = std::min(2 * step, kLongestStep);
        }
    }
    while (lo < hi) {
        const std::uint64_t middle = lo + (hi - lo) / 2;
        if (holds(middle)) {
            hi = middle;
        } else {
            lo = middle + 1;
        }
    }
    return lo;
}

// k + offset, rounded down and moved into [low, high]: a guess for FirstHolding, from any
// estimate of the distance (even one that is not a number).
//   Shifted(100, 24.7, 101, 1000)    124
//   Shifted(100, -1e30, 1, 1000)     1
inline std::uint64_t Shifted(std::uint64_t k, double offset, std::uint64_t low,
                             std::uint64_t high) {
    const double target = static_cast<double>(k) + offset;
    if (!(target > static_cast<double>(low))) {
        return low;
    }
    if (!(target < static_cast<double>(high))) {
        return high;
    }
    return std::clamp(static_cast<std::uint64_t>(target), low, high);
}

}  // namespace tuvek
