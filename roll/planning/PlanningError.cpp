/*
 * Builds the error, reading its English text for the base before moving both.
 */
#include "planning/PlanningError.h"

#include <utility>

namespace tuvek {

PlanningError::PlanningError(std::string_view identifier, PlanningMessage texts)
    : Exception(texts.english), identifier_(identifier), texts_(std::move(texts)) {}

}  // namespace tuvek
