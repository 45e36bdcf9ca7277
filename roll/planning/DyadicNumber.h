#pragma once

#include <compare>
#include <cstdint>

#include "text/BigNatural.h"

namespace tuvek {

// An exact sum of doubles. Every finite double is a whole multiple of 2^-1074, the
// smallest subnormal, so sums and differences of doubles and their whole multiples are
// too: the number is kept as ±M × 2^-1074 with M a BigNatural, and nothing is ever
// rounded. The length of a roll less its leader and trailer, and a count of labels times
// the pitch, are compared and divided this way.
//
//   DyadicNumber::FromDouble(0.1) + DyadicNumber::FromDouble(0.2)
//       0.3000000000000000166533453693773481063544750213623046875, exactly
//   (DyadicNumber::FromDouble(258835.60009999643) - DyadicNumber::FromDouble(0))
//       .FloorQuotient(62.993)                             4108 (the quotient is 4108.958…)
//   DyadicNumber::FromDouble(1).Times(3).CeilingDouble()   3.0
class DyadicNumber {
public:
    // Zero.
    DyadicNumber() = default;
    // The double exactly; takes a finite double (either zero gives zero).
    static DyadicNumber FromDouble(double value);

    bool IsNegative() const noexcept { return negative_; }

    friend DyadicNumber operator+(const DyadicNumber& a, const DyadicNumber& b);
    friend DyadicNumber operator-(const DyadicNumber& a, const DyadicNumber& b);
    // The number times a whole number.
    DyadicNumber Times(std::uint64_t factor) const;

    // The floor of the number over a positive finite double, for a number of at least zero.
    //   FromDouble(6).FloorQuotient(2)                   3
    //   FromDouble(6).FloorQuotient(2.0000000000000004)  2
    //   FromDouble(0x1p1023).FloorQuotient(0x1p-1074)    2^2097, 632 digits
    BigNatural FloorQuotient(double divisor) const;

    // The smallest double at least as large as the number: +∞ above the largest double, the
    // largest double negated below its negation. So for every finite double x, x ≥ number
    // exactly when x ≥ CeilingDouble().
    //   FromDouble(0.1).Times(3).CeilingDouble()        0.30000000000000004
    //   (FromDouble(0) - FromDouble(0.1).Times(3)).CeilingDouble()   -0.3 (…0.29999999999999998)
    //   FromDouble(0x1p1023).Times(2).CeilingDouble()   +∞
    double CeilingDouble() const;

    friend bool operator==(const DyadicNumber&, const DyadicNumber&) = default;
    friend std::strong_ordering operator<=>(const DyadicNumber& a, const DyadicNumber& b) noexcept;

private:
    DyadicNumber(BigNatural units, bool negative);

    BigNatural units_;       // the magnitude in units of 2^-1074
    bool negative_ = false;  // never set for zero
};

}  // namespace tuvek
