/*
 * Searches the constant planning tables from the front and adapts their entries for callers.
 * InputsOf starts from the row that DescriptionOf finds; the index lookups match identifiers
 * exactly, case included.
 */
#include "planning/PlanningFields.h"

#include <algorithm>

namespace tuvek {

std::vector<std::string_view> InputsOf(PlanningMode mode, PitchForm form) {
    std::vector<std::string_view> inputs;
    for (const std::string_view input : DescriptionOf(mode).inputs) {
        if (input == "Roztec" && form == PitchForm::LabelAndGap) {
            inputs.insert(inputs.end(), kPitchParts.begin(), kPitchParts.end());
        } else if (!input.empty()) {
            // Empty names pad the array of nine: Ribbons fills four places, so five are skipped.
            inputs.push_back(input);
        }
    }
    return inputs;
}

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
    // The result is dereferenced unchecked, so a new mode needs its row in kPlanningModes; each
    // present enumerator has one.
    return *std::find_if(kPlanningModes.begin(), kPlanningModes.end(),
                         [mode](const PlanningModeDescription& m) { return m.mode == mode; });
}

std::string WithSeparator(std::string_view defaultText, char separator) {
    std::string text(defaultText);
    // Every comma is replaced, so the text may hold none but the decimal one.
    std::replace(text.begin(), text.end(), ',', separator);
    return text;
}

}  // namespace tuvek
