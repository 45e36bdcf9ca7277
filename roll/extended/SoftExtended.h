#pragma once

#include <cstdint>

#include "extended/ExtendedBits.h"

namespace tuvek {

// The 80-bit extended-precision number in software: a 64-bit significand, a 15-bit
// exponent, gradual underflow, infinities and NaN, round to nearest with ties to even.
// It gives bit for bit what the x87 gives with its precision control at 64 bits, on any
// processor. Every operation funnels its exact result through one rounding routine.
//
// No floating-point exception is ever signalled: an overflow gives an infinity, an
// invalid operation the default NaN. Callers that must fail on overflow test the result
// (see StoreDouble in Extended.h).
//
//   SoftExtended(1.0) / SoftExtended(3.0)           0.333333333333333333342 (64 bits)
//   (SoftExtended(0.1) + SoftExtended(0.2)).ToDouble()  0.30000000000000004
//   SoftExtended(1e308) * SoftExtended(1e308)        1e616, still finite here
class SoftExtended {
public:
    // Positive zero.
    constexpr SoftExtended() noexcept = default;
    // The double exactly (every double is an extended number).
    explicit SoftExtended(double value) noexcept;
    // The integer exactly: 64 bits of significand hold any 64-bit integer.
    static SoftExtended FromUint64(std::uint64_t value) noexcept;
    static SoftExtended FromBits(const ExtendedBits& bits) noexcept;

    ExtendedBits Bits() const noexcept { return bits_; }

    bool IsZero() const noexcept;
    bool IsInf() const noexcept;
    bool IsNaN() const noexcept;
    bool SignBit() const noexcept { return bits_.negative; }

    // Rounded to the nearest double, ties to even, with gradual underflow; a magnitude
    // beyond the largest double gives an infinity of that sign.
    //   SoftExtended::FromUint64(3).ToDouble()                    3.0
    //   (SoftExtended(1e308) * SoftExtended(10.0)).ToDouble()     +inf
    double ToDouble() const noexcept;

    friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) noexcept;
    friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) noexcept;
    friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) noexcept;
    friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) noexcept;
    friend SoftExtended operator-(const SoftExtended& a) noexcept;

    // IEEE comparisons: exact, -0 equals +0, NaN is unordered (every comparison false
    // but !=).
    friend bool operator==(const SoftExtended& a, const SoftExtended& b) noexcept;
    friend bool operator!=(const SoftExtended& a, const SoftExtended& b) noexcept {
        return !(a == b);
    }
    friend bool operator<(const SoftExtended& a, const SoftExtended& b) noexcept;
    friend bool operator<=(const SoftExtended& a, const SoftExtended& b) noexcept;
    friend bool operator>(const SoftExtended& a, const SoftExtended& b) noexcept { return b < a; }
    friend bool operator>=(const SoftExtended& a, const SoftExtended& b) noexcept { return b <= a; }

private:
    explicit constexpr SoftExtended(const ExtendedBits& bits) noexcept : bits_(bits) {}

    ExtendedBits bits_;
};

}  // namespace tuvek
