/*
 * Fills a planning question with the tables' default texts and finds a figure's text by name.
 * Table positions and array positions are the same, so an index from FieldIndex or
 * PlanningInputIndex serves directly.
 */
#include "planning/PlanningRequest.h"

#include <utility>

namespace tuvek {

PlanningTexts PlanningTexts::Defaults(char separator) {
    PlanningTexts texts;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        texts.roll[i] = WithSeparator(kRollFields[i].defaultText, separator);
    }
    for (std::size_t i = 0; i < kPlanningInputCount; ++i) {
        texts.inputs[i] = WithSeparator(kPlanningInputs[i].defaultText, separator);
    }
    return texts;
}

std::string* PlanningTexts::Text(std::string_view identifier) {
    // Casting const away is sound because this overload runs on a non-const object.
    return const_cast<std::string*>(std::as_const(*this).Text(identifier));
}

const std::string* PlanningTexts::Text(std::string_view identifier) const {
    if (const auto field = FieldIndex(identifier)) {
        return &roll[*field];
    }
    if (const auto input = PlanningInputIndex(identifier)) {
        return &inputs[*input];
    }
    return nullptr;
}

PlanningRequest PlanningRequest::Defaults(PlanningMode mode, char separator) {
    PlanningRequest request;
    request.mode = mode;
    request.texts = PlanningTexts::Defaults(separator);
    // Must be the separator the texts were just written with, or their decimals would be misread.
    request.separator = separator;
    return request;
}

}  // namespace tuvek
