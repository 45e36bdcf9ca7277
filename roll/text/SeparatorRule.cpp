/*
 * Decides whether a character, or a locale's one-byte decimal point, can separate decimals.
 */
#include "text/SeparatorRule.h"

namespace tuvek {

bool IsDecimalSeparator(char character) noexcept {
    // Unsigned, so that bytes from 128 up meet the upper bound where char is signed.
    const auto code = static_cast<unsigned char>(character);
    if (code <= ' ' || code >= 0x7F) {
        return false;
    }
    const std::string_view reserved = "0123456789+-eE";
    return reserved.find(character) == std::string_view::npos;
}

std::optional<char> DecimalSeparatorOf(std::string_view decimalPoint) noexcept {
    if (decimalPoint.size() != 1 || !IsDecimalSeparator(decimalPoint.front())) {
        return std::nullopt;
    }
    return decimalPoint.front();
}

}  // namespace tuvek
