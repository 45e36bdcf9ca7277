/*
 * Converts typed number texts to their unit's base unit by decimal arithmetic on the digits, and
 * writes a web length as a result text. A typed text is read into an ExactDecimal, InBaseUnit
 * scales it by the factor from Reduce, and the result is written with the caller's separator;
 * parsing and the pitch sum both build on that step. A double comes in between just where the
 * quotient is no finite decimal. X is the extended type that the parser computes with, and the
 * instantiations at the end fix which types can be linked.
 */
#include "text/UnitText.h"

#include <bit>
#include <numeric>
#include <optional>
#include <stdexcept>

#include "calculation/RollFields.h"
#include "extended/SoftExtended.h"
#include "text/ExactDecimal.h"
#include "text/NearestDouble.h"
#include "text/NumberText.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

// A unit's factor in lowest terms, any 2 and 5 of the divisor moved into a power of ten:
// factor digits × 10^exponent / divisor, the divisor prime to 10. 25.4 is 254 × 10^-1 / 1,
// 1000/60 is 5 × 10^1 / 3.
struct ReducedFactor {
    std::uint32_t digits;
    long long exponent;
    std::uint32_t divisor;
};

ReducedFactor Reduce(const UnitDescription& unit) {
    // The unit table writes its factors with ".", whatever separator the user has. The result is
    // used untested, so a new row needs a factor that ExactDecimal can read.
    const std::optional<ExactDecimal> factor = ExactDecimal::Read(unit.factor, '.');
    std::uint64_t digits = std::stoull(factor->Digits());
    long long exponent = factor->Exponent();
    std::uint64_t divisor = unit.divisor;
    const std::uint64_t common = std::gcd(digits, divisor);
    digits /= common;
    divisor /= common;
    // Dividing by 2 is multiplying by 5 and lowering the exponent by one; the next loop does the
    // same for 5 with 2. A divisor of 60 shrinks to 3 this way.
    for (; divisor % 2 == 0; divisor /= 2, --exponent) {
        digits *= 5;
    }
    for (; divisor % 5 == 0; divisor /= 5, --exponent) {
        digits *= 2;
    }
    // A factor of zero would keep this loop running for ever, so the table's factors must be
    // positive.
    for (; digits % 10 == 0; digits /= 10) {
        ++exponent;
    }
    return {static_cast<std::uint32_t>(digits), exponent, static_cast<std::uint32_t>(divisor)};
}

// The shortest of the value's roundings to 1 to 19 significant digits that ParseNumber
// reads as the value itself. Nineteen always do (docs/units.md), so the search ends there.
template <class X>
ExactDecimal ShortestReadingAs(double value) {
    const ExactDecimal exact = ExactDecimalOf(value);
    constexpr std::size_t kAlwaysEnough = 19;
    // Counting upwards makes the first match the shortest. For 1 m/min it comes at 17 digits,
    // 16.666666666666668; the 16 digits 16.66666666666667 already read as the next double.
    for (std::size_t count = 1; count < kAlwaysEnough; ++count) {
        const ExactDecimal rounded = exact.RoundedTo(count);
        try {
            const double reading = BasicParseNumber<X>(rounded.Text('.'), '.');
            // Comparing the bits tells -0 from 0, which == would take as equal.
            if (std::bit_cast<std::uint64_t>(reading) == std::bit_cast<std::uint64_t>(value)) {
                return rounded;
            }
        } catch (const EOverflow&) {
            // rounded up beyond the largest double
        }
    }
    return exact.RoundedTo(kAlwaysEnough);
}

// The typed number in the base unit, exactly where that is a decimal.
template <class X>
ExactDecimal InBaseUnit(const ExactDecimal& typed, Unit unit) {
    const ReducedFactor factor = Reduce(Describe(unit));
    const ExactDecimal product = typed.Times(factor.digits, factor.exponent);
    if (factor.divisor == 1) {
        return product;
    }
    // The divisor is prime to 10, so the quotient is a finite decimal just when the digits divide
    // evenly. 6 m/min is 30 × 10^1, and 30 / 3 leaves nothing: 100. 1 m/min is 5 × 10^1, and 5 / 3
    // leaves 2.
    if (product.Remainder(factor.divisor) == 0) {
        return product.DividedBy(factor.divisor);
    }
    const RationalReading reading = NearestDouble(product, factor.divisor);
    switch (reading.kind) {
        case RationalReading::Kind::Double:
            return ShortestReadingAs<X>(reading.value);
        case RationalReading::Kind::BeyondDouble:
            // Any text of a value between the two ranges overflows where it is read.
            return ExactDecimal(product.Negative(), "1", 400);
        case RationalReading::Kind::BeyondExtended:
            break;
    }
    // Above the largest extended value, about 1.19E4932, so the parser rejects this text instead
    // of reporting an overflow.
    return ExactDecimal(product.Negative(), "1", 4999);
}

// Whether ParseNumber reads the text as a number, possibly one that overflows.
template <class X>
bool IsNumber(const std::string& text, char separator) {
    try {
        BasicParseNumber<X>(text, separator);
    } catch (const EConvertError&) {
        return false;
    } catch (const EOverflow&) {
    }
    return true;
}

}  // namespace

template <class X>
std::string BasicBaseUnitText(std::string_view text, Unit unit, char separator, NoNumber rule) {
    const std::optional<ExactDecimal> typed = ExactDecimal::Read(text, separator);
    if (!typed) {
        if (rule == NoNumber::CountsAsZero) {
            return std::string(text);
        }
        throw EConvertError::ForText(std::string(text));
    }
    std::string converted = InBaseUnit<X>(*typed, unit).Text(separator);
    // The syntax was fine, but scaling can still push the number out of the extended range. The
    // error names what was typed, not the converted text the user has not seen.
    if (rule == NoNumber::IsAnError && !IsNumber<X>(converted, separator)) {
        throw EConvertError::ForText(std::string(text));
    }
    return converted;
}

template <class X>
double BasicParseNumberIn(std::string_view text, Unit unit, char separator) {
    return BasicParseNumber<X>(BasicBaseUnitText<X>(text, unit, separator, NoNumber::IsAnError),
                               separator);
}

template <class X>
std::string BasicPitchText(std::string_view labelLength, Unit lengthUnit, std::string_view gap,
                           Unit gapUnit, char separator, NoNumber rule) {
    // Testing the base instead of a list of units lets mils and micrometres through too, and turns
    // away speeds, metres and feet.
    if (Describe(lengthUnit).base != "mm" || Describe(gapUnit).base != "mm") {
        throw std::invalid_argument("the label length and the gap are lengths");
    }
    // Each term is checked before the addition, so under CountsAsZero an unusable one becomes 0
    // and the other still counts.
    const auto term = [separator, rule](std::string_view text, Unit unit) {
        if (const std::optional<ExactDecimal> typed = ExactDecimal::Read(text, separator)) {
            ExactDecimal converted = InBaseUnit<X>(*typed, unit);
            if (IsNumber<X>(converted.Text(separator), separator)) {
                return converted;
            }
        }
        if (rule == NoNumber::CountsAsZero) {
            return ExactDecimal();
        }
        throw EConvertError::ForText(std::string(text));
    };
    // A statement of its own, because the operands of + have no fixed order of evaluation: with
    // two bad texts the label length's error must come first.
    const ExactDecimal length = term(labelLength, lengthUnit);
    std::string sum = (length + term(gap, gapUnit)).Text(separator);
    // Two terms within the range can add up to one beyond it. Neither typed text is wrong by
    // itself, so the error names the sum.
    if (rule == NoNumber::IsAnError && !IsNumber<X>(sum, separator)) {
        throw EConvertError::ForText(sum);
    }
    return sum;
}

template <class X>
std::string BasicWebLengthText(double lengthSum, Unit unit, char separator) {
    const X sum(lengthSum);
    X length;
    if (unit == Unit::Metre) {
        // Evaluated from left to right: 1/1000 is rounded first, then the product. Dividing the
        // sum by 1000 would round once and could differ in the last bit.
        length = X::FromUint64(1) / X::FromUint64(1000) * sum;
    } else if (unit == Unit::Foot) {
        // 1 ft = 304.8 mm. A double times 10 needs at most 57 bits, so the product is
        // exact in extended precision and only the quotient rounds.
        length = sum * X::FromUint64(10) / X::FromUint64(3048);
    } else {
        throw std::invalid_argument("the length of the web is given in m or ft");
    }
    return FormatPattern(kRollResults[0].pattern, length, separator);
}

// The templates are defined in this source file, so a further extended type needs its own four
// lines here to link.
template std::string BasicBaseUnitText<SoftExtended>(std::string_view, Unit, char, NoNumber);
template double BasicParseNumberIn<SoftExtended>(std::string_view, Unit, char);
template std::string BasicPitchText<SoftExtended>(std::string_view, Unit, std::string_view, Unit,
                                                  char, NoNumber);
template std::string BasicWebLengthText<SoftExtended>(double, Unit, char);
#if TUVEK_NATIVE_EXTENDED
template std::string BasicBaseUnitText<NativeExtended>(std::string_view, Unit, char, NoNumber);
template double BasicParseNumberIn<NativeExtended>(std::string_view, Unit, char);
template std::string BasicPitchText<NativeExtended>(std::string_view, Unit, std::string_view, Unit,
                                                    char, NoNumber);
template std::string BasicWebLengthText<NativeExtended>(double, Unit, char);
#endif

}  // namespace tuvek
