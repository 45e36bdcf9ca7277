// The unit conversions on fuzzer bytes, against exact rational arithmetic (GMP) that
// shares nothing with them. The first byte picks the unit (its value mod 9, in the order of
// kUnits) and the separator (',', '.' or '\''); the rest is the text. A text that fits the
// number syntax must convert to a text of exactly its value times the unit's factor, and
// read as that value's text reads: the double of R53(R64(value)) where the reading is
// exactly rounded, the nearest double to the exact quotient for m/min, and the same
// reading as the digits and exponent spelt "<digits>E<n>" everywhere else. A text that does
// not fit the syntax must stay as typed, or fail with ParseNumber's message. A tab splits
// the text into a label length and a gap, whose pitch must be their exact sum.
#include <gmpxx.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "extended/Exception.h"
#include "text/NumberText.h"
#include "text/UnitText.h"

namespace {

using tuvek::EConvertError;
using tuvek::EOverflow;
using tuvek::NoNumber;
using tuvek::Unit;

[[noreturn]] void Fail(std::string_view text, const std::string& what) {
    std::fprintf(stderr, "text [%.*s]: %s\n", static_cast<int>(text.size()), text.data(),
                 what.c_str());
    std::abort();
}

// A number text as the reference reads it: sign, all digits, and the power of ten.
struct Spelt {
    bool negative = false;
    std::string digits;
    long exponent = 0;
};

// The number syntax, written out as its own small state machine: blanks, sign, digits,
// separator, digits, exponent letter, sign, digits up to a value of 500, blanks.
std::optional<Spelt> Spell(std::string_view text, char separator) {
    enum class State { Lead, Sign, Whole, Fraction, Letter, ExponentSign, Exponent, Trail };
    State state = State::Lead;
    Spelt spelt;
    bool seen = false;  // a digit or the separator
    bool exponentNegative = false;
    long exponent = 0;
    long fraction = 0;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        switch (state) {
            case State::Lead:
                if (c == ' ') {
                    continue;
                }
                [[fallthrough]];
            case State::Sign:
                if (state == State::Lead && (c == '+' || c == '-')) {
                    spelt.negative = c == '-';
                    state = State::Sign;
                    continue;
                }
                [[fallthrough]];
            case State::Whole:
                if (digit) {
                    spelt.digits += c;
                    seen = true;
                    state = State::Whole;
                    continue;
                }
                if (c == separator) {
                    seen = true;
                    state = State::Fraction;
                    continue;
                }
                [[fallthrough]];
            case State::Fraction:
                if (state == State::Fraction && digit) {
                    spelt.digits += c;
                    ++fraction;
                    continue;
                }
                if (!seen) {
                    return std::nullopt;
                }
                if (c == 'e' || c == 'E') {
                    state = State::Letter;
                    continue;
                }
                if (c == ' ') {
                    state = State::Trail;
                    continue;
                }
                return std::nullopt;
            case State::Letter:
                if (c == '+' || c == '-') {
                    exponentNegative = c == '-';
                    state = State::ExponentSign;
                    continue;
                }
                [[fallthrough]];
            case State::ExponentSign:
            case State::Exponent:
                if (digit && exponent < 500) {
                    exponent = exponent * 10 + (c - '0');
                    state = State::Exponent;
                    continue;
                }
                if (c == ' ') {
                    state = State::Trail;
                    continue;
                }
                return std::nullopt;
            case State::Trail:
                if (c != ' ') {
                    return std::nullopt;
                }
        }
    }
    if (!seen) {
        return std::nullopt;
    }
    spelt.exponent = (exponentNegative ? -exponent : exponent) - fraction;
    return spelt;
}

mpz_class PowerOfTen(unsigned long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

mpq_class ValueOf(const Spelt& spelt) {
    mpq_class value(spelt.digits.empty() ? mpz_class(0) : mpz_class(spelt.digits, 10));
    if (spelt.exponent >= 0) {
        value *= PowerOfTen(static_cast<unsigned long>(spelt.exponent));
    } else {
        value /= PowerOfTen(static_cast<unsigned long>(-spelt.exponent));
    }
    value.canonicalize();
    return spelt.negative ? mpq_class(-value) : value;
}

mpq_class TwoTo(long exponent) {
    mpq_class result(1);
    if (exponent >= 0) {
        mpq_mul_2exp(result.get_mpq_t(), result.get_mpq_t(), static_cast<unsigned long>(exponent));
    } else {
        mpq_div_2exp(result.get_mpq_t(), result.get_mpq_t(), static_cast<unsigned long>(-exponent));
    }
    return result;
}

// A rational rounded to `bits` significant bits, to nearest with ties to even, with the
// last place no finer than 2^minimumLast (gradual underflow); no upper limit.
mpq_class Round(const mpq_class& value, long bits, long minimumLast) {
    if (value == 0) {
        return value;
    }
    const mpq_class magnitude = abs(value);
    long power = static_cast<long>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 2)) -
                 static_cast<long>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 2));
    while (TwoTo(power) > magnitude) {
        --power;
    }
    while (TwoTo(power + 1) <= magnitude) {
        ++power;
    }
    const long last = std::max(power - bits + 1, minimumLast);
    const mpq_class scaled = magnitude / TwoTo(last);
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    const mpq_class rest = scaled - mpq_class(whole);
    if (rest > mpq_class(1, 2) || (rest == mpq_class(1, 2) && mpz_odd_p(whole.get_mpz_t()))) {
        ++whole;
    }
    const mpq_class rounded = mpq_class(whole) * TwoTo(last);
    return value < 0 ? mpq_class(-rounded) : rounded;
}

// How a text reads: a double's bits, an overflow, or no number.
struct Reading {
    enum class Kind { Double, Overflow, NoNumber } kind = Kind::Double;
    std::uint64_t bits = 0;
    friend bool operator==(const Reading&, const Reading&) = default;
};

Reading Read(const std::string& text, char separator) {
    try {
        return {Reading::Kind::Double,
                std::bit_cast<std::uint64_t>(tuvek::ParseNumber(text, separator))};
    } catch (const EOverflow&) {
        return {Reading::Kind::Overflow};
    } catch (const EConvertError&) {
        return {Reading::Kind::NoNumber};
    }
}

// What reading a value rounded as `rounded` (a double's worth, or beyond) gives.
Reading Expected(const mpq_class& rounded) {
    if (abs(rounded) >= TwoTo(1024)) {
        return {Reading::Kind::Overflow};
    }
    const double value = rounded.get_d();  // exact: the value is a double
    return {Reading::Kind::Double, std::bit_cast<std::uint64_t>(value)};
}

std::string Describe(const Reading& reading) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "kind %d bits %016llx", static_cast<int>(reading.kind),
                  static_cast<unsigned long long>(reading.bits));
    return buffer;
}

mpq_class FactorOf(Unit unit) {
    const tuvek::UnitDescription& description = tuvek::Describe(unit);
    const std::optional<Spelt> factor = Spell(description.factor, '.');
    return ValueOf(*factor) / mpq_class(description.divisor);
}

void CheckConversion(std::string_view text, Unit unit, char separator) {
    const std::optional<Spelt> typed = Spell(text, separator);
    const std::string lenient = tuvek::BaseUnitText(text, unit, separator, NoNumber::CountsAsZero);
    std::optional<std::string> strict;
    try {
        strict = tuvek::BaseUnitText(text, unit, separator, NoNumber::IsAnError);
    } catch (const EConvertError& error) {
        if (error.Message() != "'" + std::string(text) + "' is not a valid floating point value") {
            Fail(text, "strict conversion: message [" + error.Message() + "]");
        }
    }
    if (!typed) {
        if (lenient != text || strict) {
            Fail(text, "no number, converted to [" + lenient + "]");
        }
        return;
    }
    const Reading reading = Read(lenient, separator);
    if (strict.has_value() != (reading.kind != Reading::Kind::NoNumber) ||
        (strict && *strict != lenient)) {
        Fail(text, "the strict conversion disagrees with the reading of [" + lenient + "]");
    }
    const std::optional<Spelt> converted = Spell(lenient, separator);
    if (!converted) {
        Fail(text, "converted to [" + lenient + "], which is no number text");
    }
    const mpq_class exact = ValueOf(*typed) * FactorOf(unit);
    const tuvek::UnitDescription& description = tuvek::Describe(unit);
    const mpz_class typedDigits(typed->digits.empty() ? "0" : typed->digits, 10);
    const bool decimal = description.divisor == 1 || typedDigits % 3 == 0;
    if (decimal) {
        if (ValueOf(*converted) != exact || converted->negative != typed->negative) {
            Fail(text, "converted to [" + lenient + "], not the exact value");
        }
        // The typed digits times the factor's, with the exponents added (for m/min the
        // factor 5 × 10^1 / 3), spelt plainly, must read as the converted text.
        const std::optional<Spelt> factor = Spell(description.factor, '.');
        mpz_class product = typedDigits * mpz_class(factor->digits, 10);
        long exponent = typed->exponent + factor->exponent;
        if (description.divisor != 1) {
            product = typedDigits * 5 / 3;
            exponent = typed->exponent + 1;
        }
        if (exponent >= -4999 && exponent <= 4999) {
            const std::string spelt =
                (typed->negative ? "-" : "") + product.get_str() + "E" + std::to_string(exponent);
            if (Read(spelt, separator) != reading) {
                Fail(text, "[" + lenient + "] reads otherwise than [" + spelt + "]");
            }
        }
        // Where the reading is exactly rounded, it is R53(R64(value)).
        const std::string digits = converted->digits.empty() ? "0" : converted->digits;
        const long last = converted->exponent;
        if (mpz_class(digits, 10) < mpz_class("18446744073709551616") && last >= -27 &&
            last <= 27) {
            const Reading expected = Expected(Round(Round(exact, 64, -16445), 53, -1074));
            if (exact != 0 && reading != expected) {
                Fail(text, "[" + lenient + "] reads as " + Describe(reading) + ", expected " +
                               Describe(expected));
            }
        }
        return;
    }
    // m/min without a finite decimal: the nearest double, or the range it is beyond.
    Reading expected;
    const mpq_class doubleEdge = TwoTo(1024) - TwoTo(1024) / mpq_class(mpz_class(1) << 54);
    const mpq_class extendedEdge = TwoTo(16384) - TwoTo(16384) / mpq_class(mpz_class(1) << 65);
    if (abs(exact) >= extendedEdge) {
        expected = {Reading::Kind::NoNumber};
    } else if (abs(exact) >= doubleEdge) {
        expected = {Reading::Kind::Overflow};
    } else {
        expected = Expected(Round(exact, 53, -1074));
        if (exact < 0 && expected.bits == 0) {
            expected.bits = std::uint64_t{1} << 63;
        }
    }
    if (reading != expected) {
        Fail(text, "[" + lenient + "] reads as " + Describe(reading) + ", expected " +
                       Describe(expected));
    }
    if (lenient.size() > 26) {
        Fail(text, "[" + lenient + "] is longer than 19 digits need");
    }
}

void CheckPitch(std::string_view length, std::string_view gap, Unit lengthUnit, Unit gapUnit,
                char separator) {
    // A term is a number when its converted text reads as one; such terms add exactly.
    const auto term = [&](std::string_view text, Unit unit) -> std::optional<mpq_class> {
        const std::string converted =
            tuvek::BaseUnitText(text, unit, separator, NoNumber::CountsAsZero);
        const std::optional<Spelt> spelt = Spell(converted, separator);
        if (!spelt || Read(converted, separator).kind == Reading::Kind::NoNumber) {
            return std::nullopt;
        }
        return ValueOf(*spelt);
    };
    const std::optional<mpq_class> a = term(length, lengthUnit);
    const std::optional<mpq_class> b = term(gap, gapUnit);
    const std::string pitch =
        tuvek::PitchText(length, lengthUnit, gap, gapUnit, separator, NoNumber::CountsAsZero);
    const std::optional<Spelt> sum = Spell(pitch, separator);
    if (!sum || ValueOf(*sum) != a.value_or(0) + b.value_or(0)) {
        Fail(std::string(length) + "\t" + std::string(gap), "pitch [" + pitch + "] is not the sum");
    }
    bool failed = false;
    try {
        tuvek::PitchText(length, lengthUnit, gap, gapUnit, separator, NoNumber::IsAnError);
    } catch (const EConvertError&) {
        failed = true;
    }
    const bool expectFailure = !a || !b || Read(pitch, separator).kind == Reading::Kind::NoNumber;
    if (failed != expectFailure) {
        Fail(std::string(length) + "\t" + std::string(gap), "the strict pitch disagrees");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t selector = data[0];
    const auto unit = static_cast<Unit>(selector % tuvek::kUnits.size());
    const char separators[] = {',', '.', '\''};
    const char separator = separators[(selector / tuvek::kUnits.size()) % 3];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t tab = text.find('\t');
    if (tab == std::string_view::npos) {
        CheckConversion(text, unit, separator);
    } else {
        CheckPitch(text.substr(0, tab), text.substr(tab + 1),
                   (selector & 1) != 0 ? Unit::Inch : Unit::Millimetre,
                   (selector & 2) != 0 ? Unit::Inch : Unit::Millimetre, separator);
    }
    return 0;
}
