#pragma once

// Unsigned 128-bit arithmetic for the exact intermediate results of SoftExtended. Only
// what the software type needs, in portable C++: MSVC has no 128-bit integer, so the wide
// multiply falls back to 32-bit halves where no intrinsic exists.

#include <bit>
#include <compare>
#include <cstdint>

#if defined(_MSC_VER) && !defined(__clang__) && (defined(_M_X64) || defined(_M_ARM64))
#include <intrin.h>
#endif

namespace tuvek::internal {

struct Uint128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    friend constexpr bool operator==(const Uint128&, const Uint128&) = default;
    // Lexicographic on (hi, lo), which is numeric order.
    friend constexpr auto operator<=>(const Uint128&, const Uint128&) = default;
};

constexpr Uint128 Subtract(const Uint128& a, const Uint128& b) noexcept {
    return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

// Number of leading zero bits; 128 for zero.
constexpr int CountLeadingZeros(const Uint128& a) noexcept {
    return a.hi != 0 ? std::countl_zero(a.hi) : 64 + std::countl_zero(a.lo);
}

// count in [0, 127].
constexpr Uint128 ShiftLeft(const Uint128& a, int count) noexcept {
    if (count == 0) {
        return a;
    }
    if (count < 64) {
        return {(a.hi << count) | (a.lo >> (64 - count)), a.lo << count};
    }
    return {a.lo << (count - 64), 0};
}

// Shifts right by any count and ORs every bit shifted out into bit 0, so that a later
// rounding still sees whether the value lay exactly on a bit boundary.
constexpr Uint128 ShiftRightJam(const Uint128& a, std::uint32_t count) noexcept {
    if (count == 0) {
        return a;
    }
    if (count < 64) {
        const std::uint64_t lost = a.lo << (64 - count);
        return {a.hi >> count, (a.hi << (64 - count)) | (a.lo >> count) | (lost != 0 ? 1 : 0)};
    }
    if (count == 64) {
        return {0, a.hi | (a.lo != 0 ? 1 : 0)};
    }
    if (count < 128) {
        const std::uint64_t lost = a.lo | (a.hi << (128 - count));
        return {0, (a.hi >> (count - 64)) | (lost != 0 ? 1 : 0)};
    }
    return {0, (a.hi | a.lo) != 0 ? 1u : 0u};
}

// The full product from 32-bit halves; always compiled so that it can be tested on
// compilers that take the faster path below.
constexpr Uint128 MultiplyWidePortable(std::uint64_t a, std::uint64_t b) noexcept {
    constexpr std::uint64_t kLow32 = 0xFFFF'FFFF;
    const std::uint64_t a0 = a & kLow32;
    const std::uint64_t a1 = a >> 32;
    const std::uint64_t b0 = b & kLow32;
    const std::uint64_t b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0;
    const std::uint64_t p01 = a0 * b1;
    const std::uint64_t p10 = a1 * b0;
    const std::uint64_t p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & kLow32) + (p10 & kLow32);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kLow32)};
}

inline Uint128 MultiplyWide(std::uint64_t a, std::uint64_t b) noexcept {
#if defined(__SIZEOF_INT128__)
    __extension__ using Native = unsigned __int128;
    const Native product = static_cast<Native>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#elif defined(_MSC_VER) && !defined(__clang__) && defined(_M_X64)
    std::uint64_t hi = 0;
    const std::uint64_t lo = _umul128(a, b, &hi);
    return {hi, lo};
#elif defined(_MSC_VER) && !defined(__clang__) && defined(_M_ARM64)
    return {__umulh(a, b), a * b};
#else
    return MultiplyWidePortable(a, b);
#endif
}

// floor(numerator / divisor) and the remainder, for a divisor with its top bit set and
// numerator.hi < divisor (so the quotient fits in 64 bits). Knuth's algorithm D on 32-bit
// digits, as in Hacker's Delight (divlu).
constexpr std::uint64_t DivideByNormalized(const Uint128& numerator, std::uint64_t divisor,
                                           std::uint64_t& remainder) noexcept {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    constexpr std::uint64_t kLow32 = kBase - 1;
    const std::uint64_t divisorHigh = divisor >> 32;
    const std::uint64_t divisorLow = divisor & kLow32;
    const std::uint64_t numeratorLow1 = numerator.lo >> 32;
    const std::uint64_t numeratorLow0 = numerator.lo & kLow32;

    // Each estimate from the leading digits is at most two too large.
    std::uint64_t quotient1 = numerator.hi / divisorHigh;
    std::uint64_t estimateRemainder = numerator.hi - quotient1 * divisorHigh;
    while (quotient1 >= kBase ||
           quotient1 * divisorLow > ((estimateRemainder << 32) | numeratorLow1)) {
        --quotient1;
        estimateRemainder += divisorHigh;
        if (estimateRemainder >= kBase) {
            break;
        }
    }
    // Exact modulo 2^64 and known to be below the divisor.
    const std::uint64_t partial = (numerator.hi << 32) + numeratorLow1 - quotient1 * divisor;

    std::uint64_t quotient0 = partial / divisorHigh;
    estimateRemainder = partial - quotient0 * divisorHigh;
    while (quotient0 >= kBase ||
           quotient0 * divisorLow > ((estimateRemainder << 32) | numeratorLow0)) {
        --quotient0;
        estimateRemainder += divisorHigh;
        if (estimateRemainder >= kBase) {
            break;
        }
    }
    remainder = (partial << 32) + numeratorLow0 - quotient0 * divisor;
    return (quotient1 << 32) | quotient0;
}

}  // namespace tuvek::internal
