#pragma once

// The figures of a planning question in the order in which the web page passes their texts
// and units to its core (TuvekPlan, web/RollExports.cpp) and in which the build writes them
// into the page's table (kPlanFigures of tuvek-fields.js, web/PageFields.cpp): the roll's
// fields (kRollFields), the length of the web (the first of kRollResults: a unit, no
// text), the planning inputs (kPlanningInputs).
//
//   kPlanFigures[0]                         "Vnejsi"
//   kPlanFigures[tuvek::kFieldCount]        "Delka"
//   kPlanFigures[tuvek::kFieldCount + 1]    "Nabeh"

#include <array>
#include <cstddef>
#include <string_view>

#include "calculation/RollFields.h"
#include "planning/PlanningFields.h"

namespace tuvek::web {

inline constexpr std::size_t kPlanFigureCount = kFieldCount + 1 + kPlanningInputCount;

namespace detail {

constexpr std::array<std::string_view, kPlanFigureCount> PlanFigures() {
    std::array<std::string_view, kPlanFigureCount> figures{};
    std::size_t next = 0;
    for (const FieldDescription& field : kRollFields) {
        figures[next++] = field.identifier;
    }
    figures[next++] = kRollResults[0].identifier;
    for (const PlanningInputDescription& input : kPlanningInputs) {
        figures[next++] = input.identifier;
    }
    return figures;
}

}  // namespace detail

inline constexpr std::array<std::string_view, kPlanFigureCount> kPlanFigures =
    detail::PlanFigures();

}  // namespace tuvek::web
