#include "planning/DecimalGrid.h"

namespace tuvek {
namespace {

constexpr std::uint64_t kLimit = 10'000'000'000'000'000'000u;  // 10^19: 19 digits below it

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

DecimalGrid::DecimalGrid(std::uint64_t digits, int decimals, double step)
    : digits_(digits), decimals_(decimals), step_(step), maxIndex_((kLimit - 1) / digits) {}

std::optional<DecimalGrid> DecimalGrid::Read(std::string_view text, char separator) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    std::uint64_t digits = 0;
    int significant = 0;
    int decimals = 0;
    bool anyDigit = false;
    bool separatorSeen = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == separator && !separatorSeen) {
            separatorSeen = true;
            continue;
        }
        if (!IsDigit(c)) {
            break;
        }
        anyDigit = true;
        if (separatorSeen && ++decimals > kMaxDecimals) {
            return std::nullopt;
        }
        if (digits != 0 || c != '0') {
            if (++significant > kMaxDigits) {
                return std::nullopt;
            }
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    if (i != text.size() || !anyDigit || digits == 0) {
        return std::nullopt;
    }
    const std::string plain = std::to_string(digits) + "E-" + std::to_string(decimals);
    return DecimalGrid(digits, decimals, ParseNumber(plain, '.'));
}

std::string DecimalGrid::PointText(std::uint64_t k, char separator) const {
    std::string text = std::to_string(k * digits_);
    const auto decimals = static_cast<std::size_t>(decimals_);
    if (decimals == 0) {
        return text;
    }
    if (text.size() <= decimals) {
        text.insert(0, decimals + 1 - text.size(), '0');
    }
    text.insert(text.size() - decimals, 1, separator);
    return text;
}

}  // namespace tuvek
