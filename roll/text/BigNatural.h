#pragma once

// Natural numbers of any size, for the few exact computations of the number texts that
// leave 128 bits: the nearest double to a rational with thousands of digits, and the exact
// decimal digits of a double. Only what those need, written for clarity rather than speed
// (schoolbook, 32-bit limbs); the numbers there stay below some 40 000 bits.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tuvek::internal {

class BigNatural {
public:
    // Zero.
    BigNatural() = default;
    explicit BigNatural(std::uint64_t value);

    // The integer that decimal digits spell (leading zeros allowed; none: zero).
    //   FromDecimal("00120").ToDecimal()   "120"
    static BigNatural FromDecimal(std::string_view digits);
    // base^exponent.
    //   PowerOf(10, 20).ToDecimal()   "100000000000000000000"
    static BigNatural PowerOf(std::uint32_t base, unsigned exponent);

    bool IsZero() const noexcept { return limbs_.empty(); }
    // Bits up to the highest set one; 0 for zero.
    unsigned BitLength() const noexcept;
    // The decimal digits without leading zeros; "0" for zero.
    std::string ToDecimal() const;

    BigNatural& MultiplyBy(std::uint32_t factor);
    BigNatural& ShiftLeft(unsigned bits);
    // *this − other; other must not be larger.
    BigNatural& Subtract(const BigNatural& other);
    friend BigNatural operator*(const BigNatural& a, const BigNatural& b);

    friend std::strong_ordering operator<=>(const BigNatural& a, const BigNatural& b) noexcept;
    friend bool operator==(const BigNatural& a, const BigNatural& b) noexcept = default;

    // The quotient of numerator by divisor, which must be below 2^64 (and the divisor not
    // zero); the remainder is left in numerator.
    //   numerator 100, divisor 7: gives 14, leaves 2
    static std::uint64_t DivideSmallQuotient(BigNatural& numerator, const BigNatural& divisor);

private:
    void Trim() noexcept;
    // Divides by a small divisor in place, giving the remainder.
    std::uint32_t DivideBy(std::uint32_t divisor) noexcept;

    std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};

}  // namespace tuvek::internal
