#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tuvek {

// A natural number of any size, for the exact counts of planning: a whole-label count is
// the floor of a quotient of two doubles, which for absurd rolls runs to some 630 decimal
// digits (a length near 2^1024 mm over a pitch near 2^-1074 mm). Only what those counts
// need: shifts, sums, differences, products and quotients by 64-bit numbers, comparisons
// and the decimal text. Every operation is exact.
//
//   BigNatural::FromUint64(7).ShiftedLeft(100).DecimalText()  "8873554201597605810476922437632"
//   (BigNatural::FromUint64(100).DividedBy(7))                 {14, 2}
//   BigNatural::FromUint64(5) - BigNatural::FromUint64(3)      2
class BigNatural {
public:
    // Zero.
    BigNatural() = default;
    static BigNatural FromUint64(std::uint64_t value);

    bool IsZero() const noexcept { return limbs_.empty(); }
    // The number of bits up to the highest set bit; 0 for zero.
    //   FromUint64(1).BitLength() 1, FromUint64(255).BitLength() 8
    int BitLength() const noexcept;
    // Whether any of the bits below `place` is set.
    bool AnyBitBelow(int place) const noexcept;
    // The value, if it is below 2^64.
    std::optional<std::uint64_t> ToUint64() const noexcept;

    // The value times 2^count, and the floor of the value over 2^count; count ≥ 0.
    BigNatural ShiftedLeft(int count) const;
    BigNatural ShiftedRight(int count) const;

    friend BigNatural operator+(const BigNatural& a, const BigNatural& b);
    // a − b; takes a ≥ b.
    friend BigNatural operator-(const BigNatural& a, const BigNatural& b);
    BigNatural Times(std::uint64_t factor) const;

    struct Division;
    // The floor of the value over `divisor` and the remainder; takes a divisor above zero.
    Division DividedBy(std::uint64_t divisor) const;

    // The decimal digits, without leading zeros: "0" for zero.
    std::string DecimalText() const;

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

}  // namespace tuvek
