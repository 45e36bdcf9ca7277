#pragma once

// The roll's figures typed in the planner's units: a text in inches, mils, micrometres,
// inches per second or metres per minute becomes the text of the same number in
// millimetres (or mm/s), exactly, before anything reads it; so "8" in inches gives, text
// for text, what "203,2" in millimetres gives, and every result of the roll is the same.
// The pitch may be given as the label's length plus the gap, added as exact decimals.
// docs/units.md gives the rules and their proofs.
//
//   BaseUnitText("8", Unit::Inch, ',', NoNumber::IsAnError)           "203,2"
//   BaseUnitText("120", Unit::Micrometre, ',', NoNumber::IsAnError)   "0,12"
//   BaseUnitText("6", Unit::MetrePerMinute, ',', NoNumber::IsAnError) "100"
//   PitchText("60", Unit::Millimetre, "3", Unit::Millimetre, ',', NoNumber::IsAnError) "63"
//   WebLengthText(3048.0, Unit::Foot, ',')                           "10,000"

#include <string>
#include <string_view>

#include "extended/Extended.h"
#include "text/Units.h"

namespace tuvek {

// What a text that is no number (ParseNumber would raise EConvertError for it, in the
// base unit) does.
enum class NoNumber {
    // It counts as 0, silently, as in the window: the text given back reads as no number,
    // so the calculation takes 0 for it.
    CountsAsZero,
    // EConvertError, with ParseNumber's message for the text as typed
    // ("'0,1x' is not a valid floating point value").
    IsAnError,
};

// The text of a number typed in `unit`, converted to the unit's base unit (Describe(unit)
// .base: mm, mm/s or m) with the same separator.
//
// The text is read by ParseNumber's syntax (blanks, sign, separator, exponent). A unit of
// decimal factor (in, mil, µm, in/s, ft, and the base units themselves) multiplies the
// text's digits by the factor's digits and adds the exponents, exactly: the result is the
// text of the exact number in the base unit (ExactDecimal::Text), which ParseNumber then
// reads as it reads that text typed, with its one rounding to a double. For m/min
// (1000/60 mm/s) the exact quotient is written when it is a finite decimal ("6" gives
// "100"); otherwise the result is the shortest text that reads as the double nearest
// the exact quotient ("1" gives "16,666666666666668"), or, beyond the double range, a
// text that overflows as that quotient does ("1E400"), and beyond the extended range
// one that is no number.
//
// A text that does not fit the syntax comes back as it is under CountsAsZero; so does
// the converted text of a number beyond the extended range, which reads as no number.
// Under IsAnError both throw EConvertError naming the typed text. A number beyond the
// double range is no error here: its text overflows (EOverflow) where it is read.
//
//   BaseUnitText("0,7", Unit::Inch, ',', …)             "17,78" (not 0.7 × 25.4 in doubles,
//                                                        17.779999999999998)
//   BaseUnitText(" -2,5E3 ", Unit::Mil, ',', …)         "-63,5"
//   BaseUnitText("1E300", Unit::Inch, '.', …)           "2.54E301"
//   BaseUnitText("abc", Unit::Inch, ',', CountsAsZero)  "abc"
//   BaseUnitText("abc", Unit::Inch, ',', IsAnError)     throws EConvertError
//   BaseUnitText("5E4931", Unit::Inch, ',', IsAnError)  throws EConvertError (1,27E4933 mm)
template <class X>
std::string BasicBaseUnitText(std::string_view text, Unit unit, char separator, NoNumber rule);

inline std::string BaseUnitText(std::string_view text, Unit unit, char separator, NoNumber rule) {
    return BasicBaseUnitText<Extended>(text, unit, separator, rule);
}

// The number of a text typed in `unit`, in the base unit: ParseNumber of its converted
// text. Throws EConvertError naming the typed text when it is no number, and EOverflow
// beyond the double range.
//
//   ParseNumberIn("8", Unit::Inch, ',')         203.2 (the double nearest)
//   ParseNumberIn("1E308", Unit::Inch, ',')     throws EOverflow (2,54E308 mm)
//   ParseNumberIn("8 in", Unit::Inch, ',')      throws EConvertError
template <class X>
double BasicParseNumberIn(std::string_view text, Unit unit, char separator);

inline double ParseNumberIn(std::string_view text, Unit unit, char separator) {
    return BasicParseNumberIn<Extended>(text, unit, separator);
}

// The pitch as the label's length plus the gap: both converted to millimetres as
// BaseUnitText converts them, then added exactly (ExactDecimal's sum), and written once.
// So "60" and "3" give "63", "101,6" and "3,175" give "104,775", "2,375" in and "0,125"
// in give "63,5" (2,5 in); the sum is read once, by whoever reads the pitch.
//
// Under CountsAsZero a text that is no number counts as 0 (and the sum may then be 0,
// which the calculation rejects as a pitch); under IsAnError it throws EConvertError
// naming the typed text, the label length's first. A sum beyond the extended range,
// of two numbers within it, is no number itself: CountsAsZero gives its text, which reads
// as no number, IsAnError throws EConvertError naming it. Throws std::invalid_argument
// when a unit is not a length's.
//
//   PitchText("60", mm, "abc", mm, ',', CountsAsZero)   "60"
//   PitchText("60", mm, "abc", mm, ',', IsAnError)      throws EConvertError ('abc')
//   PitchText("2,5", in, "3", mm, ',', …)               "66,5"
template <class X>
std::string BasicPitchText(std::string_view labelLength, Unit lengthUnit, std::string_view gap,
                           Unit gapUnit, char separator, NoNumber rule);

inline std::string PitchText(std::string_view labelLength, Unit lengthUnit, std::string_view gap,
                             Unit gapUnit, char separator, NoNumber rule) {
    return BasicPitchText<Extended>(labelLength, lengthUnit, gap, gapUnit, separator, rule);
}

// The length of the web as a result text ("0.000"), from the loop's length sum in
// millimetres: in metres 0.001 × sum (the window's result, the constant rounded to
// extended precision), in feet sum × 10 / 3048 (exact product, one rounding of the
// quotient). For an accepted roll that ended; a rejected roll shows "0" and one that
// never ends "∞" in any unit. Throws std::invalid_argument for a unit that is not the web
// length's.
//
//   WebLengthText(258836.0, Unit::Metre, ',')   "258,836"
//   WebLengthText(258836.0, Unit::Foot, ',')    "849,199"
template <class X>
std::string BasicWebLengthText(double lengthSum, Unit unit, char separator);

inline std::string WebLengthText(double lengthSum, Unit unit, char separator) {
    return BasicWebLengthText<Extended>(lengthSum, unit, separator);
}

}  // namespace tuvek
