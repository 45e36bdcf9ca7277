#include "planning/PlanningError.h"

#include <utility>

namespace tuvek {

PlanningError::PlanningError(std::size_t input, PlanningMessage texts)
    : Exception(texts.english), input_(input), texts_(std::move(texts)) {}

}  // namespace tuvek
