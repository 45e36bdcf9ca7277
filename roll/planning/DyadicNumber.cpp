#include "planning/DyadicNumber.h"

#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace tuvek {
namespace {

constexpr int kUnitExponent = -1074;  // the units are 2^-1074
constexpr int kSignificandBits = 53;

// The magnitude in units rounded to a double, up or down (towards zero); +∞ above the
// largest double when rounded up, the largest double when rounded down.
double RoundedMagnitude(const BigNatural& units, bool up) {
    const int length = units.BitLength();
    if (length <= kSignificandBits) {
        // M × 2^-1074 with M below 2^53 is a double, subnormal or not.
        return std::ldexp(static_cast<double>(*units.ToUint64()), kUnitExponent);
    }
    const int dropped = length - kSignificandBits;
    std::uint64_t top = *units.ShiftedRight(dropped).ToUint64();
    if (up && units.AnyBitBelow(dropped)) {
        ++top;  // 2^53 at most, still exact as a double
    }
    // The value is top × 2^(dropped - 1074), with top below 2^53 + 1: beyond the largest
    // double once top × 2^(dropped - 1074) ≥ 2^1024.
    const int exponent = dropped + kUnitExponent;
    if (exponent + static_cast<int>(std::bit_width(top)) > 1024) {
        return up ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::max();
    }
    return std::ldexp(static_cast<double>(top), exponent);
}

// A finite double's magnitude as significand × 2^shift units of 2^-1074.
struct Units {
    std::uint64_t significand;
    int shift;
};

Units UnitsOf(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) {
        return {significand, 0};  // subnormal: significand × 2^-1074
    }
    // normal: (2^52 + fraction) × 2^(biased - 1075)
    return {significand | (std::uint64_t{1} << 52), biased - 1};
}

}  // namespace

DyadicNumber::DyadicNumber(BigNatural units, bool negative)
    : units_(std::move(units)), negative_(negative && !units_.IsZero()) {}

DyadicNumber DyadicNumber::FromDouble(double value) {
    const Units units = UnitsOf(value);
    return DyadicNumber(BigNatural::FromUint64(units.significand).ShiftedLeft(units.shift),
                        std::signbit(value));
}

DyadicNumber operator+(const DyadicNumber& a, const DyadicNumber& b) {
    if (a.negative_ == b.negative_) {
        return DyadicNumber(a.units_ + b.units_, a.negative_);
    }
    if (a.units_ >= b.units_) {
        return DyadicNumber(a.units_ - b.units_, a.negative_);
    }
    return DyadicNumber(b.units_ - a.units_, b.negative_);
}

DyadicNumber operator-(const DyadicNumber& a, const DyadicNumber& b) {
    return a + DyadicNumber(b.units_, !b.negative_);
}

DyadicNumber DyadicNumber::Times(std::uint64_t factor) const {
    return DyadicNumber(units_.Times(factor), negative_);
}

BigNatural DyadicNumber::FloorQuotient(double divisor) const {
    // divisor = P × 2^s units: the quotient's floor is ⌊⌊M / 2^s⌋ / P⌋, as the floor of a
    // floor over a whole number is the floor of the whole quotient.
    const Units units = UnitsOf(divisor);
    return units_.ShiftedRight(units.shift).DividedBy(units.significand).quotient;
}

double DyadicNumber::CeilingDouble() const {
    const double magnitude = RoundedMagnitude(units_, !negative_);
    return negative_ ? -magnitude : magnitude;
}

std::strong_ordering operator<=>(const DyadicNumber& a, const DyadicNumber& b) noexcept {
    if (a.negative_ != b.negative_) {
        return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    return a.negative_ ? b.units_ <=> a.units_ : a.units_ <=> b.units_;
}

}  // namespace tuvek
