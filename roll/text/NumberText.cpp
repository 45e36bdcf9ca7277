/*
 * Turns field texts into doubles and numbers back into texts. Reading goes from ScanNumber's parts
 * to one integer in extended precision, through a scaling by a power of ten, to a single final
 * rounding to double. Writing takes the bits of an extended value, lets ToDecimalForm do the
 * decimal rounding, and then only places digits, zeros, sign and separator. A step button's text
 * takes both paths in turn. The functions share no state, and the extended type is a template
 * parameter only where arithmetic is done.
 */
#include "text/NumberText.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "extended/SoftExtended.h"
#include "text/DecimalForm.h"
#include "text/NumberSyntax.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

// 10^exponent in extended precision. Up to 10^27 the power is exact (5^27 fits in 64
// bits); above it is built from squares, each rounded, so it may be off by a unit in the
// last place, which the double rounding that follows absorbs but in rare cases.
template <class X>
X PowerOfTen(int exponent) {
    constexpr int kExactLimit = 27;
    if (exponent <= kExactLimit) {
        // The exponent must not be negative, since it is also a shift count. 10^n is built as 5^n
        // × 2^n: both factors are exact, and so is the product, as the power of two only moves the
        // binary exponent.
        std::uint64_t five = 1;
        for (int i = 0; i < exponent; ++i) {
            five *= 5;
        }
        return X::FromUint64(five) * X(static_cast<double>(std::uint64_t{1} << exponent));
    }
    X result = X::FromUint64(1);
    X square = X::FromUint64(10);
    // Takes the exponent's bits from the lowest up: 28 is 11100 in binary, so the result is 10^4 ×
    // 10^8 × 10^16. The squaring after the top bit is never used, so it does no harm if it
    // overflows, as 10^8192 does for exponents from 4096 up.
    for (int rest = exponent; rest != 0; rest >>= 1) {
        if ((rest & 1) != 0) {
            result = result * square;
        }
        square = square * square;
    }
    return result;
}

// M × 10^n. A very negative n divides in steps, so that a huge M with many fraction
// digits does not meet an infinite power of ten.
template <class X>
X Scale(X mantissa, long long exponent) {
    constexpr int kStep = 4096;  // 10^4096 is still finite in extended precision
    if (exponent >= 0) {         // at most 4999, the largest exponent that is read
        return mantissa * PowerOfTen<X>(static_cast<int>(exponent));
    }
    X value = mantissa;
    // An M near 10^4900 with n = -5000 is divided by 10^4096 and then by 10^904, giving about
    // 10^-100; a single division by 10^5000, infinite here, would give 0. Once the value is zero
    // the loop can stop early, because zero divided by even an infinite power stays zero.
    for (; exponent < -kStep && !value.IsZero(); exponent += kStep) {
        value = value / PowerOfTen<X>(kStep);
    }
    return value / PowerOfTen<X>(static_cast<int>(-exponent));
}

// The form's value is 0.DIGITS × 10^exponent, so digits "12" with exponent 1 are 1.2. Hence the
// exponent written after "E" is one less, and the lower limit of -3 keeps 0.0001 plain while
// 0.00001 becomes "1E-5".
std::string Layout(const DecimalForm& form, char separator, int maxPlainExponent) {
    if (form.IsZero()) {
        return "0";
    }
    const int count = static_cast<int>(form.digits.size());
    std::string text = form.negative ? "-" : "";
    if (form.exponent > maxPlainExponent || form.exponent < -3) {
        text += form.digits[0];
        if (count > 1) {
            text += separator;
            text.append(form.digits, 1);
        }
        text += 'E';
        text += std::to_string(form.exponent - 1);
    } else if (form.exponent <= 0) {
        text += '0';
        text += separator;
        text.append(static_cast<std::size_t>(-form.exponent), '0');
        text += form.digits;
    } else {
        const auto whole = static_cast<std::size_t>(form.exponent);
        // With digits "12", exponent 4 gives "1200" by padding, exponent 2 gives "12" with no
        // separator, and exponent 1 gives "1,2".
        text.append(form.digits, 0, std::min(whole, form.digits.size()));
        if (form.digits.size() < whole) {
            text.append(whole - form.digits.size(), '0');
        } else if (form.digits.size() > whole) {
            text += separator;
            text.append(form.digits, whole);
        }
    }
    return text;
}

std::string SpecialText(const ExtendedBits& value) {
    // The shift drops the significand's top bit, the explicit integer bit that an infinity has
    // set; a bit left below it means NaN, whose sign is not written.
    if (value.significand << 1 != 0) {
        return "NAN";
    }
    return value.negative ? "-INF" : "INF";
}

ExtendedBits BitsOfDouble(double value) {
    return SoftExtended(value).Bits();
}

}  // namespace

template <class X>
double BasicParseNumber(std::string_view text, char separator) {
    const std::optional<NumberParts> parts = ScanNumber(text, separator);
    if (!parts) {
        throw EConvertError::ForText(std::string(text));
    }
    const X ten = X::FromUint64(10);
    X mantissa;
    // Both runs feed one integer, so "12,5" becomes 125 with the exponent -1. It is exact while it
    // fits in 64 bits; beyond that each step rounds.
    for (const std::string_view digits : {parts->integerDigits, parts->fractionDigits}) {
        for (const char digit : digits) {
            mantissa = mantissa * ten + X::FromUint64(static_cast<std::uint64_t>(digit - '0'));
        }
    }
    const long long exponent =
        parts->exponent - static_cast<long long>(parts->fractionDigits.size());
    // Zero skips the scaling: for "0E4999" the power of ten is infinite, and zero times infinity
    // would be a NaN, rejected below instead of read as 0.
    X value = mantissa.IsZero() ? mantissa : Scale(mantissa, exponent);
    if (value.IsInf() || value.IsNaN()) {
        throw EConvertError::ForText(std::string(text));
    }
    // Negating last also gives a zero its sign, so "-0" reads as -0.0.
    if (parts->negative) {
        value = -value;
    }
    return StoreDouble(value);
}

std::string FormatPattern(std::string_view pattern, const ExtendedBits& value, char separator) {
    if (pattern.size() > 224) {
        throw EConvertError("Format string too long");
    }
    if (value.exponent == ExtendedBits::kMaxExponent) {
        return SpecialText(value);
    }
    const std::size_t point = pattern.find('.');
    // Only the pattern's length and its first "." count; the other characters are not looked at.
    // "0.000" gives one integer place and three decimals.
    const int integerPlaces =
        static_cast<int>(point == std::string_view::npos ? pattern.size() : point);
    const int decimals =
        point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);

    const DecimalForm form = ToDecimalForm(value, 18, decimals);
    // Tested on the rounded form, so a value just below 10^18 that rounds up to it is also written
    // the general way, with 15 digits.
    if (!form.IsZero() && form.exponent > 18) {
        return FormatGeneral(value, separator);
    }

    // Written in place: the sign, zeros up to the pattern's integer places, the whole
    // digits, then the separator and the decimals, padded with zeros.
    const int wholeDigits = std::max(form.exponent, 0);
    const auto size = form.digits.size();
    std::string text;
    text.reserve(static_cast<std::size_t>(std::max(wholeDigits, integerPlaces) + decimals + 2));
    if (form.negative) {
        text += '-';
    }
    // The pattern sets a minimum of whole digits: 4.5 after "000.0" is "004,5", and 0.5 after
    // ".00" is ",50".
    if (wholeDigits < integerPlaces) {
        text.append(static_cast<std::size_t>(integerPlaces - wholeDigits), '0');
    }
    const auto whole = static_cast<std::size_t>(wholeDigits);
    text.append(form.digits, 0, std::min(whole, size));
    if (size < whole) {
        text.append(whole - size, '0');
    }
    if (decimals > 0) {
        text += separator;
        const std::size_t fractionStart = text.size();
        // A negative exponent counts the zeros between the separator and the first digit: 0.005
        // has the digit "5" and exponent -2, so "00" goes before it.
        if (form.exponent < 0) {
            text.append(static_cast<std::size_t>(-form.exponent), '0');
        }
        if (size > whole) {
            text.append(form.digits, whole);
        }
        // Brings the decimals to exactly the pattern's count: 4.5 after "0.000" has "5" here and
        // becomes "500".
        text.resize(fractionStart + static_cast<std::size_t>(decimals), '0');
    }
    return text;
}

std::string FormatGeneral(const ExtendedBits& value, char separator) {
    if (value.exponent == ExtendedBits::kMaxExponent) {
        return SpecialText(value);
    }
    return Layout(ToDecimalForm(value, 15, kNoDecimalsCut), separator, 15);
}

std::string FormatGeneral(double value, char separator) {
    return FormatGeneral(BitsOfDouble(value), separator);
}

template <class X>
std::string BasicStepNumberText(std::string_view text, double step, char separator) {
    double value = 0;
    try {
        value = BasicParseNumber<X>(text, separator);
    } catch (const EConvertError&) {
        // A text that is no number steps from zero.
    }
    // The sum is formed in extended precision and rounded to a double before it is cut to 15
    // digits, which hides binary residues such as that of 0.12 + 0.1.
    return FormatGeneral(StoreDouble(X(value) + X(step)), separator);
}

// The template bodies are visible only here, so a further extended type needs its own
// instantiations in this list to link.
template double BasicParseNumber<SoftExtended>(std::string_view, char);
template std::string BasicStepNumberText<SoftExtended>(std::string_view, double, char);
#if TUVEK_NATIVE_EXTENDED
template double BasicParseNumber<NativeExtended>(std::string_view, char);
template std::string BasicStepNumberText<NativeExtended>(std::string_view, double, char);
#endif

}  // namespace tuvek
