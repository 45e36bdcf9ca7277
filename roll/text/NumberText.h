#pragma once

#include <string>
#include <string_view>

#include "extended/Extended.h"
#include "extended/ExtendedBits.h"

namespace tuvek {

// The conversions between numbers and the texts that the user types and the window shows.
// The decimal separator is an explicit input of each: the caller passes the one of the
// user's locale (',' in Czech). No thousands separator is read or written.

// Reads a number from a field text.
//
// Syntax: blanks (character 32 only), an optional sign, digits with an optional decimal
// separator (at least one digit or the separator), an optional exponent ("E" or "e", an
// optional sign, digits; reading stops once the exponent reaches 500), blanks, the end.
// The digits are read as one integer in extended precision and scaled by the power of ten
// in extended precision; the result is then rounded to the nearest double. A text of at
// most six characters without an exponent always gives the double nearest its value;
// other texts give that double or one of its two neighbours.
//
// Throws EConvertError ("'<text>' is not a valid floating point value") when the text
// does not fit the syntax or its value lies beyond the extended range, and EOverflow when
// the value fits in extended precision but not in a double.
//
//   ParseNumber("0,12", ',')      0.12 (the double nearest to it)
//   ParseNumber(" 12 ", '.')      12
//   ParseNumber("-0", ',')        -0.0
//   ParseNumber(",", ',')         0
//   ParseNumber("1e", ',')        1
//   ParseNumber("0.12", ',')      throws EConvertError
//   ParseNumber("1E400", ',')     throws EOverflow
//   ParseNumber("1E-999", ',')    0
template <class X>
double BasicParseNumber(std::string_view text, char separator);

inline double ParseNumber(std::string_view text, char separator) {
    return BasicParseNumber<Extended>(text, separator);
}

// Writes an extended number after a digit pattern of I "0"s, optionally followed by "."
// and F more "0"s (the "." stands for the decimal separator). The value is first rounded
// to 18 significant digits (ties to even), then half away from zero to F decimals. Values
// of 10^18 and more are written as FormatGeneral writes them. A negative value that
// rounds to zero loses its sign. Infinities and NaN are written "INF", "-INF", "NAN".
//
// Throws EConvertError("Format string too long") for a pattern of more than 224
// characters.
//
//   FormatPattern("0.000", 4108.5016, ',')   "4108,502"
//   FormatPattern("0.0", -0.04, ',')         "0,0"
//   FormatPattern("0.00", 0.005, '.')        "0.01"
//   FormatPattern("0.000", 1e18, ',')        "1E18"
std::string FormatPattern(std::string_view pattern, const ExtendedBits& value, char separator);

template <class X>
std::string FormatPattern(std::string_view pattern, const X& value, char separator) {
    return FormatPattern(pattern, value.Bits(), separator);
}

// Writes a double with at most 15 significant digits, without trailing zeros, in plain
// layout for magnitudes from 0.0001 to below 10^15 and as d[,ddd]E<exponent> outside
// that. A text it writes reads back (ParseNumber, same separator) as a double that it
// writes as the same text: doubles that need more than 15 digits come back rounded to 15
// (0.30000000000000004 is written "0,3"), and the largest doubles, from about
// 1.797693134862315E308 up, are written "1,79769313486232E308", which overflows.
//
//   FormatGeneral(0.12 + 0.1, ',')            "0,22"
//   FormatGeneral(0.000015, ',')              "1,5E-5"
//   FormatGeneral(1e15 + 1, '.')              "1E15"
//   FormatGeneral(-0.0, ',')                  "0"
std::string FormatGeneral(double value, char separator);

// The extended value laid out as FormatGeneral lays out a double (15 digits).
std::string FormatGeneral(const ExtendedBits& value, char separator);

// The integer zero as text, which is what the result labels show for rejected inputs.
inline std::string IntegerZeroText() {
    return "0";
}

// What a step button writes into its field: the field's number (0 when the text is no
// number), plus the step, rounded to a double and written by FormatGeneral.
//
// Throws EOverflow when the text's number lies beyond the double range.
//
//   StepNumberText("0,12", -0.1, ',')   "0,02"
//   StepNumberText("abc", -1.0, ',')    "-1"
//   StepNumberText("1E15", 1.0, ',')    "1E15"
template <class X>
std::string BasicStepNumberText(std::string_view text, double step, char separator);

inline std::string StepNumberText(std::string_view text, double step, char separator) {
    return BasicStepNumberText<Extended>(text, step, separator);
}

}  // namespace tuvek
