#pragma once

// How GoogleTest shows planning's values in its messages.

#include <ostream>

#include "planning/PlanningError.h"
#include "text/BigNatural.h"

namespace tuvek {

inline void PrintTo(const BigNatural& number, std::ostream* out) {
    *out << number.DecimalText();
}

inline void PrintTo(const PlanningMessage& message, std::ostream* out) {
    *out << "{\"" << message.czech << "\", \"" << message.english << "\"}";
}

}  // namespace tuvek
