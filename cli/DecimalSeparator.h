#pragma once

namespace tuvek {

// The decimal separator that a locale's decimal point gives: its one character, or '.'
// when the locale gives none or one of more than one byte (the number texts know only
// single-byte separators).
//
//   DecimalSeparatorOf(",")            ','
//   DecimalSeparatorOf("")             '.'
//   DecimalSeparatorOf("\xD9\xAB")     '.'  (the Arabic decimal separator in UTF-8)
char DecimalSeparatorOf(const char* decimalPoint) noexcept;

// The decimal separator of the user's locale, as the environment names it (LC_ALL,
// LC_NUMERIC, LANG). The process's own locale is left as it was: nothing else here
// depends on it, and formatting elsewhere must not start following the user's.
char UserDecimalSeparator();

}  // namespace tuvek
