/*
 * Lets code templated on an extended type calculate directly in long double. Each arithmetic
 * operator applies the built-in operation to the wrapped values and wraps the result, so an object
 * holds nothing but its number. FromBits and Bits convert from and to the raw fields.
 */
#pragma once

#include <cstdint>

#include "extended/ExtendedBits.h"

namespace tuvek {

// The 80-bit extended-precision number as the x87 computes it: a thin wrapper around
// long double, available where long double is that format (GCC and Clang on x86). Its
// interface is SoftExtended's, and so are its results, provided the x87 precision
// control stands at 64 bits (SetUpFloatingPointEnvironment).
class NativeExtended {
public:
    constexpr NativeExtended() noexcept = default;
    explicit constexpr NativeExtended(double value) noexcept : value_(value) {}
    // Exact for every input, since the significand has 64 bits; through a double, 2^53 + 1 would
    // become 2^53.
    static constexpr NativeExtended FromUint64(std::uint64_t value) noexcept {
        return NativeExtended(static_cast<long double>(value));
    }
    static NativeExtended FromBits(const ExtendedBits& bits) noexcept;

    ExtendedBits Bits() const noexcept;

    bool IsZero() const noexcept { return value_ == 0; }
    bool IsInf() const noexcept { return __builtin_isinf(value_) != 0; }
    bool IsNaN() const noexcept { return __builtin_isnan(value_) != 0; }
    // Taken from the stored bits, because a comparison with zero cannot tell -0 from +0.
    bool SignBit() const noexcept { return Bits().negative; }

    // Rounds to 53 bits; a value too large becomes an infinity, which StoreDouble turns into
    // EOverflow.
    double ToDouble() const noexcept { return static_cast<double>(value_); }

    friend NativeExtended operator+(NativeExtended a, NativeExtended b) noexcept {
        return NativeExtended(a.value_ + b.value_);
    }
    friend NativeExtended operator-(NativeExtended a, NativeExtended b) noexcept {
        return NativeExtended(a.value_ - b.value_);
    }
    friend NativeExtended operator*(NativeExtended a, NativeExtended b) noexcept {
        return NativeExtended(a.value_ * b.value_);
    }
    // With exceptions masked, a zero divisor gives an infinity, or a NaN for 0 / 0, and does not
    // trap.
    friend NativeExtended operator/(NativeExtended a, NativeExtended b) noexcept {
        return NativeExtended(a.value_ / b.value_);
    }
    // Flips the sign of zero too, which 0 - a would not do for +0.
    friend NativeExtended operator-(NativeExtended a) noexcept { return NativeExtended(-a.value_); }

    friend bool operator==(NativeExtended a, NativeExtended b) noexcept {
        return a.value_ == b.value_;
    }
    friend bool operator!=(NativeExtended a, NativeExtended b) noexcept {
        return a.value_ != b.value_;
    }
    // Every ordering is false when an operand is a NaN, so !(a < b) does not imply a >= b.
    friend bool operator<(NativeExtended a, NativeExtended b) noexcept {
        return a.value_ < b.value_;
    }
    friend bool operator<=(NativeExtended a, NativeExtended b) noexcept {
        return a.value_ <= b.value_;
    }
    friend bool operator>(NativeExtended a, NativeExtended b) noexcept {
        return a.value_ > b.value_;
    }
    friend bool operator>=(NativeExtended a, NativeExtended b) noexcept {
        return a.value_ >= b.value_;
    }

private:
    // Private, yet it still takes part in overload resolution: an int argument is ambiguous
    // between double and long double, so callers write 2.0 or use FromUint64.
    explicit constexpr NativeExtended(long double value) noexcept : value_(value) {}

    long double value_ = 0;
};

}  // namespace tuvek
