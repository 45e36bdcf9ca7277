#include "planning/DecimalGrid.h"

#include <algorithm>
#include <array>
#include <limits>

#include "extended/Extended.h"
#include "text/ExactDecimal.h"

namespace tuvek {
namespace {

constexpr std::uint64_t kLimit = 10'000'000'000'000'000'000u;  // 10^19: 19 digits below it

// The digits of a unit's factor: 254 for 25.4 and 0.0254, 1 for 0.001.
const std::string& FactorDigits(Unit unit) {
    static const auto digits = [] {
        std::array<std::string, kUnits.size()> all;
        for (const UnitDescription& description : kUnits) {
            all[static_cast<std::size_t>(description.unit)] =
                ExactDecimal::Read(description.factor, '.')->Digits();
        }
        return all;
    }();
    return digits[static_cast<std::size_t>(unit)];
}

}  // namespace

int DecimalGrid::MaxDigits(Unit unit) {
    return kMaxDigits + 1 - static_cast<int>(FactorDigits(unit).size());
}

DecimalGrid::DecimalGrid(std::uint64_t digits, int decimals, Unit unit)
    : digits_(digits), decimals_(decimals), unit_(unit), step_(Point<Extended>(1)) {
    // Below 10^19 the point's text has at most 19 digits; below 2^64 / factor its digits
    // times the factor's are gathered exactly (docs/units.md, claim 2).
    const std::uint64_t factor = std::stoull(FactorDigits(unit));
    maxIndex_ = std::min((kLimit - 1) / digits,
                         std::numeric_limits<std::uint64_t>::max() / digits / factor);
}

std::optional<DecimalGrid> DecimalGrid::Read(std::string_view text, char separator, Unit unit) {
    // A number text (blanks, digits, a separator), read exactly; with no exponent its
    // exponent is minus its decimals. A sign or an exponent can only be where these
    // characters are.
    const std::optional<ExactDecimal> step = ExactDecimal::Read(text, separator);
    if (!step || text.find_first_of("+-Ee") != std::string_view::npos || step->IsZero() ||
        -step->Exponent() > kMaxDecimals ||
        static_cast<int>(step->Digits().size()) > MaxDigits(unit) || Describe(unit).divisor != 1 ||
        Describe(unit).base != "mm") {
        return std::nullopt;
    }
    return DecimalGrid(std::stoull(step->Digits()), static_cast<int>(-step->Exponent()), unit);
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
