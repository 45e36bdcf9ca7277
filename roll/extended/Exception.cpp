#include "extended/Exception.h"

namespace tuvek {

EConvertError EConvertError::ForText(const std::string& text) {
    return EConvertError("'" + text + "' is not a valid floating point value");
}

// Out of line, so that the stores in the loop stay small.
void ThrowOverflow() {
    throw EOverflow();
}

}  // namespace tuvek
