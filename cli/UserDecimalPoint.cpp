#include "UserDecimalPoint.h"

#include <clocale>

namespace tuvek {

std::string UserDecimalPoint() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    // glibc refuses the whole of LC_ALL when any one category names a locale that is not
    // installed (say LC_MESSAGES); the separator needs only LC_NUMERIC. When that fails
    // too, the previous locale stays in force and gives the answer.
    if (std::setlocale(LC_ALL, "") == nullptr) {
        std::setlocale(LC_NUMERIC, "");
    }
    const char* decimalPoint = std::localeconv()->decimal_point;
    std::string point = decimalPoint != nullptr ? decimalPoint : "";
    std::setlocale(LC_ALL, previous.c_str());
    return point;
}

}  // namespace tuvek
