#pragma once

#include <string>

#include "extended/ExtendedBits.h"

namespace tuvek {

// A number as decimal digits: ±0.d1d2…dk × 10^exponent, with 0 to 18 digits and no
// trailing zeros. No digits means zero, which is never negative. Both formatting
// functions build their text from this.
struct DecimalForm {
    std::string digits;
    int exponent = 0;
    bool negative = false;

    bool IsZero() const noexcept { return digits.empty(); }
    friend bool operator==(const DecimalForm&, const DecimalForm&) = default;
};

// The significant digits of a finite extended value, rounded exactly to 18 digits with
// ties to even: value ≈ 0.digits × 10^exponent, digits exactly 18 characters (trailing
// zeros kept). The value must be finite and non-zero.
//
//   1.0       {"100000000000000000", 1}
//   0.005     {"500000000000000000", -2}   (the extended value nearest 0.005)
//   2^64      {"184467440737095516", 20}   (18446744073709551616 rounded)
struct Digits18 {
    std::string digits;
    int exponent = 0;
};
Digits18 RoundTo18Digits(const ExtendedBits& value);

// The decimal form of a finite value for a precision of `precision` significant digits
// and `decimals` digits after the point: first the 18-digit rounding above, then half away
// from zero at min(exponent + decimals, precision) digits. A negative value whose form
// is zero loses its sign.
//
//   ToDecimalForm(4108.5016, 18, 1)    {"41085", 4}
//   ToDecimalForm(-0.04, 18, 1)        zero
//   ToDecimalForm(99.96, 18, 1)        {"1", 3}
//   ToDecimalForm(2/3, 15, kNoDecimalsCut)  {"666666666666667", 0}
DecimalForm ToDecimalForm(const ExtendedBits& value, int precision, int decimals);

// A count of decimals so large that only the precision cuts.
inline constexpr int kNoDecimalsCut = 1 << 20;

}  // namespace tuvek
