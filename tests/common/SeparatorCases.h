#pragma once

// The decimal points that a locale may give and the separator each must give: one table
// for the rule itself (tests/roll), the window's reading of Qt's locale (tests/ui) and the
// command line's reading of the C locale (tests/cli), so that all three agree.

#include <optional>
#include <ostream>
#include <string_view>

namespace tuvek::test {

struct SeparatorCase {
    const char* name;
    std::string_view decimalPoint;  // as the locale gives it, in UTF-8
    std::optional<char> separator;  // nothing: the point does not qualify, '.' is used
};

// Test listings then show the case's name, not its bytes.
inline void PrintTo(const SeparatorCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

using namespace std::string_view_literals;

inline constexpr SeparatorCase kSeparatorCases[] = {
    // Printable ASCII other than digits, signs and exponent letters.
    {"Comma", ",", ','},
    {"FullStop", ".", '.'},
    {"Apostrophe", "'", '\''},
    {"Semicolon", ";", ';'},
    {"ExclamationMarkFirstPrintable", "!", '!'},
    {"TildeLastPrintable", "~", '~'},
    {"LetterX", "x", 'x'},

    // No decimal point, or one of more than one byte.
    {"Empty", "", std::nullopt},
    {"TwoCommas", ",,", std::nullopt},
    {"CommaAndBlank", ", ", std::nullopt},
    {"ArabicDecimalSeparator", "\xD9\xAB", std::nullopt},  // U+066B
    {"MiddleDotUtf8", "\xC2\xB7", std::nullopt},           // U+00B7

    // Bytes that cannot stand alone in UTF-8 output.
    {"MiddleDotLatin1", "\xB7", std::nullopt},
    {"ByteFF", "\xFF", std::nullopt},
    {"Byte80", "\x80", std::nullopt},

    // Blanks and control characters.
    {"Blank", " ", std::nullopt},
    {"Tab", "\t", std::nullopt},
    {"LineFeed", "\n", std::nullopt},
    {"CarriageReturn", "\r", std::nullopt},
    {"Nul", "\0"sv, std::nullopt},
    {"StartOfHeading", "\x01", std::nullopt},
    {"Escape", "\x1B", std::nullopt},
    {"Delete", "\x7F", std::nullopt},

    // Characters of the number texts.
    {"DigitZero", "0", std::nullopt},
    {"DigitFive", "5", std::nullopt},
    {"DigitNine", "9", std::nullopt},
    {"Plus", "+", std::nullopt},
    {"Minus", "-", std::nullopt},
    {"LowerE", "e", std::nullopt},
    {"UpperE", "E", std::nullopt},
};

}  // namespace tuvek::test
