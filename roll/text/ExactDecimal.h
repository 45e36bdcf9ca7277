#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tuvek {

// A decimal number held exactly: ±M × 10^n, with M an integer of any length written as its
// decimal digits and n any exponent. These are what ParseNumber reads from a text: M is
// the text's digits, integer and fraction digits together, and n its exponent minus the
// number of its fraction digits. ParseNumber's double depends on M's digits and on n (and
// on nothing else of the text), so the digits are kept as a text gives them: leading zeros
// are dropped, which changes nothing there, but trailing zeros are kept ("63,50" is
// 6350 × 10^-2, not 635 × 10^-1). Zero, of either sign, has no digits and the exponent 0.
//
//   Read("-0,0120", ',')              -120 × 10^-4
//   Read("2,5E3", ',')                25 × 10^2
//   Read("8,0", ',')->Times(254, -1)  20320 × 10^-2, whose Text(',') is "203,2"
class ExactDecimal {
public:
    // Positive zero.
    ExactDecimal() = default;
    // ±digits × 10^exponent; `digits` holds only '0' to '9', leading zeros allowed.
    ExactDecimal(bool negative, std::string_view digits, long long exponent);

    // The number of a text, by ParseNumber's syntax (blanks, sign, separator, exponent),
    // or nothing when the text does not fit it. The value is not limited: "1E4999" and
    // "1E-4999" are numbers here, and ParseNumber's own range is its reader's business.
    //   Read(" 12,5 ", ',')   125 × 10^-1
    //   Read("12a", ',')      nothing
    static std::optional<ExactDecimal> Read(std::string_view text, char separator);

    bool Negative() const noexcept { return negative_; }
    // M without leading zeros; empty for zero.
    const std::string& Digits() const noexcept { return digits_; }
    long long Exponent() const noexcept { return exponent_; }
    bool IsZero() const noexcept { return digits_.empty(); }

    // The exact product with factor × 10^exponent: M × factor, n + exponent, the sign
    // kept (also that of zero).
    //   (2,5).Times(254, -1)   6350 × 10^-2
    ExactDecimal Times(std::uint32_t factor, long long exponent) const;
    // M modulo a divisor (not zero).
    //   (1,5).Remainder(3)   0    (15 mod 3)
    std::uint32_t Remainder(std::uint32_t divisor) const noexcept;
    // M divided by a divisor that divides it, n and the sign kept.
    //   (1,5).DividedBy(3)   5 × 10^-1
    ExactDecimal DividedBy(std::uint32_t divisor) const;

    // M rounded to at most `count` significant digits (from 1 up), to nearest with ties to
    // even, without trailing zeros: the exponent grows by the digits that go.
    //   (16,6666666666666678509).RoundedTo(17)   16666666666666668 × 10^-15
    //   (2,5).RoundedTo(1)                       2   (a tie, to the even digit)
    //   (9,96).RoundedTo(2)                      1 × 10^1
    ExactDecimal RoundedTo(std::size_t count) const;

    // The exact sum. The terms are aligned to the lower exponent of the two, so the sum
    // keeps the finer of their last places: 101,6 + 3,175 is 104775 × 10^-3, 60 + 3 is 63,
    // 60,0 + 3 is 630 × 10^-1. A zero term leaves the other as it is. A sum that is exactly
    // zero is positive, unless both terms are negative (as for doubles).
    friend ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b);

    // A text that ParseNumber reads exactly as it reads M and n, and so as it reads every
    // text that spells this M and n. Where M is below 2^64 and n between -27 and 27, the
    // reading is the double nearest the value's extended rounding, whatever the spelling:
    // there trailing zeros are dropped (6350 × 10^-2 is written "63,5", 120 × 10^-3
    // "0,12"), as long as n stays in that range. Plain where that keeps M and n or the
    // reading surely is the same: a fraction down to 0.00001 ("203,2", "0,0000254"), and a
    // whole number of at most 19 digits ("25400" for 254 × 10^2). Elsewhere d,dddEx
    // ("2,54E300", "1,5E-9", "1E20"), and plain again where that exponent would reach
    // 5000, beyond what ParseNumber reads (the text is then as long as the value needs).
    // No blanks, no "+"; zero is "0" or "-0".
    std::string Text(char separator) const;

    friend bool operator==(const ExactDecimal&, const ExactDecimal&) = default;

private:
    bool negative_ = false;
    std::string digits_;
    long long exponent_ = 0;
};

}  // namespace tuvek
