#include "extended/SoftExtended.h"

#include <bit>
#include <utility>

#include "extended/WideInteger.h"

namespace tuvek {

namespace {

using internal::UWide;

constexpr std::int32_t kBias = ExtendedBits::kBias;
constexpr std::uint16_t kMaxExponent = ExtendedBits::kMaxExponent;
constexpr std::uint64_t kIntegerBit = 0x8000'0000'0000'0000;
constexpr std::uint64_t kQuietBit = 0x4000'0000'0000'0000;

// What the x87 delivers for an invalid operation ("real indefinite").
constexpr ExtendedBits kDefaultNaN{true, kMaxExponent, kIntegerBit | kQuietBit};

constexpr int kDoubleFractionBits = 52;
constexpr std::int32_t kDoubleBias = 1023;
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << kDoubleFractionBits) - 1;
constexpr std::uint64_t kDoubleDefaultNaN = 0xFFF8'0000'0000'0000;

// A format that results are rounded into. The rounded fields come back in the extended
// layout (integer bit at bit 63, denormals with exponent 0 and the integer bit clear) but
// with the exponent biased for that format, so that a double is packed from them without
// any further rounding.
struct Format {
    int precision;
    std::int32_t infinityExponent;
};

constexpr Format kExtendedFormat{64, kMaxExponent};
constexpr Format kDoubleFormat{53, 0x7FF};

// The single place that rounds. The exact result is significand / 2^127 * 2^(exponent -
// bias of the format), where the significand need not be normalised; any bits beyond 128
// must have been ORed into bit 0. Rounds to nearest, ties to even, with gradual underflow
// and overflow to infinity. The format is a template argument only so that each use folds
// its constants.
template <const Format& format>
ExtendedBits RoundAndPack(bool negative, std::int32_t exponent, UWide significand) noexcept {
    if (significand == 0) {
        return {negative, 0, 0};
    }
    const int leadingZeros = 128 - internal::BitLength(significand);
    significand <<= leadingZeros;
    exponent -= leadingZeros;

    const bool tiny = exponent < 1;
    if (tiny) {
        // Denormalise first, so that the value is rounded once, at its final position.
        significand =
            internal::ShiftRightJam(significand, static_cast<std::uint32_t>(1 - exponent));
        exponent = 0;
    }

    // The kept bits' unit in the high word; what lies below it, and half of it.
    const std::uint64_t unit = std::uint64_t{1} << (64 - format.precision);
    const UWide rest = significand & ((UWide{unit} << 64) - 1);
    const UWide half = UWide{unit} << 63;
    std::uint64_t kept = static_cast<std::uint64_t>(significand >> 64) & ~(unit - 1);
    if (rest > half || (rest == half && (kept & unit) != 0)) {
        kept += unit;
        if (kept == 0) {
            kept = kIntegerBit;
            ++exponent;
        }
    }
    if (tiny) {
        // Rounding up may have reached the smallest normal number.
        exponent = (kept & kIntegerBit) != 0 ? 1 : 0;
    }
    if (exponent >= format.infinityExponent) {
        return {negative, static_cast<std::uint16_t>(format.infinityExponent), kIntegerBit};
    }
    return {negative, static_cast<std::uint16_t>(exponent), kept};
}

// Operands sorted the way the x87 treats them. Unsupported are the encodings that the
// 80387 and later reject as invalid operands: an exponent other than 0 without the
// integer bit (unnormals, pseudo-infinities, pseudo-NaNs).
enum class Kind { kFinite, kZero, kInfinity, kNaN, kUnsupported };

struct Unpacked {
    Kind kind;
    bool negative;
    // For finite numbers the significand is normalised (bit 63 set) and the exponent is
    // biased but unbounded below, so denormals need no special case.
    std::int32_t exponent;
    std::uint64_t significand;
};

Unpacked Unpack(const ExtendedBits& bits) noexcept {
    Unpacked result{Kind::kFinite, bits.negative, bits.exponent, bits.significand};
    if (bits.exponent == kMaxExponent) {
        if ((bits.significand & kIntegerBit) == 0) {
            result.kind = Kind::kUnsupported;
        } else {
            result.kind = (bits.significand << 1) == 0 ? Kind::kInfinity : Kind::kNaN;
        }
    } else if (bits.exponent == 0) {
        if (bits.significand == 0) {
            result.kind = Kind::kZero;
        } else {
            // Denormal, or a pseudo-denormal (integer bit set), which the x87 reads as if
            // its exponent were 1.
            const int shift = std::countl_zero(bits.significand);
            result.exponent = 1 - shift;
            result.significand = bits.significand << shift;
        }
    } else if ((bits.significand & kIntegerBit) == 0) {
        result.kind = Kind::kUnsupported;
    }
    return result;
}

bool IsNaNKind(Kind kind) noexcept {
    return kind == Kind::kNaN || kind == Kind::kUnsupported;
}

ExtendedBits Infinity(bool negative) noexcept {
    return {negative, kMaxExponent, kIntegerBit};
}

ExtendedBits Zero(bool negative) noexcept {
    return {negative, 0, 0};
}

ExtendedBits Quieted(ExtendedBits bits) noexcept {
    bits.significand |= kQuietBit;
    return bits;
}

// The x87 rules for a NaN operand: a quiet NaN wins over a signalling one, otherwise the
// larger significand, otherwise the positive one; a signalling NaN comes out quietened.
ExtendedBits PropagateNaN(const Unpacked& a, const ExtendedBits& aBits, const Unpacked& b,
                          const ExtendedBits& bBits) noexcept {
    if (a.kind == Kind::kUnsupported || b.kind == Kind::kUnsupported) {
        return kDefaultNaN;
    }
    if (b.kind != Kind::kNaN) {
        return Quieted(aBits);
    }
    if (a.kind != Kind::kNaN) {
        return Quieted(bBits);
    }
    const bool aQuiet = (aBits.significand & kQuietBit) != 0;
    const bool bQuiet = (bBits.significand & kQuietBit) != 0;
    if (aQuiet != bQuiet) {
        return aQuiet ? aBits : bBits;
    }
    if (aBits.significand != bBits.significand) {
        return Quieted(aBits.significand > bBits.significand ? aBits : bBits);
    }
    return Quieted(aBits.negative ? bBits : aBits);
}

ExtendedBits AddMagnitudes(bool negative, Unpacked a, Unpacked b) noexcept {
    if (a.exponent < b.exponent) {
        std::swap(a, b);
    }
    const UWide aligned = internal::ShiftRightJam(
        UWide{b.significand} << 64, static_cast<std::uint32_t>(a.exponent - b.exponent));
    const UWide first = UWide{a.significand} << 64;
    UWide sum = first + aligned;
    std::int32_t exponent = a.exponent;
    if (sum < first) {
        // The carry out of 128 bits: one place lower, the bit shifted out kept.
        sum = internal::ShiftRightJam(sum, 1) | internal::Bit(127);
        ++exponent;
    }
    return RoundAndPack<kExtendedFormat>(negative, exponent, sum);
}

// a's sign is `aNegative`, b's the opposite.
ExtendedBits SubtractMagnitudes(bool aNegative, Unpacked a, Unpacked b) noexcept {
    bool negative = aNegative;
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
        std::swap(a, b);
        negative = !negative;
    } else if (a.exponent == b.exponent && a.significand == b.significand) {
        return Zero(false);
    }
    // Jamming the shifted-out bits keeps the rounding exact: when the operands are two or
    // more places apart the difference loses at most one leading bit, and when they are
    // closer nothing is shifted out at all.
    const UWide aligned = internal::ShiftRightJam(
        UWide{b.significand} << 64, static_cast<std::uint32_t>(a.exponent - b.exponent));
    return RoundAndPack<kExtendedFormat>(negative, a.exponent,
                                         (UWide{a.significand} << 64) - aligned);
}

ExtendedBits Add(const ExtendedBits& aBits, const ExtendedBits& bBits, bool subtract) noexcept {
    const Unpacked a = Unpack(aBits);
    const Unpacked b = Unpack(bBits);
    const bool bNegative = b.negative != subtract;
    if (a.kind == Kind::kFinite && b.kind == Kind::kFinite) {
        return a.negative == bNegative ? AddMagnitudes(a.negative, a, b)
                                       : SubtractMagnitudes(a.negative, a, b);
    }
    if (IsNaNKind(a.kind) || IsNaNKind(b.kind)) {
        return PropagateNaN(a, aBits, b, bBits);
    }
    if (a.kind == Kind::kInfinity) {
        if (b.kind == Kind::kInfinity && bNegative != a.negative) {
            return kDefaultNaN;
        }
        return Infinity(a.negative);
    }
    if (b.kind == Kind::kInfinity) {
        return Infinity(bNegative);
    }
    if (a.kind == Kind::kZero && b.kind == Kind::kZero) {
        return Zero(a.negative && bNegative);
    }
    // Through the rounding anyway, so that a pseudo-denormal comes out in its proper form.
    const Unpacked& nonZero = a.kind == Kind::kZero ? b : a;
    const bool negative = a.kind == Kind::kZero ? bNegative : a.negative;
    return RoundAndPack<kExtendedFormat>(negative, nonZero.exponent,
                                         UWide{nonZero.significand} << 64);
}

ExtendedBits Multiply(const ExtendedBits& aBits, const ExtendedBits& bBits) noexcept {
    const Unpacked a = Unpack(aBits);
    const Unpacked b = Unpack(bBits);
    const bool negative = a.negative != b.negative;
    if (a.kind == Kind::kFinite && b.kind == Kind::kFinite) {
        // Two significands in [2^63, 2^64) give a product in [2^126, 2^128).
        return RoundAndPack<kExtendedFormat>(negative, a.exponent + b.exponent - kBias + 1,
                                             UWide{a.significand} * b.significand);
    }
    if (IsNaNKind(a.kind) || IsNaNKind(b.kind)) {
        return PropagateNaN(a, aBits, b, bBits);
    }
    if (a.kind == Kind::kInfinity || b.kind == Kind::kInfinity) {
        if (a.kind == Kind::kZero || b.kind == Kind::kZero) {
            return kDefaultNaN;
        }
        return Infinity(negative);
    }
    return Zero(negative);
}

ExtendedBits Divide(const ExtendedBits& aBits, const ExtendedBits& bBits) noexcept {
    const Unpacked a = Unpack(aBits);
    const Unpacked b = Unpack(bBits);
    const bool negative = a.negative != b.negative;
    if (a.kind == Kind::kFinite && b.kind == Kind::kFinite) {
        // The quotient of the significands lies in (1/2, 2); it needs 65 bits and whether
        // anything remains.
        std::uint64_t remainder = 0;
        if (a.significand >= b.significand) {
            const std::uint64_t quotient = internal::DivideByNormalized(
                UWide{a.significand - b.significand} << 64, b.significand, remainder);
            const UWide exact = (UWide{kIntegerBit | (quotient >> 1)} << 64) |
                                ((quotient << 63) | (remainder != 0 ? 1 : 0));
            return RoundAndPack<kExtendedFormat>(negative, a.exponent - b.exponent + kBias, exact);
        }
        const std::uint64_t quotient =
            internal::DivideByNormalized(UWide{a.significand} << 64, b.significand, remainder);
        // One more quotient bit from twice the remainder, which may need 65 bits.
        const bool doubledCarries = (remainder & kIntegerBit) != 0;
        const std::uint64_t doubled = remainder << 1;
        const bool nextBit = doubledCarries || doubled >= b.significand;
        const std::uint64_t rest = nextBit ? doubled - b.significand : doubled;
        const UWide exact =
            (UWide{quotient} << 64) | ((nextBit ? kIntegerBit : 0) | (rest != 0 ? 1 : 0));
        return RoundAndPack<kExtendedFormat>(negative, a.exponent - b.exponent + kBias - 1, exact);
    }
    if (IsNaNKind(a.kind) || IsNaNKind(b.kind)) {
        return PropagateNaN(a, aBits, b, bBits);
    }
    if (a.kind == Kind::kInfinity) {
        return b.kind == Kind::kInfinity ? kDefaultNaN : Infinity(negative);
    }
    if (b.kind == Kind::kInfinity) {
        return Zero(negative);
    }
    if (b.kind == Kind::kZero) {
        return a.kind == Kind::kZero ? kDefaultNaN : Infinity(negative);
    }
    return Zero(negative);
}

// -1, 0 or 1 for ordered operands; nothing is said for NaNs, which callers test first.
int CompareOrdered(const Unpacked& a, const Unpacked& b) noexcept {
    if (a.kind == Kind::kZero && b.kind == Kind::kZero) {
        return 0;
    }
    if (a.negative != b.negative) {
        return a.negative ? -1 : 1;
    }
    // Magnitudes as (exponent, significand) pairs: zero lowest, infinity highest.
    const auto key = [](const Unpacked& x) {
        switch (x.kind) {
            case Kind::kZero:
                return std::pair<std::int32_t, std::uint64_t>{INT32_MIN, 0};
            case Kind::kInfinity:
                return std::pair<std::int32_t, std::uint64_t>{INT32_MAX, 0};
            default:
                return std::pair<std::int32_t, std::uint64_t>{x.exponent, x.significand};
        }
    };
    const auto aKey = key(a);
    const auto bKey = key(b);
    const int magnitude = aKey < bKey ? -1 : (bKey < aKey ? 1 : 0);
    return a.negative ? -magnitude : magnitude;
}

}  // namespace

SoftExtended::SoftExtended(double value) noexcept {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto exponent = static_cast<std::int32_t>((bits >> kDoubleFractionBits) & 0x7FF);
    const std::uint64_t fraction = bits & kDoubleFractionMask;
    if (exponent == 0x7FF) {
        // Loading a signalling NaN quietens it, as fld does.
        bits_ = fraction == 0 ? Infinity(negative)
                              : ExtendedBits{negative, kMaxExponent,
                                             kIntegerBit | kQuietBit | (fraction << 11)};
        return;
    }
    const std::uint64_t significand =
        (exponent != 0 ? (std::uint64_t{1} << kDoubleFractionBits) | fraction : fraction) << 11;
    const std::int32_t unbiased = (exponent != 0 ? exponent : 1) - kDoubleBias;
    // Exact: the rounding only normalises a subnormal double.
    bits_ = RoundAndPack<kExtendedFormat>(negative, unbiased + kBias, UWide{significand} << 64);
}

SoftExtended SoftExtended::FromUint64(std::uint64_t value) noexcept {
    return SoftExtended(RoundAndPack<kExtendedFormat>(false, kBias + 63, UWide{value} << 64));
}

SoftExtended SoftExtended::FromBits(const ExtendedBits& bits) noexcept {
    // Only 15 exponent bits exist, as in the 10 bytes of a long double.
    return SoftExtended(ExtendedBits{
        bits.negative, static_cast<std::uint16_t>(bits.exponent & 0x7FFF), bits.significand});
}

bool SoftExtended::IsZero() const noexcept {
    return bits_.exponent == 0 && bits_.significand == 0;
}

bool SoftExtended::IsInf() const noexcept {
    return bits_.exponent == kMaxExponent && bits_.significand == kIntegerBit;
}

bool SoftExtended::IsNaN() const noexcept {
    return IsNaNKind(Unpack(bits_).kind);
}

double SoftExtended::ToDouble() const noexcept {
    const Unpacked x = Unpack(bits_);
    const std::uint64_t sign = x.negative ? std::uint64_t{1} << 63 : 0;
    switch (x.kind) {
        case Kind::kUnsupported:
            return std::bit_cast<double>(kDoubleDefaultNaN);
        case Kind::kNaN:
            // The top of the payload survives, quietened, as with fstp to a double.
            return std::bit_cast<double>(
                sign | (std::uint64_t{0x7FF} << kDoubleFractionBits) |
                (((x.significand | kQuietBit) >> 11) & kDoubleFractionMask));
        case Kind::kInfinity:
            return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << kDoubleFractionBits));
        case Kind::kZero:
            return std::bit_cast<double>(sign);
        case Kind::kFinite:
            break;
    }
    const ExtendedBits rounded = RoundAndPack<kDoubleFormat>(
        x.negative, x.exponent - kBias + kDoubleBias, UWide{x.significand} << 64);
    return std::bit_cast<double>(
        sign | (static_cast<std::uint64_t>(rounded.exponent) << kDoubleFractionBits) |
        ((rounded.significand >> 11) & kDoubleFractionMask));
}

SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) noexcept {
    return SoftExtended(Add(a.bits_, b.bits_, false));
}

SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) noexcept {
    return SoftExtended(Add(a.bits_, b.bits_, true));
}

SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) noexcept {
    return SoftExtended(Multiply(a.bits_, b.bits_));
}

SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) noexcept {
    return SoftExtended(Divide(a.bits_, b.bits_));
}

SoftExtended operator-(const SoftExtended& a) noexcept {
    // fchs: only the sign changes, NaNs included.
    ExtendedBits bits = a.bits_;
    bits.negative = !bits.negative;
    return SoftExtended(bits);
}

bool operator==(const SoftExtended& a, const SoftExtended& b) noexcept {
    const Unpacked x = Unpack(a.bits_);
    const Unpacked y = Unpack(b.bits_);
    return !IsNaNKind(x.kind) && !IsNaNKind(y.kind) && CompareOrdered(x, y) == 0;
}

bool operator<(const SoftExtended& a, const SoftExtended& b) noexcept {
    const Unpacked x = Unpack(a.bits_);
    const Unpacked y = Unpack(b.bits_);
    return !IsNaNKind(x.kind) && !IsNaNKind(y.kind) && CompareOrdered(x, y) < 0;
}

bool operator<=(const SoftExtended& a, const SoftExtended& b) noexcept {
    const Unpacked x = Unpack(a.bits_);
    const Unpacked y = Unpack(b.bits_);
    return !IsNaNKind(x.kind) && !IsNaNKind(y.kind) && CompareOrdered(x, y) <= 0;
}

}  // namespace tuvek
