#pragma once

#include <cstdint>

#include "text/ExactDecimal.h"

namespace tuvek {

// How an exact rational number reads as a double, rounded once: the nearest double, or
// which range it lies beyond.
struct RationalReading {
    enum class Kind {
        Double,          // value: the nearest double, ties to even; ±0 below the smallest
        BeyondDouble,    // it rounds beyond the largest double, but not in extended precision
        BeyondExtended,  // it rounds beyond the largest extended number
    };
    Kind kind = Kind::Double;
    double value = 0;
};

// numerator / divisor (a divisor from 1 up) rounded once to a double, in integer
// arithmetic: exact for a numerator of any length and exponent. The sign is the
// numerator's, also for zero and for a quotient that rounds to zero.
//
//   NearestDouble(50 (as 5 × 10^1), 3)   16.666666666666668 (the double nearest 50/3)
//   NearestDouble(-1 × 10^-400, 3)       -0.0
//   NearestDouble(1 × 10^308, 3)         Double, 3.3333333333333335e307
//   NearestDouble(6 × 10^308, 3)         BeyondDouble (2e308)
//   NearestDouble(4 × 10^4932, 3)        BeyondExtended (1.3e4932)
RationalReading NearestDouble(const ExactDecimal& numerator, std::uint32_t divisor);

// A finite double exactly, as a decimal (every double is one, of at most 767 significant
// digits).
//   ExactDecimalOf(0.5)     5 × 10^-1
//   ExactDecimalOf(0.1)     1000000000000000055511151231257827021181583404541015625 × 10^-55
//   ExactDecimalOf(-0.0)    negative zero
ExactDecimal ExactDecimalOf(double value);

}  // namespace tuvek
