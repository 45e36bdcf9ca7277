/*
 * Keeps one unit for each figure that has one and derives captions, option names and default texts
 * from the tables and those units. The array units_ holds the roll's fields first, then the length
 * of web at kFieldCount, then the planning inputs from kFieldCount + 1; the constructor and
 * PlaceOf must agree on this layout. Of first asks UnitFigureOf whose unit a figure takes, so
 * steps and results follow the figure they belong to. Set goes straight to PlaceOf and changes
 * only a figure's own place.
 */
#include "planning/PlanningUnits.h"

#include <algorithm>
#include <cctype>

#include "planning/PlanningError.h"
#include "text/BigNatural.h"
#include "text/ExactDecimal.h"

namespace tuvek {
namespace {

// The length of the web, the one result that is a figure with a unit of its own.
constexpr std::string_view kWebLength = "Delka";

const PlanningInputDescription* InputNamed(std::string_view identifier) {
    const std::optional<std::size_t> input = PlanningInputIndex(identifier);
    return input.has_value() ? &kPlanningInputs[*input] : nullptr;
}

// The exponent of the largest power of ten p with p × factor ≤ limit, both exact decimals
// above zero: p × F·10^f ≤ L·10^l, compared in integers.
long long PowerNotAbove(const ExactDecimal& factor, const ExactDecimal& limit) {
    const auto at = [&factor, &limit](long long power) {
        // Both sides are scaled by the smaller exponent, so neither power of ten below is negative
        // and the unsigned casts hold. At power -3 in that example the comparison is 254 ≤ 1000.
        const long long low = std::min(power + factor.Exponent(), limit.Exponent());
        const BigNatural left =
            BigNatural::FromDecimal(factor.Digits()) *
            BigNatural::PowerOf(10, static_cast<unsigned>(power + factor.Exponent() - low));
        const BigNatural right =
            BigNatural::FromDecimal(limit.Digits()) *
            BigNatural::PowerOf(10, static_cast<unsigned>(limit.Exponent() - low));
        return left <= right;
    };
    // 10^power × factor ≥ 10^(power + f + digits(F) − 1), so from here down.
    long long power = limit.Exponent() + static_cast<long long>(limit.Digits().size()) -
                      factor.Exponent() - static_cast<long long>(factor.Digits().size()) + 1;
    while (!at(power)) {
        --power;
    }
    return power;
}

// 10^power written plainly, as a step is.
std::string PowerText(long long power, char separator) {
    if (power >= 0) {
        return "1" + std::string(static_cast<std::size_t>(power), '0');
    }
    return "0" + std::string(1, separator) +
           std::string(static_cast<std::size_t>(-power - 1), '0') + "1";
}

}  // namespace

// Results other than the length of web have no quantity here; their unit is found through
// UnitFigureOf.
std::optional<Quantity> QuantityOf(std::string_view identifier) {
    if (FieldIndex(identifier).has_value() || identifier == kWebLength) {
        return QuantityOfField(identifier);
    }
    if (const PlanningInputDescription* input = InputNamed(identifier)) {
        return input->quantity;
    }
    return std::nullopt;
}

// The returned view points into the tables or at kWebLength, not at the argument, so it stays
// valid after the caller's string is gone.
std::string_view UnitFigureOf(std::string_view identifier) {
    if (const PlanningInputDescription* input = InputNamed(identifier)) {
        // Tested before the input's own quantity, so a step takes the unit of the figure it steps.
        if (!input->steps.empty()) {
            return input->steps;
        }
        return input->quantity.has_value() ? input->identifier : std::string_view();
    }
    if (const std::optional<std::size_t> result = PlanningResultIndex(identifier)) {
        return kPlanningResults[*result].unitOf;
    }
    if (const std::optional<std::size_t> field = FieldIndex(identifier)) {
        return kRollFields[*field].identifier;
    }
    return identifier == kWebLength ? kWebLength : std::string_view();
}

std::string FigureOption(std::string_view identifier) {
    if (const PlanningInputDescription* input = InputNamed(identifier)) {
        return std::string(input->option);
    }
    if (const std::optional<std::size_t> field = FieldIndex(identifier)) {
        std::string option(kRollFields[*field].operand);
        std::transform(option.begin(), option.end(), option.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return option;
    }
    return identifier == kWebLength ? "web-length" : "";
}

// The first unit UnitsOf lists for a quantity is the one taken as default. Inputs without a
// quantity are skipped, and PlaceOf gives no place for them.
PlanningUnits::PlanningUnits() {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        units_[i] = UnitsOf(*QuantityOf(kRollFields[i].identifier)).front();
    }
    units_[kFieldCount] = UnitsOf(Quantity::WebLength).front();
    for (std::size_t i = 0; i < kPlanningInputCount; ++i) {
        if (const std::optional<Quantity> quantity = kPlanningInputs[i].quantity) {
            units_[kFieldCount + 1 + i] = UnitsOf(*quantity).front();
        }
    }
}

std::optional<std::size_t> PlanningUnits::PlaceOf(std::string_view identifier) {
    if (const std::optional<std::size_t> field = FieldIndex(identifier)) {
        return *field;
    }
    if (identifier == kWebLength) {
        return kFieldCount;
    }
    if (const std::optional<std::size_t> input = PlanningInputIndex(identifier)) {
        if (kPlanningInputs[*input].quantity.has_value()) {
            return kFieldCount + 1 + *input;
        }
    }
    return std::nullopt;
}

std::optional<Unit> PlanningUnits::Of(std::string_view identifier) const {
    const std::optional<std::size_t> place = PlaceOf(UnitFigureOf(identifier));
    if (!place.has_value()) {
        return std::nullopt;
    }
    return units_[*place];
}

void PlanningUnits::Set(std::string_view identifier, Unit unit) {
    const std::optional<std::size_t> place = PlaceOf(identifier);
    const std::optional<Quantity> quantity = QuantityOf(identifier);
    const std::string_view typed = Describe(unit).identifier;
    // The text overload repeats both tests and throws with the fitting message, so control does
    // not come back to the assignment below. The quantity is dereferenced only once a place is
    // known, and each figure with a place has a quantity.
    if (!place.has_value() || !FindUnit(*quantity, typed).has_value()) {
        Set(identifier, typed);
    }
    units_[*place] = unit;
}

void PlanningUnits::Set(std::string_view identifier, std::string_view typed) {
    const std::optional<std::size_t> place = PlaceOf(identifier);
    if (!place.has_value()) {
        const std::string quoted = "'" + std::string(typed) + "'";
        throw PlanningError(identifier, {quoted + " není jednotka: tento údaj jednotku nemá",
                                         quoted + " is not a unit: this figure has none"});
    }
    const Quantity quantity = *QuantityOf(identifier);
    // The lookup is limited to the figure's own quantity, so a unit of another quantity is
    // refused. The stored unit changes only after it succeeds.
    const std::optional<Unit> unit = FindUnit(quantity, typed);
    if (!unit.has_value()) {
        throw PlanningError(identifier, {UnknownUnitMessage(quantity, typed, Language::Czech),
                                         UnknownUnitMessage(quantity, typed, Language::English)});
    }
    units_[*place] = *unit;
}

// The first table that knows the name supplies the caption; an unknown name leaves it empty. A
// figure without a unit gets its caption unchanged.
std::string CaptionOf(std::string_view identifier, const PlanningUnits& units, Language language) {
    const bool czech = language == Language::Czech;
    std::string_view caption;
    if (const std::optional<std::size_t> field = FieldIndex(identifier)) {
        caption = czech ? kRollFields[*field].caption : kRollFields[*field].englishCaption;
    } else if (const std::optional<std::size_t> input = PlanningInputIndex(identifier)) {
        caption = czech ? kPlanningInputs[*input].caption : kPlanningInputs[*input].englishCaption;
    } else if (const std::optional<std::size_t> result = PlanningResultIndex(identifier)) {
        caption =
            czech ? kPlanningResults[*result].caption : kPlanningResults[*result].englishCaption;
    } else if (const std::optional<std::size_t> rollResult = ResultIndex(identifier)) {
        caption =
            czech ? kRollResults[*rollResult].caption : kRollResults[*rollResult].englishCaption;
    }
    const std::optional<Unit> unit = units.Of(identifier);
    return unit.has_value() ? CaptionInUnit(caption, *unit) : std::string(caption);
}

// A roll field's default is the table's text whatever its unit; only its separator is adapted.
std::string DefaultText(std::string_view identifier, const PlanningUnits& units, char separator) {
    std::string_view text;
    if (const std::optional<std::size_t> field = FieldIndex(identifier)) {
        text = kRollFields[*field].defaultText;
    } else if (const PlanningInputDescription* input = InputNamed(identifier)) {
        text = input->defaultText;
        const Unit unit = *units.Of(identifier);
        // A step's default is written for the base unit, so in another unit it becomes the largest
        // power of ten that is no coarser. A default of 0,01 with a factor of 25.4 gives "0,0001":
        // 0.00254 is within 0.01, while 0.0254 is not.
        if (input->kind == PlanningInputKind::Step &&
            unit != UnitsOf(*QuantityOf(input->steps)).front()) {
            // The separators differ on purpose: the table's texts use a comma and the unit factors
            // a point. The caller's separator applies only to the result.
            const ExactDecimal limit = *ExactDecimal::Read(text, ',');
            const ExactDecimal factor = *ExactDecimal::Read(Describe(unit).factor, '.');
            return PowerText(PowerNotAbove(factor, limit), separator);
        }
    }
    return WithSeparator(text, separator);
}

}  // namespace tuvek
