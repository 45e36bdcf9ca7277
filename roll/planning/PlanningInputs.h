#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "planning/DecimalGrid.h"
#include "planning/PlanningError.h"

namespace tuvek {

// Reading the texts of the planning inputs (kPlanningInputs), each by its kind. Unlike the
// roll's own fields, whose texts count as 0 when they are no numbers, a planning input
// that cannot be read is an error: each function throws PlanningError with the input's
// place in kPlanningInputs and a message that quotes the text.

// A Millimetres input (at least zero) or a Metres input (above zero), read as the roll's
// fields are read.
//   ReadPlanningNumber<X>(0, "12,5", ',')   12.5
//   ReadPlanningNumber<X>(0, "-1", ',')     throws: "'-1' is below 0"
//   ReadPlanningNumber<X>(5, "0", ',')      throws: "'0' is not above 0"
//   ReadPlanningNumber<X>(0, "abc", ',')    throws: "'abc' is not a number"
//   ReadPlanningNumber<X>(0, "1E400", ',')  throws: "'1E400' is beyond the range of numbers"
template <class X>
double ReadPlanningNumber(std::size_t input, std::string_view text, char separator);

// A Count: blanks (character 32), the digits of a whole number from 1 to kMaxCount,
// blanks.
//   ReadPlanningCount(2, " 12 ")   12
//   ReadPlanningCount(2, "0")      throws: "'0' is not a whole number from 1 to 999999999999999999"
//   ReadPlanningCount(2, "1,5")    throws likewise
std::uint64_t ReadPlanningCount(std::size_t input, std::string_view text);

// A Step (DecimalGrid::Read).
//   ReadPlanningStep(6, "0,01", ',')   the grid of hundredths
//   ReadPlanningStep(6, "-1", ',')     throws: "'-1' is not a step: …"
DecimalGrid ReadPlanningStep(std::size_t input, std::string_view text, char separator);

// Whether the text of the input would be read: nothing when it would, else why not.
//   CheckPlanningInput(2, "3", ',')   nothing
//   CheckPlanningInput(2, "x", ',')   {"'x' není celé číslo od 1 do …", "'x' is not a whole …"}
std::optional<PlanningMessage> CheckPlanningInput(std::size_t input, std::string_view text,
                                                  char separator);

}  // namespace tuvek
