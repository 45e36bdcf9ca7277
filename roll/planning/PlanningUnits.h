#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calculation/RollFields.h"
#include "planning/PlanningFields.h"
#include "text/Units.h"

namespace tuvek {

// The figures of a planning question are the roll's fields (kRollFields), the planning
// inputs (kPlanningInputs), the length of the web that the results show ("Delka",
// kRollResults) and the planning results (kPlanningResults), each named by its identifier.
// Those of a quantity have a unit of their own (their quantity's units, Units.h); a step
// takes the unit of the field that it steps, a result that of its `unitOf`; a count has
// none.

// What a figure with a unit of its own measures; nothing for every other name.
//   QuantityOf("Vnitrni")       Quantity::Diameter
//   QuantityOf("Delka")         Quantity::WebLength
//   QuantityOf("DelkaPasky")    Quantity::RibbonLength
//   QuantityOf("KrokPrumeru")   nothing (its unit is that of "Vnejsi")
std::optional<Quantity> QuantityOf(std::string_view identifier);

// The name of the figure with a unit of its own whose unit this one is given or shown in:
// itself, the field that a step steps, a result's unitOf; empty for a count and for any
// other name.
//   UnitFigureOf("KrokTloustky")     "Tloustka"
//   UnitFigureOf("NejmensiVnejsi")   "Vnejsi"
//   UnitFigureOf("VedleSebe")        ""
std::string_view UnitFigureOf(std::string_view identifier);

// The name of a figure's option on tuvek-roll's command line, without its dashes: a
// planning input's option, the roll's operand in lower case for its fields, "web-length"
// for the length of the web; the option for its unit is that name and "-unit". Empty for
// any other name.
//   FigureOption("Vnejsi")     "outer"       (and "outer-unit")
//   FigureOption("Mezera")     "gap"
//   FigureOption("Delka")      "web-length"  (and "web-length-unit")
std::string FigureOption(std::string_view identifier);

// The unit of every figure of a question. Every figure starts in its quantity's base
// unit: mm, mm/s, m.
class PlanningUnits {
public:
    PlanningUnits();

    // The unit in which the figure named `identifier` is given or shown (UnitFigureOf);
    // nothing for a count and for any other name.
    //   units.Of("Tloustka")       Unit::Millimetre
    //   units.Of("KrokTloustky")   Unit::Mil, after units.Set("Tloustka", Unit::Mil)
    //   units.Of("DelkaOKrok")     Unit::Foot, after units.Set("Delka", Unit::Foot)
    //   units.Of("VedleSebe")      nothing
    std::optional<Unit> Of(std::string_view identifier) const;

    // Gives a figure with a unit of its own a unit of its quantity. Throws PlanningError
    // naming the figure, with UnknownUnitMessage, for a unit that its quantity does not
    // have or a figure that has no unit of its own.
    //   units.Set("Tloustka", Unit::Mil)
    //   units.Set("Vnejsi", Unit::Mil)
    //       throws: "'mil' is not a unit of the diameter; use mm or in"
    void Set(std::string_view identifier, Unit unit);
    // The same for a unit as typed, its identifier or its symbol (FindUnit).
    //   units.Set("Rychlost", "m/min")
    //   units.Set("Rychlost", "ips")
    //       throws: "'ips' is not a unit of the speed; use mm/s, in/s or m/min"
    void Set(std::string_view identifier, std::string_view typed);

    friend bool operator==(const PlanningUnits&, const PlanningUnits&) = default;

private:
    // By place: the roll's fields, the length of the web, the planning inputs.
    static constexpr std::size_t kPlaces = kFieldCount + 1 + kPlanningInputCount;
    static std::optional<std::size_t> PlaceOf(std::string_view identifier);

    std::array<Unit, kPlaces> units_{};
};

// A figure's caption, with its unit where it has one.
//   CaptionOf("Tloustka", units, Language::Czech)           "Tloušťka etikety [mil]"
//   CaptionOf("NejmensiVnejsi", units, Language::English)   "Smallest outer diameter [in]"
//   CaptionOf("VedleSebe", units, Language::Czech)          "Etiket vedle sebe"
// Empty for a name that is no figure's.
std::string CaptionOf(std::string_view identifier, const PlanningUnits& units, Language language);

// What a figure's field starts with, in its unit, with `separator` for the decimal
// comma: the table's default text. A step in another unit than its base unit starts at the
// largest power of ten in that unit that is not coarser than its default in the base unit,
// so that the answer is at least as fine (docs/units.md, claim 13). Empty for a name that
// is no figure's.
//   DefaultText("KrokPrumeru", units, ',')    "0,01" in mm, "0,0001" in inches
//   DefaultText("KrokTloustky", units, '.')   "0.001" in mm, "1" in µm, "0.01" in mils,
//                                             "0.00001" in inches
//   DefaultText("Tloustka", units, '.')       "0.12" in any unit
std::string DefaultText(std::string_view identifier, const PlanningUnits& units, char separator);

}  // namespace tuvek
