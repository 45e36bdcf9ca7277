#include "planning/PlanningFields.h"

#include <algorithm>

namespace tuvek {

std::optional<std::size_t> PlanningInputIndex(std::string_view identifier) {
    for (std::size_t i = 0; i < kPlanningInputCount; ++i) {
        if (kPlanningInputs[i].identifier == identifier) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> PlanningResultIndex(std::string_view identifier) {
    for (std::size_t i = 0; i < kPlanningResultCount; ++i) {
        if (kPlanningResults[i].identifier == identifier) {
            return i;
        }
    }
    return std::nullopt;
}

const PlanningModeDescription& DescriptionOf(PlanningMode mode) {
    return *std::find_if(kPlanningModes.begin(), kPlanningModes.end(),
                         [mode](const PlanningModeDescription& m) { return m.mode == mode; });
}

std::string WithSeparator(std::string_view defaultText, char separator) {
    std::string text(defaultText);
    std::replace(text.begin(), text.end(), ',', separator);
    return text;
}

}  // namespace tuvek
