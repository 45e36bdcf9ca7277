#pragma once

// The units in which a planner may give the roll's figures, described once for every
// front end: the options and help of tuvek-roll and the unit choices of the web page are
// built from this table. The window keeps millimetres.
//
//   Describe(Unit::Inch).symbol           "in"
//   Describe(Unit::Inch).factor           "25.4"   (1 in = 25.4 mm, exactly)
//   Describe(Unit::MetrePerMinute)        factor "1000", divisor 60: 1 m/min = 1000/60 mm/s
//   FindUnit(Quantity::Thickness, "µm")   Unit::Micrometre (the identifier "um" too)
//   FindUnit(Quantity::Diameter, "mil")   nothing: a diameter is not given in mils

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tuvek {

enum class Unit {
    Millimetre,
    Inch,
    Micrometre,
    Mil,
    MillimetrePerSecond,
    InchPerSecond,
    MetrePerMinute,
    Metre,
    Foot,
};

struct UnitDescription {
    Unit unit;
    // What the command line takes, in ASCII: "mm", "in", "um", "mil", "in/s", "m/min", "ft".
    std::string_view identifier;
    // The unit's name, in the plural, in Czech and English: "palce", "inches".
    std::string_view caption;
    std::string_view englishCaption;
    // What captions and results show, in UTF-8: "in", "µm".
    std::string_view symbol;
    // One of the unit in the base unit: factor / divisor exactly, the factor a decimal
    // text written with ".". The divisor is 1 but where no finite decimal is exact.
    std::string_view factor;
    std::uint32_t divisor;
    // The base unit's symbol: "mm" for lengths, "mm/s" for speeds, "m" for the length of
    // the web (a result).
    std::string_view base;
};

inline constexpr std::array<UnitDescription, 9> kUnits{{
    {Unit::Millimetre, "mm", "milimetry", "millimetres", "mm", "1", 1, "mm"},
    {Unit::Inch, "in", "palce", "inches", "in", "25.4", 1, "mm"},
    {Unit::Micrometre, "um", "mikrometry", "micrometres", "\xC2\xB5m", "0.001", 1, "mm"},
    {Unit::Mil, "mil", "mily (tisíciny palce)", "mils (thousandths of an inch)", "mil", "0.0254", 1,
     "mm"},
    {Unit::MillimetrePerSecond, "mm/s", "milimetry za sekundu", "millimetres per second", "mm/s",
     "1", 1, "mm/s"},
    {Unit::InchPerSecond, "in/s", "palce za sekundu", "inches per second", "in/s", "25.4", 1,
     "mm/s"},
    {Unit::MetrePerMinute, "m/min", "metry za minutu", "metres per minute", "m/min", "1000", 60,
     "mm/s"},
    {Unit::Metre, "m", "metry", "metres", "m", "1", 1, "m"},
    {Unit::Foot, "ft", "stopy", "feet", "ft", "0.3048", 1, "m"},
}};

// The row of kUnits for a unit.
const UnitDescription& Describe(Unit unit) noexcept;

// What a figure measures, which decides the units it may be given in. The label length and
// the gap that make up a pitch are given in the pitch's units.
enum class Quantity {
    Diameter,      // the outer diameter and the core
    Thickness,     // the label web's
    Pitch,         // the label's pitch, its length and the gap
    Speed,         // the print speed
    WebLength,     // the length of the web: a result, and a length wanted or on a box
    Leader,        // the web without labels at either end of the roll, the leader and trailer
    RibbonLength,  // the length of a thermal-transfer ribbon
};

struct QuantityDescription {
    Quantity quantity;
    std::string_view englishName;    // "thickness"
    std::string_view czechGenitive;  // "tloušťky", as in "jednotka tloušťky"
};

inline constexpr std::array<QuantityDescription, 7> kQuantities{{
    {Quantity::Diameter, "diameter", "průměru"},
    {Quantity::Thickness, "thickness", "tloušťky"},
    {Quantity::Pitch, "pitch", "rozteče"},
    {Quantity::Speed, "speed", "rychlosti"},
    {Quantity::WebLength, "length of the web", "délky pásu"},
    {Quantity::Leader, "web without labels", "pásu bez etiket"},
    {Quantity::RibbonLength, "length of the ribbon", "délky pásky"},
}};

const QuantityDescription& Describe(Quantity quantity) noexcept;

// The units of a quantity, its base unit first:
//   Diameter mm, in; Thickness mm, µm, mil, in; Pitch mm, in; Speed mm/s, in/s, m/min;
//   WebLength m, ft; Leader mm, in; RibbonLength m, ft.
std::span<const Unit> UnitsOf(Quantity quantity) noexcept;

// What the field or result of kRollFields and kRollResults with this identifier measures:
//   QuantityOfField("Tloustka")   Quantity::Thickness
//   QuantityOfField("Delka")      Quantity::WebLength
//   QuantityOfField("Etiket")     nothing (a count)
std::optional<Quantity> QuantityOfField(std::string_view identifier) noexcept;

// The unit of the quantity named by `typed`, its identifier or its symbol, exactly (case
// included); nothing when the quantity has no such unit.
//   FindUnit(Quantity::Speed, "m/min")   Unit::MetrePerMinute
//   FindUnit(Quantity::Speed, "ips")     nothing
//   FindUnit(Quantity::Pitch, "IN")      nothing
std::optional<Unit> FindUnit(Quantity quantity, std::string_view typed) noexcept;

enum class Language { Czech, English };

// "1 in = 25.4 mm", "1 m/min = 1000/60 mm/s", with the separator given for the factor's
// point; what a help text or a unit's tooltip shows.
std::string FactorText(Unit unit, char separator);

// A caption with its unit in brackets, given in another unit: the bracket's content is
// replaced, or the bracket is added when there is none.
//   CaptionInUnit("Tloušťka etikety [mm]", Unit::Mil)   "Tloušťka etikety [mil]"
//   CaptionInUnit("Mezera", Unit::Inch)                 "Mezera [in]"
std::string CaptionInUnit(std::string_view caption, Unit unit);

// The messages for a unit that the quantity does not have and for a text that is no
// number. The typed texts go in as given: a front end that shows control characters
// otherwise escapes them first.
//   UnknownUnitMessage(Quantity::Thickness, "cm", Language::English)
//     "'cm' is not a unit of the thickness; use mm, um, mil or in"
//   UnknownUnitMessage(Quantity::Thickness, "cm", Language::Czech)
//     "'cm' není jednotka tloušťky; zadejte mm, µm, mil nebo in"
//   NotANumberMessage("Mezera [in]", "0.1x", ',', Language::English)
//     "Mezera [in]: '0.1x' is not a number (the decimal separator is ',')"
//   NotANumberMessage("Mezera [in]", "0.1x", ',', Language::Czech)
//     "Mezera [in]: '0.1x' není číslo (desetinný oddělovač je ',')"
std::string UnknownUnitMessage(Quantity quantity, std::string_view typed, Language language);
std::string NotANumberMessage(std::string_view caption, std::string_view typed, char separator,
                              Language language);

}  // namespace tuvek
