#pragma once

#include <optional>
#include <string_view>

namespace tuvek {

// The parts of a number text, as ParseNumber reads them: one scanner for every reader of
// the number texts, so that they all accept the same texts.
struct NumberParts {
    bool negative = false;
    std::string_view integerDigits;   // the digits before the separator, possibly none
    std::string_view fractionDigits;  // the digits after it, possibly none
    // The exponent with its sign, 0 when the text has none. Its digits are read until the
    // value reaches 500, so it lies between -4999 and 4999.
    int exponent = 0;
};

// Reads the parts of a number text by the syntax of ParseNumber: blanks (character 32
// only), an optional sign, digits with an optional decimal separator (at least one digit
// or the separator), an optional exponent ("E" or "e", an optional sign, digits, read
// until the value reaches 500; the letter alone counts as 0), blanks, the end. Nothing
// when the text does not fit that syntax; the views point into `text`.
//
//   ScanNumber(" -12,50E+3 ", ',')   {true, "12", "50", 3}
//   ScanNumber(",", ',')             {false, "", "", 0}
//   ScanNumber("1e", ',')            {false, "1", "", 0}
//   ScanNumber("1E5000", ',')        nothing (the last 0 stays unread)
//   ScanNumber("0.12", ',')          nothing
//   ScanNumber("- 5", ',')           nothing
std::optional<NumberParts> ScanNumber(std::string_view text, char separator) noexcept;

}  // namespace tuvek
