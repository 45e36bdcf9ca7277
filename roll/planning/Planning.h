#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extended/Extended.h"
#include "planning/PlanningError.h"
#include "planning/PlanningFields.h"
#include "planning/PlanningRequest.h"

namespace tuvek {

// What a question gives: its results' texts, in the order of the mode's results, or why
// the target cannot be met (then no results).
struct PlanningAnswer {
    std::vector<std::string> results;
    std::optional<PlanningMessage> unreached;

    friend bool operator==(const PlanningAnswer&, const PlanningAnswer&) = default;
};

// Answers one question in the extended type X.
//
// Every figure is given in its unit and converted exactly to the base unit before it is
// read (docs/units.md). The roll's fields are read as the forward calculation reads them
// (a text that is no number counts as 0, unless the request says IsAnError); the print
// speed plays no part, as it changes no label and no length. Counts are written in full
// ("4108"); lengths as the roll's "Délka pásu" is, in metres ("258,836") or feet; outer
// diameters and thicknesses as the points of their grid, in their field's unit ("200,00",
// "0,120", "8,67" in). A roll that never ends shows "∞" where it counts. Where a figure is
// missing (one step thicker than the grid's largest), it reads "–".
//
//   Labels: a roll of 258835.60009999643 mm of web (200, 20, 0,12), leader and trailer
//     0, pitch 62,993, 2 across, an order of 100000   {"4108", "8216", "13"}
//   OuterForLabels: 20, 0,12, 63, 5000 labels, 1 across, no leader or trailer, step 0,01
//     {"220,41", "5000", "315,023", "220,40", "4998", "314,934"}
//   ThicknessForLabels: 200, 20, 63, 4108 labels, step 0,001
//     {"0,120", "4108", "258,836", "0,121", …}
//   ThicknessFromLabels: 200, 20, 63, 4108 on the box, 120 now, step 0,0001
//     {"0,1200", "4108", "258,836", "0,1201", "4105", "258,659", "1451", "91,431"}
//   OuterForLabels as above with the outer diameter in inches, step 0,0001 in
//     {"8,6773", "5000", "315,006", "8,6772", "4999", "314,999"}
//   Ribbons: pitch 63, 2 across, 450 m of ribbon, an order of 100000   {"14284", "8"}
//
// Throws PlanningError for a figure that cannot be read (a planning input by its kind's
// rule; a roll's field under IsAnError), and EOverflow for a roll's field whose number lies
// beyond the double range, or when the length of the roll in Labels mode leaves it (as the
// forward calculation does).
template <class X>
PlanningAnswer BasicPlan(const PlanningRequest& request);

inline PlanningAnswer Plan(const PlanningRequest& request) {
    return BasicPlan<Extended>(request);
}

// The question of the mode on these texts, in the base units, with the pitch given at once
// and the roll's fields read as the forward calculation reads them.
template <class X>
PlanningAnswer BasicPlan(PlanningMode mode, const PlanningTexts& texts, char separator) {
    PlanningRequest request;
    request.mode = mode;
    request.texts = texts;
    request.separator = separator;
    return BasicPlan<X>(request);
}

inline PlanningAnswer Plan(PlanningMode mode, const PlanningTexts& texts, char separator) {
    return BasicPlan<Extended>(mode, texts, separator);
}

// What a result shows where the figure does not exist.
inline constexpr std::string_view kNoFigureText = "\xE2\x80\x93";  // U+2013, in UTF-8

}  // namespace tuvek
