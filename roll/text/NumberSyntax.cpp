/*
 * Splits a number text into its sign, two runs of digits and an exponent in one pass from left to
 * right. The index only moves forward and each step takes as much as it can. The digit runs are
 * views into the caller's text, which must outlive them.
 */
#include "text/NumberSyntax.h"

namespace tuvek {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<NumberParts> ScanNumber(std::string_view text, char separator) noexcept {
    const std::size_t size = text.size();
    std::size_t i = 0;
    NumberParts parts;

    while (i < size && text[i] == ' ') {
        ++i;
    }
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    const std::size_t integerStart = i;
    while (i < size && IsDigit(text[i])) {
        ++i;
    }
    parts.integerDigits = text.substr(integerStart, i - integerStart);
    bool anyDigitOrSeparator = !parts.integerDigits.empty();
    if (i < size && text[i] == separator) {
        anyDigitOrSeparator = true;
        const std::size_t fractionStart = ++i;
        while (i < size && IsDigit(text[i])) {
            ++i;
        }
        parts.fractionDigits = text.substr(fractionStart, i - fractionStart);
    }
    if (!anyDigitOrSeparator) {
        return std::nullopt;
    }

    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < size && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        // Reading stops once the exponent reaches 500; a digit left over fails below.
        int exponent = 0;
        // The limit is tested before a digit is taken, so the largest value is 499 * 10 + 9 = 4999
        // and the int cannot overflow.
        for (; i < size && IsDigit(text[i]) && exponent < 500; ++i) {
            exponent = exponent * 10 + (text[i] - '0');
        }
        parts.exponent = exponentNegative ? -exponent : exponent;
    }
    while (i < size && text[i] == ' ') {
        ++i;
    }
    // Every unfit character stops the scan where it stands and is caught here, as the "a" in "12a"
    // or a blank between digits.
    if (i != size) {
        return std::nullopt;
    }
    return parts;
}

}  // namespace tuvek
