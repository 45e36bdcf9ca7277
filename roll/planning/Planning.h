#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/RollCalculation.h"
#include "extended/Extended.h"
#include "planning/PlanningError.h"
#include "planning/PlanningFields.h"

namespace tuvek {

// The texts of a planning question: the roll's five fields and the planning inputs, each in
// the order of its table (kRollFields, kPlanningInputs). A mode reads only its own inputs
// (kPlanningModes); the others may hold anything.
struct PlanningTexts {
    RollTexts roll;
    std::array<std::string, kPlanningInputCount> inputs;

    // Every field and input at its default text, decimal fractions written with
    // `separator` (the roll's thickness too, unlike the window's field).
    static PlanningTexts Defaults(char separator);

    // The text of the input or roll field named `identifier`; nothing for another name.
    //   texts.Text("Roztec")      &texts.roll.pitch
    //   texts.Text("CilEtiket")   &texts.inputs[4]
    std::string* Text(std::string_view identifier);
    const std::string* Text(std::string_view identifier) const;
};

// What a question gives: its results' texts, in the order of the mode's results, or why
// the target cannot be met (then no results).
struct PlanningAnswer {
    std::vector<std::string> results;
    std::optional<PlanningMessage> unreached;

    friend bool operator==(const PlanningAnswer&, const PlanningAnswer&) = default;
};

// Answers one question in the extended type X.
//
// The roll's fields are read as the forward calculation reads them (a text that is no
// number counts as 0); the print speed plays no part, as it changes no label and no
// length. Counts are written in full ("4108"); lengths as the roll's "Délka pásu" is, in
// metres ("258,836"); outer diameters and thicknesses as the points of their grid
// ("200,00", "0,120"). A roll that never ends shows "∞" where it counts. Where a figure is
// missing (one step thicker than the grid's largest), it reads "–".
//
//   Labels: a roll of 258835.60009999643 mm of web (200, 20, 0,12), leader and trailer
//     0, pitch 62,993, 2 across, an order of 100000   {"4108", "8216", "13"}
//   OuterForLabels: 20, 0,12, 63, 5000 labels, 1 across, no leader or trailer, step 0,01
//     {"220,41", "5000", "315,023", "220,40", "4998", "314,934"}
//   ThicknessForLabels: 200, 20, 63, 4108 labels, step 0,001
//     {"0,120", "4108", "258,836", "0,121", …}
//
// Throws PlanningError for a planning input that cannot be read (its kind's rule), and
// EOverflow for a roll field whose number lies beyond the double range, or when the
// length of the roll in Labels mode leaves it (as the forward calculation does).
template <class X>
PlanningAnswer BasicPlan(PlanningMode mode, const PlanningTexts& texts, char separator);

inline PlanningAnswer Plan(PlanningMode mode, const PlanningTexts& texts, char separator) {
    return BasicPlan<Extended>(mode, texts, separator);
}

// What a result shows where the figure does not exist.
inline constexpr std::string_view kNoFigureText = "\xE2\x80\x93";  // U+2013, in UTF-8

}  // namespace tuvek
