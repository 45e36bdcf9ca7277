#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "planning/DecimalGrid.h"
#include "planning/PlanningError.h"
#include "planning/PlanningUnits.h"
#include "text/ExactDecimal.h"
#include "text/UnitText.h"

namespace tuvek {

// Reading the texts of a question's figures, each by its kind (kPlanningInputs) and in its
// unit, converted exactly to the base unit before it is read (BaseUnitText): a text typed
// in inches reads as its millimetre text typed. Unlike the roll's own fields, whose texts
// count as 0 when they are no numbers (unless a front end asks otherwise), a planning input
// that cannot be read is an error: each function throws PlanningError naming the figure,
// with a message that quotes the text as typed. `identifier` names a row of
// kPlanningInputs of the function's kind, `unit` is a unit of its quantity.

// A Millimetres input (at least zero) or a Metres input (above zero), in mm: a length of
// web in m or ft is converted exactly to mm (× 1000, × 304.8) and read once, +∞ where
// that leaves the double range (docs/units.md, claim 12).
//   ReadPlanningNumber<X>("Nabeh", "12,5", Unit::Millimetre, ',')   12.5
//   ReadPlanningNumber<X>("Nabeh", "0,5", Unit::Inch, ',')          12.7
//   ReadPlanningNumber<X>("CilDelka", "0,1", Unit::Metre, ',')      100
//   ReadPlanningNumber<X>("CilDelka", "1000", Unit::Foot, ',')      304800
//   ReadPlanningNumber<X>("Nabeh", "-1", …)       throws: "'-1' is below 0"
//   ReadPlanningNumber<X>("CilDelka", "0", …)     throws: "'0' is not above 0"
//   ReadPlanningNumber<X>("Nabeh", "abc", …)      throws: "'abc' is not a number"
//   ReadPlanningNumber<X>("Nabeh", "1E400", …)    throws: "'1E400' is beyond the range of numbers"
template <class X>
double ReadPlanningNumber(std::string_view identifier, std::string_view text, Unit unit,
                          char separator);

// A length of web (a Metres input) as the exact decimal of its millimetres, for the
// ribbons' exact counts; throws as ReadPlanningNumber does.
//   ReadPlanningLength<X>("DelkaPasky", "1476", Unit::Foot, ',')   4498848 × 10^-1
template <class X>
ExactDecimal ReadPlanningLength(std::string_view identifier, std::string_view text, Unit unit,
                                char separator);

// A Count: blanks (character 32), the digits of a whole number from 1 to kMaxCount,
// blanks.
//   ReadPlanningCount("VedleSebe", " 12 ")   12
//   ReadPlanningCount("VedleSebe", "0")
//       throws: "'0' is not a whole number from 1 to 999999999999999999"
//   ReadPlanningCount("VedleSebe", "1,5")    throws likewise
std::uint64_t ReadPlanningCount(std::string_view identifier, std::string_view text);

// A Step, in the unit of the field that it steps (DecimalGrid::Read).
//   ReadPlanningStep("KrokPrumeru", "0,01", Unit::Millimetre, ',')   the grid of hundredths
//   ReadPlanningStep("KrokPrumeru", "-1", Unit::Millimetre, ',')     throws: "'-1' is not a
//       step: a number above 0 without sign or exponent, with at most 9 decimals and 18
//       digits"
DecimalGrid ReadPlanningStep(std::string_view identifier, std::string_view text, Unit unit,
                             char separator);

// The text of a roll's field (or of a part of the pitch) given in `unit`, in its base unit,
// for the forward calculation to read: under CountsAsZero a text that is no number stays one
// (and counts as 0 there), under IsAnError it throws PlanningError naming the field.
//   RollFieldText<X>("Vnitrni", "3", Unit::Inch, ',', NoNumber::IsAnError)     "76,2"
//   RollFieldText<X>("Vnitrni", "x", Unit::Inch, ',', NoNumber::CountsAsZero)  "x"
//   RollFieldText<X>("Vnitrni", "x", Unit::Inch, ',', NoNumber::IsAnError)
//       throws: "'x' is not a number"
template <class X>
std::string RollFieldText(std::string_view identifier, std::string_view text, Unit unit,
                          char separator, NoNumber rule);

// The pitch's text from the label's length and the gap, each in its unit: their exact sum
// (PitchText). Under IsAnError a part that is no number throws PlanningError naming it
// ("DelkaEtikety" or "Mezera"), and so does a sum beyond the extended range (naming the
// label's length).
//   PitchFromParts<X>("60", Unit::Millimetre, "3", Unit::Millimetre, ',', …)   "63"
//   PitchFromParts<X>("2,375", Unit::Inch, "0,125", Unit::Inch, ',', …)       "63,5"
template <class X>
std::string PitchFromParts(std::string_view labelLength, Unit lengthUnit, std::string_view gap,
                           Unit gapUnit, char separator, NoNumber rule);

// Whether the text of a figure would be read: nothing when it would, else why not. For a
// planning input by its kind, in its unit; for a roll's field and the pitch's parts,
// whether it is a number within the double range (under CountsAsZero a text that is not
// counts as 0, and the front end may show this message beside it).
//   CheckPlanningInput("VedleSebe", "3", ',', units)    nothing
//   CheckPlanningInput("VedleSebe", "x", ',', units)
//       {"'x' není celé číslo od 1 do …", "'x' is not a whole number from 1 to …"}
//   CheckPlanningInput("Tloustka", "0.12", ',', units)
//       {"'0.12' není číslo", "'0.12' is not a number"}
std::optional<PlanningMessage> CheckPlanningInput(std::string_view identifier,
                                                  std::string_view text, char separator,
                                                  const PlanningUnits& units = PlanningUnits());

}  // namespace tuvek
