/*
 * Builds a conversion error whose message quotes the given text unchanged.
 */
#include "Exception.h"

namespace tuvek {

EConvertError EConvertError::ForText(const std::string& text) {
    return EConvertError("'" + text + "' is not a valid floating point value");
}

}  // namespace tuvek
