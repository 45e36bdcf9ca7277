#include "text/NearestDouble.h"

#include <algorithm>
#include <bit>
#include <string>

#include "text/BigNatural.h"

namespace tuvek {
namespace {

// Digits kept of a long numerator; the rest only tells whether something follows. Every
// value that the quotient is compared with below, times the divisor, has at most 4943
// significant digits: the halfway points between neighbouring doubles (at most 780) and
// the edge of the extended range (4933 and the divisor's ten). Such a value cannot lie
// strictly between two numerators that agree in their first 5000 digits, so the kept
// digits with a 5 appended for a nonzero rest are on the same side of each.
constexpr std::size_t kKeptDigits = 5000;
// Numerators of more places than this are beyond the extended range for any divisor below
// 2^32 (10^4945 / 2^32 > 1.19 × 10^4932); of fewer places than the other, below half the
// smallest double (10^-340 < 2^-1075), which rounds to zero.
constexpr long long kMostPlaces = 4945;
constexpr long long kFewestPlaces = -340;

double WithSign(bool negative, double magnitude) {
    return negative ? -magnitude : magnitude;
}

}  // namespace

RationalReading NearestDouble(const ExactDecimal& numerator, std::uint32_t divisor) {
    using Kind = RationalReading::Kind;
    const bool negative = numerator.Negative();
    if (numerator.IsZero()) {
        return {Kind::Double, WithSign(negative, 0.0)};
    }
    std::string digits = numerator.Digits();
    long long exponent = numerator.Exponent();
    const long long places = static_cast<long long>(digits.size()) + exponent;
    if (places > kMostPlaces) {
        return {Kind::BeyondExtended, 0};
    }
    if (places < kFewestPlaces) {
        return {Kind::Double, WithSign(negative, 0.0)};
    }
    if (digits.size() > kKeptDigits) {
        const bool restNonzero = digits.find_first_not_of('0', kKeptDigits) != std::string::npos;
        exponent += static_cast<long long>(digits.size() - kKeptDigits);
        digits.resize(kKeptDigits);
        if (restNonzero) {
            digits += '5';
            --exponent;
        }
    }

    // The quotient as top / bottom, both integers.
    BigNatural top = BigNatural::FromDecimal(digits);
    BigNatural bottom = BigNatural::FromUint64(divisor);
    if (exponent >= 0) {
        top = top * BigNatural::PowerOf(10, static_cast<unsigned>(exponent));
    } else {
        bottom = bottom * BigNatural::PowerOf(10, static_cast<unsigned>(-exponent));
    }

    // Rounding to extended precision overflows from (2^64 − 1/2) × 2^16320 up, that is
    // (2^65 − 1) × 2^16319; to double precision from (2^54 − 1) × 2^970 up. Ties there go
    // to the even neighbour, which is the infinity.
    if (top >= (bottom.ShiftedLeft(65) - bottom).ShiftedLeft(16319)) {
        return {Kind::BeyondExtended, 0};
    }
    if (top >= bottom.Times((std::uint64_t{1} << 54) - 1).ShiftedLeft(970)) {
        return {Kind::BeyondDouble, 0};
    }

    // 2^power ≤ quotient < 2^(power + 1): the bit lengths leave two choices.
    int power = top.BitLength() - bottom.BitLength();
    if ((power >= 0 ? top < bottom.ShiftedLeft(power) : top.ShiftedLeft(-power) < bottom)) {
        --power;
    }
    // The unit of the last place: 53 significant bits, or the subnormals' fixed 2^-1074.
    const int last = std::max(power - 52, -1074);
    if (last >= 0) {
        bottom = bottom.ShiftedLeft(last);
    } else {
        top = top.ShiftedLeft(-last);
    }
    const BigNatural::LongDivision division = top.DividedBy(bottom);
    std::uint64_t significand = *division.quotient.ToUint64();
    // twice the remainder, against the divisor: below, at or above half
    const auto half = division.remainder.ShiftedLeft(1) <=> bottom;
    if (half > 0 || (half == 0 && (significand & 1) != 0)) {
        ++significand;
    }

    // The bits of the double, built from the integers: no floating-point rounding on the way.
    int biased = last + 1075;  // the exponent field for a significand from 2^52 up
    if (significand == std::uint64_t{1} << 53) {
        significand >>= 1;
        ++biased;
    }
    std::uint64_t bits = significand;
    if (significand >= std::uint64_t{1} << 52) {
        bits =
            (static_cast<std::uint64_t>(biased) << 52) | (significand - (std::uint64_t{1} << 52));
    }
    return {Kind::Double, WithSign(negative, std::bit_cast<double>(bits))};
}

ExactDecimal ExactDecimalOf(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto field = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int power = -1074;
    if (field != 0) {
        significand |= std::uint64_t{1} << 52;
        power = field - 1075;
    }
    if (significand == 0) {
        return ExactDecimal(negative, "", 0);
    }
    for (; (significand & 1) == 0; significand >>= 1) {
        ++power;
    }
    const BigNatural magnitude = BigNatural::FromUint64(significand);
    if (power >= 0) {
        return ExactDecimal(negative, magnitude.ShiftedLeft(power).DecimalText(), 0);
    }
    // m × 2^-k = m × 5^k × 10^-k; an odd m times 5^k ends in 5, so no trailing zeros.
    return ExactDecimal(
        negative, (magnitude * BigNatural::PowerOf(5, static_cast<unsigned>(-power))).DecimalText(),
        power);
}

}  // namespace tuvek
