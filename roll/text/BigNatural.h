#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvek {

// A natural number of any size, for the few exact computations that leave 128 bits: the
// nearest double to a rational of thousands of digits and the exact digits of a double
// (the number texts), and the counts of whole labels, the floor of a quotient of two
// doubles, some 630 digits for absurd rolls (planning). The numbers there stay below some
// 40 000 bits; schoolbook arithmetic on 64-bit limbs serves. Every operation is exact.
//
//   BigNatural::FromUint64(7).ShiftedLeft(100).DecimalText()  "8873554201597605810476922437632"
//   BigNatural::FromUint64(100).DividedBy(7)                   {14, 2}
//   BigNatural::FromDecimal("00120").DecimalText()             "120"
//   BigNatural::PowerOf(10, 20).DecimalText()                  "100000000000000000000"
class BigNatural {
public:
    // Zero.
    BigNatural() = default;
    static BigNatural FromUint64(std::uint64_t value);
    // The integer that decimal digits spell: only '0' to '9', leading zeros allowed; none
    // is zero.
    static BigNatural FromDecimal(std::string_view digits);
    // base^exponent.
    static BigNatural PowerOf(std::uint32_t base, unsigned exponent);

    bool IsZero() const noexcept { return limbs_.empty(); }
    // The number of bits up to the highest set bit; 0 for zero.
    //   FromUint64(1).BitLength() 1, FromUint64(255).BitLength() 8
    int BitLength() const noexcept;
    // Whether any of the bits below `place` (at least 0) is set.
    bool AnyBitBelow(int place) const noexcept;
    // The value, if it is below 2^64.
    std::optional<std::uint64_t> ToUint64() const noexcept;
    // The decimal digits, without leading zeros: "0" for zero.
    std::string DecimalText() const;

    // The value times 2^count, and the floor of the value over 2^count; count ≥ 0.
    BigNatural ShiftedLeft(int count) const;
    BigNatural ShiftedRight(int count) const;

    friend BigNatural operator+(const BigNatural& a, const BigNatural& b);
    // a − b; takes a ≥ b.
    friend BigNatural operator-(const BigNatural& a, const BigNatural& b);
    friend BigNatural operator*(const BigNatural& a, const BigNatural& b);
    BigNatural Times(std::uint64_t factor) const;

    struct Division;
    struct LongDivision;
    // The floor of the value over `divisor` and the remainder; takes a divisor above zero.
    //   FromUint64(100).DividedBy(7)                  {14, 2}
    //   FromUint64(100).DividedBy(FromUint64(300))    {0, 100}
    Division DividedBy(std::uint64_t divisor) const;
    LongDivision DividedBy(const BigNatural& divisor) const;

    friend bool operator==(const BigNatural&, const BigNatural&) = default;
    friend std::strong_ordering operator<=>(const BigNatural& a, const BigNatural& b) noexcept;

private:
    void Trim() noexcept;

    // 64-bit limbs, the lowest first, without high zero limbs: zero has none.
    std::vector<std::uint64_t> limbs_;
};

struct BigNatural::Division {
    BigNatural quotient;
    std::uint64_t remainder = 0;
};

struct BigNatural::LongDivision {
    BigNatural quotient;
    BigNatural remainder;
};

}  // namespace tuvek
