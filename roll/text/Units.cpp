/*
 * Looks units and quantities up in the constant tables and builds the texts that show them to a
 * user. UnitsOf gives the units a quantity allows; FindUnit searches that list and UnitList prints
 * it, so an error message offers just what would be accepted. The tables are constants, so the
 * references and spans handed out stay valid for the whole run.
 */
#include "text/Units.h"

namespace tuvek {
namespace {

// The order within these arrays is the order in which UnknownUnitMessage offers the units.
constexpr Unit kDiameterUnits[] = {Unit::Millimetre, Unit::Inch};
constexpr Unit kThicknessUnits[] = {Unit::Millimetre, Unit::Micrometre, Unit::Mil, Unit::Inch};
constexpr Unit kPitchUnits[] = {Unit::Millimetre, Unit::Inch};
constexpr Unit kSpeedUnits[] = {Unit::MillimetrePerSecond, Unit::InchPerSecond,
                                Unit::MetrePerMinute};
constexpr Unit kWebLengthUnits[] = {Unit::Metre, Unit::Foot};

struct FieldQuantity {
    std::string_view identifier;
    Quantity quantity;
};

// An identifier belongs here just when its figure has a unit; QuantityOfField gives nothing for
// the others.
constexpr FieldQuantity kFieldQuantities[] = {
    {"Vnejsi", Quantity::Diameter},    {"Vnitrni", Quantity::Diameter},
    {"Tloustka", Quantity::Thickness}, {"Roztec", Quantity::Pitch},
    {"Rychlost", Quantity::Speed},     {"Delka", Quantity::WebLength},
};

// "a, b, c or d" of the units' identifiers or symbols.
std::string UnitList(Quantity quantity, Language language) {
    const std::span<const Unit> units = UnitsOf(quantity);
    std::string list;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (i > 0) {
            // A comma while more units follow, the word before the last one. With four units, i =
            // 1 and 2 give ", " and i = 3 gives " or ": "mm, um, mil or in".
            list += i + 1 < units.size() ? ", " : language == Language::Czech ? " nebo " : " or ";
        }
        const UnitDescription& unit = Describe(units[i]);
        // Czech messages show the symbol "µm", English ones the ASCII identifier "um"; FindUnit
        // takes both.
        list += language == Language::Czech ? unit.symbol : unit.identifier;
    }
    return list;
}

// Describe looks the rows up by the enumerators' values.
constexpr bool RowsInOrder() {
    for (std::size_t i = 0; i < kUnits.size(); ++i) {
        if (kUnits[i].unit != static_cast<Unit>(i)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < kQuantities.size(); ++i) {
        if (kQuantities[i].quantity != static_cast<Quantity>(i)) {
            return false;
        }
    }
    return true;
}
// A row moved without its enumerator stops the build here; otherwise Describe, which indexes
// without a search, would return another unit's row.
static_assert(RowsInOrder());

}  // namespace

const UnitDescription& Describe(Unit unit) noexcept {
    return kUnits[static_cast<std::size_t>(unit)];
}

const QuantityDescription& Describe(Quantity quantity) noexcept {
    return kQuantities[static_cast<std::size_t>(quantity)];
}

std::span<const Unit> UnitsOf(Quantity quantity) noexcept {
    // Without a default label a compiler can warn about a new quantity that has no case. The two
    // lengths in metres and feet leave the switch for the return below it.
    switch (quantity) {
        case Quantity::Diameter:
            return kDiameterUnits;
        case Quantity::Thickness:
            return kThicknessUnits;
        case Quantity::Pitch:
        case Quantity::Leader:
            return kPitchUnits;
        case Quantity::Speed:
            return kSpeedUnits;
        case Quantity::WebLength:
        case Quantity::RibbonLength:
            break;
    }
    return kWebLengthUnits;
}

std::optional<Quantity> QuantityOfField(std::string_view identifier) noexcept {
    for (const FieldQuantity& field : kFieldQuantities) {
        if (field.identifier == identifier) {
            return field.quantity;
        }
    }
    return std::nullopt;
}

std::optional<Unit> FindUnit(Quantity quantity, std::string_view typed) noexcept {
    for (const Unit unit : UnitsOf(quantity)) {
        // The bytes are compared, so "µm" matches with the micro sign U+00B5, as in the table, but
        // not with the Greek letter mu U+03BC.
        if (Describe(unit).identifier == typed || Describe(unit).symbol == typed) {
            return unit;
        }
    }
    return std::nullopt;
}

std::string FactorText(Unit unit, char separator) {
    const UnitDescription& description = Describe(unit);
    std::string factor(description.factor);
    for (char& c : factor) {
        if (c == '.') {
            c = separator;
        }
    }
    std::string text = "1 ";
    text += description.symbol;
    text += " = ";
    text += factor;
    // A divisor of 1 is left out, so the fraction shows just where the factor alone is not the
    // whole conversion, as in "1000/60".
    if (description.divisor != 1) {
        text += '/';
        text += std::to_string(description.divisor);
    }
    text += ' ';
    text += description.base;
    return text;
}

std::string CaptionInUnit(std::string_view caption, Unit unit) {
    const std::string_view symbol = Describe(unit).symbol;
    const std::size_t open = caption.rfind('[');
    // The last bracket counts as the unit's just when it closes the caption. "A [b] c" therefore
    // keeps its bracket and gets the unit appended.
    if (open != std::string_view::npos && caption.ends_with(']')) {
        return std::string(caption.substr(0, open + 1)) + std::string(symbol) + ']';
    }
    return std::string(caption) + " [" + std::string(symbol) + ']';
}

std::string UnknownUnitMessage(Quantity quantity, std::string_view typed, Language language) {
    const std::string quoted = "'" + std::string(typed) + "'";
    if (language == Language::Czech) {
        // The Czech sentence needs the quantity's name in the genitive, which is why the table
        // holds that form and not the nominative.
        return quoted + " není jednotka " + std::string(Describe(quantity).czechGenitive) +
               "; zadejte " + UnitList(quantity, language);
    }
    return quoted + " is not a unit of the " + std::string(Describe(quantity).englishName) +
           "; use " + UnitList(quantity, language);
}

std::string NotANumberMessage(std::string_view caption, std::string_view typed, char separator,
                              Language language) {
    const std::string start = std::string(caption) + ": '" + std::string(typed) + "' ";
    // The std::string comes first because "'" + separator would add the character's code to a
    // pointer instead of joining texts.
    const std::string quotedSeparator = std::string("'") + separator + "'";
    if (language == Language::Czech) {
        return start + "není číslo (desetinný oddělovač je " + quotedSeparator + ")";
    }
    return start + "is not a number (the decimal separator is " + quotedSeparator + ")";
}

}  // namespace tuvek
