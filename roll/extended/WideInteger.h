#pragma once

// 128-bit integers, unsigned (UWide) and signed (SWide): for the loop engine, which counts
// in the units of a few fixed grids (a diameter of 53 bits times the 53 bits of 3.14159 is
// 106 bits, and the length sum's units in those terms take up to 110: docs/loop-engine.md,
// claim 20), for the exact intermediate results of SoftExtended and for the exact digits of
// DecimalForm.
//
// Where the compiler has a 128-bit integer of its own (GCC and Clang, on every target that
// the project builds for) UWide and SWide are that type, so that the code is the built-in
// type's. Elsewhere (MSVC), and with the build option TUVEK_PORTABLE_WIDE_INTEGER, they are
// WideInteger, two 64-bit words that behave as the built-in integers do, every operation
// inline: arithmetic modulo 2^128 (two's complement for SWide), shifts by 0 to 127 places
// (arithmetic for SWide), division that truncates, comparisons, implicit conversion from the
// built-in integers and explicit conversion to them, and to and from double. Whatever works
// on one works on the other with the same result (the tests hold WideInteger against the
// compiler's type); what the built-in type allows beyond that (an implicit conversion to
// double, say) does not compile with WideInteger.
//
//   UWide{1} << 100                        2^100
//   (UWide{1} << 64) / 3                   6148914691236517205
//   SWide{-7} >> 1                         -4
//   static_cast<std::uint64_t>(SWide{-1})  2^64 - 1
//   static_cast<double>(UWide{3} << 64)    5.5340232221128655e19
//   BitLength(UWide{1} << 100)             101

#include <bit>
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <type_traits>

namespace tuvek::internal {

// Two's complement in a high and a low word, and its operations.
namespace words {

struct Words {
    std::uint64_t high;
    std::uint64_t low;
};

constexpr Words Add(Words a, Words b) noexcept {
    const std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1 : 0), low};
}

constexpr Words Subtract(Words a, Words b) noexcept {
    return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

// The full product of two words, from their 32-bit halves.
constexpr Words MultiplyWords(std::uint64_t a, std::uint64_t b) noexcept {
    constexpr std::uint64_t kLow32 = 0xFFFF'FFFF;
    const std::uint64_t a0 = a & kLow32;
    const std::uint64_t a1 = a >> 32;
    const std::uint64_t b0 = b & kLow32;
    const std::uint64_t b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0;
    const std::uint64_t p01 = a0 * b1;
    const std::uint64_t p10 = a1 * b0;
    const std::uint64_t p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & kLow32) + (p10 & kLow32);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kLow32)};
}

// Modulo 2^128: the high words' products reach only the high word.
constexpr Words Multiply(Words a, Words b) noexcept {
    Words product = MultiplyWords(a.low, b.low);
    product.high += a.high * b.low + a.low * b.high;
    return product;
}

// count in [0, 127].
constexpr Words ShiftLeft(Words a, int count) noexcept {
    if (count == 0) {
        return a;
    }
    if (count < 64) {
        return {(a.high << count) | (a.low >> (64 - count)), a.low << count};
    }
    return {a.low << (count - 64), 0};
}

// count in [0, 127]; `arithmetic` fills with the sign bit, else with zeros.
constexpr Words ShiftRight(Words a, int count, bool arithmetic) noexcept {
    const std::uint64_t fill = arithmetic && (a.high >> 63) != 0 ? ~std::uint64_t{0} : 0;
    if (count == 0) {
        return a;
    }
    if (count < 64) {
        return {(a.high >> count) | (fill << (64 - count)),
                (a.high << (64 - count)) | (a.low >> count)};
    }
    if (count == 64) {
        return {fill, a.high};
    }
    return {fill, (a.high >> (count - 64)) | (fill << (128 - count))};
}

constexpr bool Less(Words a, Words b, bool isSigned) noexcept {
    if (a.high != b.high) {
        return isSigned ? static_cast<std::int64_t>(a.high) < static_cast<std::int64_t>(b.high)
                        : a.high < b.high;
    }
    return a.low < b.low;
}

// floor(numerator / divisor) and the remainder, for a divisor with its top bit set and
// numerator.high < divisor (so the quotient fits in 64 bits). Knuth's algorithm D on
// 32-bit digits, as in Hacker's Delight (divlu).
constexpr std::uint64_t DivideNormalized(Words numerator, std::uint64_t divisor,
                                         std::uint64_t& remainder) noexcept {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    constexpr std::uint64_t kLow32 = kBase - 1;
    const std::uint64_t divisorHigh = divisor >> 32;
    const std::uint64_t divisorLow = divisor & kLow32;
    const std::uint64_t numeratorLow1 = numerator.low >> 32;
    const std::uint64_t numeratorLow0 = numerator.low & kLow32;

    // The digit (high x 2^32 + digit) / divisor, for high below the divisor, so below 2^32:
    // the estimate from the leading digits is at most two too large.
    const auto quotientDigit = [&](std::uint64_t high, std::uint64_t digit) {
        std::uint64_t quotient = high / divisorHigh;
        std::uint64_t estimateRemainder = high - quotient * divisorHigh;
        while (quotient >= kBase || quotient * divisorLow > ((estimateRemainder << 32) | digit)) {
            --quotient;
            estimateRemainder += divisorHigh;
            if (estimateRemainder >= kBase) {
                break;
            }
        }
        return quotient;
    };
    const std::uint64_t quotient1 = quotientDigit(numerator.high, numeratorLow1);
    // Exact modulo 2^64 and known to be below the divisor.
    const std::uint64_t partial = (numerator.high << 32) + numeratorLow1 - quotient1 * divisor;
    const std::uint64_t quotient0 = quotientDigit(partial, numeratorLow0);
    remainder = (partial << 32) + numeratorLow0 - quotient0 * divisor;
    return (quotient1 << 32) | quotient0;
}

// The same for any divisor above numerator.high: normalised first.
constexpr std::uint64_t DivideShort(Words numerator, std::uint64_t divisor,
                                    std::uint64_t& remainder) noexcept {
    const int shift = std::countl_zero(divisor);
    const std::uint64_t quotient =
        DivideNormalized(ShiftLeft(numerator, shift), divisor << shift, remainder);
    remainder >>= shift;
    return quotient;
}

// Unsigned division, the divisor not zero (Hacker's Delight, 9-5).
constexpr void Divide(Words numerator, Words divisor, Words& quotient, Words& remainder) noexcept {
    if (divisor.high == 0) {
        const std::uint64_t d = divisor.low;
        std::uint64_t rest = 0;
        if (numerator.high == 0) {
            quotient = {0, numerator.low / d};
            remainder = {0, numerator.low % d};
            return;
        }
        // The high word first, then what is left of it with the low word.
        const std::uint64_t high = numerator.high / d;
        const std::uint64_t low = DivideShort({numerator.high - high * d, numerator.low}, d, rest);
        quotient = {high, low};
        remainder = {0, rest};
        return;
    }
    // The quotient fits in a word. Its estimate from the divisor's leading 64 bits and half
    // the numerator (so that the short division cannot overflow), once lowered, is the
    // quotient or one less.
    const int shift = std::countl_zero(divisor.high);
    const std::uint64_t leading = ShiftLeft(divisor, shift).high;
    std::uint64_t ignored = 0;
    const std::uint64_t estimate =
        DivideNormalized(ShiftRight(numerator, 1, false), leading, ignored);
    std::uint64_t q = estimate >> (63 - shift);
    if (q != 0) {
        --q;
    }
    remainder = Subtract(numerator, Multiply({0, q}, divisor));
    if (!Less(remainder, divisor, false)) {
        ++q;
        remainder = Subtract(remainder, divisor);
    }
    quotient = {0, q};
}

constexpr Words Negate(Words a) noexcept {
    return Subtract({0, 0}, a);
}

constexpr bool IsNegative(Words a, bool isSigned) noexcept {
    return isSigned && (a.high >> 63) != 0;
}

// Truncating division, signed or not, as the built-in one: of the magnitudes, the signs then
// put back, the remainder with the numerator's.
constexpr void DivideTruncating(Words numerator, Words divisor, bool isSigned, Words& quotient,
                                Words& remainder) noexcept {
    const bool numeratorNegative = IsNegative(numerator, isSigned);
    const bool divisorNegative = IsNegative(divisor, isSigned);
    Divide(numeratorNegative ? Negate(numerator) : numerator,
           divisorNegative ? Negate(divisor) : divisor, quotient, remainder);
    if (numeratorNegative != divisorNegative) {
        quotient = Negate(quotient);
    }
    if (numeratorNegative) {
        remainder = Negate(remainder);
    }
}

// Shifts right by any count and ORs every bit shifted out into bit 0 (see ShiftRightJam
// below).
constexpr Words ShiftRightJam(Words a, std::uint32_t count) noexcept {
    if (count == 0) {
        return a;
    }
    if (count < 64) {
        const std::uint64_t lost = a.low << (64 - count);
        return {a.high >> count, (a.high << (64 - count)) | (a.low >> count) | (lost != 0 ? 1 : 0)};
    }
    if (count == 64) {
        return {0, a.high | (a.low != 0 ? 1 : 0)};
    }
    if (count < 128) {
        const std::uint64_t lost = a.low | (a.high << (128 - count));
        return {0, (a.high >> (count - 64)) | (lost != 0 ? 1 : 0)};
    }
    return {0, (a.high | a.low) != 0 ? 1u : 0u};
}

// The double nearest the value, ties to even.
constexpr double ToDouble(Words magnitude) noexcept {
    if (magnitude.high == 0) {
        return static_cast<double>(magnitude.low);
    }
    // The leading 64 bits, with any bit below them ORed into the last: rounded to 53 bits
    // they round as the whole value does, and the scaling by a power of two is exact.
    const int shift = 64 - std::countl_zero(magnitude.high);
    const Words leading = ShiftRightJam(magnitude, static_cast<std::uint32_t>(shift));
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 + shift) << 52);
    return static_cast<double>(leading.low) * scale;
}

// A nonnegative double below 2^128, truncated.
constexpr Words FromDouble(double value) noexcept {
    if (value < 0x1p64) {
        return {0, static_cast<std::uint64_t>(value)};
    }
    // significand x 2^exponent, with exponent from 12 up: an integer.
    constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int exponent = static_cast<int>(bits >> 52) - 1075;
    return ShiftLeft({0, (bits & (kHiddenBit - 1)) | kHiddenBit}, exponent);
}

}  // namespace words

// The two-word integer: UWide and SWide where the compiler has no 128-bit integer.
template <bool kSigned>
class WideInteger {
public:
    // Uninitialised, as a built-in integer is (an array of them is not zeroed first);
    // WideInteger{} is zero.
    WideInteger() = default;

    // A built-in integer, sign-extended where it is signed, as the built-in conversion.
    template <class T>
    requires std::is_integral_v<T>
    constexpr WideInteger(T value) noexcept  // implicit, as between built-in integers
        : value_{std::is_signed_v<T> && value < T{0} ? ~std::uint64_t{0} : 0,
                 static_cast<std::uint64_t>(value)} {}

    // The same bits in the other signedness.
    explicit constexpr WideInteger(WideInteger<!kSigned> other) noexcept : value_(other.value_) {}

    // A finite double in the type's range, truncated towards zero.
    explicit constexpr WideInteger(double value) noexcept
        : value_(value < 0 ? words::Negate(words::FromDouble(-value)) : words::FromDouble(value)) {}

    // The low bits, as a built-in conversion takes them; bool: whether the value is not zero.
    template <class T>
    requires std::is_integral_v<T>
    explicit constexpr operator T() const noexcept {
        if constexpr (std::is_same_v<T, bool>) {
            return (value_.high | value_.low) != 0;
        } else {
            return static_cast<T>(value_.low);
        }
    }

    // The nearest double, ties to even.
    explicit constexpr operator double() const noexcept {
        return words::IsNegative(value_, kSigned) ? -words::ToDouble(words::Negate(value_))
                                                  : words::ToDouble(value_);
    }

    friend constexpr WideInteger operator+(WideInteger a, WideInteger b) noexcept {
        return Of(words::Add(a.value_, b.value_));
    }
    friend constexpr WideInteger operator-(WideInteger a, WideInteger b) noexcept {
        return Of(words::Subtract(a.value_, b.value_));
    }
    friend constexpr WideInteger operator*(WideInteger a, WideInteger b) noexcept {
        return Of(words::Multiply(a.value_, b.value_));
    }
    // Truncating, as the built-in division: the remainder has the numerator's sign. The
    // divisor not zero.
    friend constexpr WideInteger operator/(WideInteger a, WideInteger b) noexcept {
        words::Words quotient{};
        words::Words remainder{};
        words::DivideTruncating(a.value_, b.value_, kSigned, quotient, remainder);
        return Of(quotient);
    }
    friend constexpr WideInteger operator%(WideInteger a, WideInteger b) noexcept {
        words::Words quotient{};
        words::Words remainder{};
        words::DivideTruncating(a.value_, b.value_, kSigned, quotient, remainder);
        return Of(remainder);
    }
    friend constexpr WideInteger operator-(WideInteger a) noexcept {
        return Of(words::Negate(a.value_));
    }

    friend constexpr WideInteger operator&(WideInteger a, WideInteger b) noexcept {
        return Of({a.value_.high & b.value_.high, a.value_.low & b.value_.low});
    }
    friend constexpr WideInteger operator|(WideInteger a, WideInteger b) noexcept {
        return Of({a.value_.high | b.value_.high, a.value_.low | b.value_.low});
    }
    friend constexpr WideInteger operator^(WideInteger a, WideInteger b) noexcept {
        return Of({a.value_.high ^ b.value_.high, a.value_.low ^ b.value_.low});
    }
    friend constexpr WideInteger operator~(WideInteger a) noexcept {
        return Of({~a.value_.high, ~a.value_.low});
    }

    // count in [0, 127].
    friend constexpr WideInteger operator<<(WideInteger a, int count) noexcept {
        return Of(words::ShiftLeft(a.value_, count));
    }
    friend constexpr WideInteger operator>>(WideInteger a, int count) noexcept {
        return Of(words::ShiftRight(a.value_, count, kSigned));
    }

    friend constexpr bool operator==(WideInteger a, WideInteger b) noexcept {
        return a.value_.high == b.value_.high && a.value_.low == b.value_.low;
    }
    friend constexpr bool operator<(WideInteger a, WideInteger b) noexcept {
        return words::Less(a.value_, b.value_, kSigned);
    }
    friend constexpr bool operator>(WideInteger a, WideInteger b) noexcept { return b < a; }
    friend constexpr bool operator<=(WideInteger a, WideInteger b) noexcept { return !(b < a); }
    friend constexpr bool operator>=(WideInteger a, WideInteger b) noexcept { return !(a < b); }
    friend constexpr std::strong_ordering operator<=>(WideInteger a, WideInteger b) noexcept {
        return a < b ? std::strong_ordering::less
                     : (b < a ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

    constexpr WideInteger& operator+=(WideInteger other) noexcept { return *this = *this + other; }
    constexpr WideInteger& operator-=(WideInteger other) noexcept { return *this = *this - other; }
    constexpr WideInteger& operator/=(WideInteger other) noexcept { return *this = *this / other; }
    constexpr WideInteger& operator%=(WideInteger other) noexcept { return *this = *this % other; }
    constexpr WideInteger& operator<<=(int count) noexcept { return *this = *this << count; }
    constexpr WideInteger& operator++() noexcept { return *this += 1; }
    constexpr WideInteger& operator--() noexcept { return *this -= 1; }

    // GoogleTest's hook for printing a value, so that a failed comparison shows the number.
    friend void PrintTo(const WideInteger& value, std::ostream* out) { WriteDecimal(value, *out); }

private:
    template <bool>
    friend class WideInteger;

    struct Bits {};
    constexpr WideInteger(Bits, words::Words value) noexcept : value_(value) {}
    static constexpr WideInteger Of(words::Words value) noexcept {
        return WideInteger(Bits{}, value);
    }

    // The decimal digits, with a sign where negative (a template, so that the stream is
    // complete only where a value is printed).
    template <class Stream>
    static void WriteDecimal(WideInteger value, Stream& out) {
        char digits[41] = {};
        int first = 40;
        const bool negative = words::IsNegative(value.value_, kSigned);
        WideInteger<false> rest(negative ? -value : value);
        do {
            digits[--first] = static_cast<char>('0' + static_cast<int>(rest % 10));
            rest /= 10;
        } while (rest != 0);
        if (negative) {
            digits[--first] = '-';
        }
        out << (digits + first);
    }

    words::Words value_;
};

#if defined(__SIZEOF_INT128__) && !TUVEK_PORTABLE_WIDE_INTEGER
__extension__ using UWide = unsigned __int128;
__extension__ using SWide = __int128;
#else
using UWide = WideInteger<false>;
using SWide = WideInteger<true>;
#endif

// Number of bits up to the highest set bit; 0 for zero.
//   BitLength(1) 1, BitLength(255) 8, BitLength(UWide{1} << 100) 101
constexpr int BitLength(UWide value) noexcept {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 128 - std::countl_zero(high)
                     : 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// 2^place, place in [0, 127].
constexpr UWide Bit(int place) noexcept {
    return UWide{1} << place;
}

// Shifts right by any count and ORs every bit shifted out into bit 0, so that a later
// rounding still sees whether the value lay exactly on a bit boundary. In 64-bit words,
// whichever type UWide is: some targets (WebAssembly) make a 128-bit shift by a count that
// is not constant a call into the compiler's library.
//   ShiftRightJam(0b1011, 2) 0b11, ShiftRightJam(0b1000, 2) 0b10, ShiftRightJam(5, 200) 1
constexpr UWide ShiftRightJam(UWide value, std::uint32_t count) noexcept {
    const words::Words jammed = words::ShiftRightJam(
        {static_cast<std::uint64_t>(value >> 64), static_cast<std::uint64_t>(value)}, count);
    return (UWide{jammed.high} << 64) | jammed.low;
}

// floor(numerator / divisor) and the remainder, for a divisor with its top bit set and a
// numerator below divisor x 2^64, so that the quotient fits in 64 bits: SoftExtended's
// division of significands. In 64-bit words whichever type UWide is, where the compiler's
// own 128-bit division would be a call into its library.
//   DivideByNormalized(UWide{1} << 64, 2^63 + 1, r)   1, r = 2^63 - 1
constexpr std::uint64_t DivideByNormalized(UWide numerator, std::uint64_t divisor,
                                           std::uint64_t& remainder) noexcept {
    return words::DivideNormalized(
        {static_cast<std::uint64_t>(numerator >> 64), static_cast<std::uint64_t>(numerator)},
        divisor, remainder);
}

// Floor division of a nonnegative value, with the remainder. Most quotients in the loop's
// arithmetic are small, and the others are found from a floating-point estimate, which is
// far faster than a full 128-bit division:
//   Divide(100, 7) {14, 2}
struct Quotient {
    UWide quotient;
    UWide remainder;
};

inline Quotient Divide(UWide numerator, UWide divisor) noexcept {
    if (numerator < divisor) {
        return {0, numerator};
    }
    if ((numerator >> 64) == 0) {
        const auto n = static_cast<std::uint64_t>(numerator);
        const auto d = static_cast<std::uint64_t>(divisor);
        return {n / d, n % d};
    }
    // Most quotients of Euclid's algorithm are 1, 2 or 3.
    UWide rest = numerator - divisor;
    for (std::uint64_t quotient = 1; quotient < 4; ++quotient) {
        if (rest < divisor) {
            return {quotient, rest};
        }
        rest -= divisor;
    }
    // The estimate is off by far less than one part in 2^50; below 2^40 that is less than
    // one, and one step of correction makes it exact.
    const auto wide = [](UWide value) {
        return static_cast<double>(static_cast<std::uint64_t>(value >> 64)) * 0x1p64 +
               static_cast<double>(static_cast<std::uint64_t>(value));
    };
    const double estimate = wide(numerator) / wide(divisor);
    if (estimate < 0x1p40) {
        UWide quotient = static_cast<std::uint64_t>(estimate);
        UWide product = quotient * divisor;
        while (product > numerator) {
            --quotient;
            product -= divisor;
        }
        while (numerator - product >= divisor) {
            ++quotient;
            product += divisor;
        }
        return {quotient, numerator - product};
    }
    return {numerator / divisor, numerator % divisor};
}

}  // namespace tuvek::internal
