#pragma once

#include <optional>
#include <string_view>

namespace tuvek {

// Which characters can be the decimal separator of the number texts: one rule for the
// window and the command line alike, whatever the locale or the user asks for.
//
// A separator is one printable ASCII character, 33 ("!") to 126 ("~"), other than a digit,
// a sign ("+", "-") or an exponent letter ("e", "E"). So it is never
//   - a blank, a tab, a line end or any other control character: it could not be seen, and
//     a tab or a line end would split the command line's fields and lines;
//   - a byte from 128 up, which is no character of its own in UTF-8 text (the texts are
//     written as UTF-8, "∞" included) and so cannot stand alone in the output;
//   - a character that already means something in a number text, which would make texts
//     such as "1e5" or "-5" ambiguous and what FormatGeneral writes unreadable.
// "," and "." qualify, and so do, say, "'" or ";".
//
//   IsDecimalSeparator(',')      true
//   IsDecimalSeparator('\t')     false
//   IsDecimalSeparator('\xB7')   false   (the middle dot of Latin-1, no UTF-8 text)
//   IsDecimalSeparator('E')      false
bool IsDecimalSeparator(char character) noexcept;

// The separator that a locale's decimal point gives: its one byte, if that is a separator
// by the rule above, and nothing otherwise (also for the empty text). The caller then uses
// kFallbackDecimalSeparator.
//
//   DecimalSeparatorOf(",")          ','
//   DecimalSeparatorOf("")           nothing
//   DecimalSeparatorOf(",,")         nothing
//   DecimalSeparatorOf("\xD9\xAB")   nothing   (U+066B, the Arabic decimal separator, UTF-8)
//   DecimalSeparatorOf("\t")         nothing
std::optional<char> DecimalSeparatorOf(std::string_view decimalPoint) noexcept;

// The separator where a locale gives none that the rule allows.
inline constexpr char kFallbackDecimalSeparator = '.';

}  // namespace tuvek
