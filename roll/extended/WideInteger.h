#pragma once

// 128-bit integers for the loop engine, which counts in the units of a few fixed grids: a
// diameter of 53 bits times the 53 bits of 3.14159 is 106 bits, and the length sum's units
// in those terms take up to 110. The compilers the project builds with (GCC and Clang, on
// x86-64, AArch64 and MinGW) all have the type.

#include <bit>
#include <cstdint>

#if !defined(__SIZEOF_INT128__)
#error "the roll's loop needs a compiler with 128-bit integers (GCC or Clang)"
#endif

namespace tuvek::internal {

__extension__ using UWide = unsigned __int128;
__extension__ using SWide = __int128;

// Number of bits up to the highest set bit; 0 for zero.
//   BitLength(1) 1, BitLength(255) 8, BitLength(UWide{1} << 100) 101
constexpr int BitLength(UWide value) noexcept {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 128 - std::countl_zero(high)
                     : 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

constexpr UWide Bit(int place) noexcept {
    return UWide{1} << place;
}

// Floor division of a nonnegative value, with the remainder. Most quotients in the loop's
// arithmetic are small, and the others are found from a floating-point estimate, which is
// far faster than a full 128-bit division:
//   Divide(100, 7) {14, 2}
struct Quotient {
    UWide quotient;
    UWide remainder;
};

inline Quotient Divide(UWide numerator, UWide divisor) noexcept {
    if (numerator < divisor) {
        return {0, numerator};
    }
    if ((numerator >> 64) == 0) {
        const auto n = static_cast<std::uint64_t>(numerator);
        const auto d = static_cast<std::uint64_t>(divisor);
        return {n / d, n % d};
    }
    // Most quotients of Euclid's algorithm are 1, 2 or 3.
    UWide rest = numerator - divisor;
    for (std::uint64_t quotient = 1; quotient < 4; ++quotient) {
        if (rest < divisor) {
            return {quotient, rest};
        }
        rest -= divisor;
    }
    // The estimate is off by far less than one part in 2^50; below 2^40 that is less than
    // one, and one step of correction makes it exact.
    const auto wide = [](UWide value) {
        return static_cast<double>(static_cast<std::uint64_t>(value >> 64)) * 0x1p64 +
               static_cast<double>(static_cast<std::uint64_t>(value));
    };
    const double estimate = wide(numerator) / wide(divisor);
    if (estimate < 0x1p40) {
        UWide quotient = static_cast<std::uint64_t>(estimate);
        UWide product = quotient * divisor;
        while (product > numerator) {
            --quotient;
            product -= divisor;
        }
        while (numerator - product >= divisor) {
            ++quotient;
            product += divisor;
        }
        return {quotient, numerator - product};
    }
    return {numerator / divisor, numerator % divisor};
}

}  // namespace tuvek::internal
