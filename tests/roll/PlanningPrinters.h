#pragma once

// How GoogleTest shows planning's values in its messages.

#include <ostream>

#include "text/BigNatural.h"

namespace tuvek {

inline void PrintTo(const BigNatural& number, std::ostream* out) {
    *out << number.DecimalText();
}

}  // namespace tuvek
