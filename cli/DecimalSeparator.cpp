#include "DecimalSeparator.h"

#include <clocale>
#include <string>

namespace tuvek {

char DecimalSeparatorOf(const char* decimalPoint) noexcept {
    if (decimalPoint == nullptr || decimalPoint[0] == '\0' || decimalPoint[1] != '\0') {
        return '.';
    }
    return decimalPoint[0];
}

char UserDecimalSeparator() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    // glibc refuses the whole of LC_ALL when any one category names a locale that is not
    // installed (say LC_MESSAGES); the separator needs only LC_NUMERIC. When that fails
    // too, the previous locale stays in force and gives the answer.
    if (std::setlocale(LC_ALL, "") == nullptr) {
        std::setlocale(LC_NUMERIC, "");
    }
    const char separator = DecimalSeparatorOf(std::localeconv()->decimal_point);
    std::setlocale(LC_ALL, previous.c_str());
    return separator;
}

}  // namespace tuvek
