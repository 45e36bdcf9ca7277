#pragma once

#include <string>
#include <string_view>

#include "extended/Exception.h"

namespace tuvek {

// A text in both of the program's languages: Czech for the web page, English for
// tuvek-roll.
struct PlanningMessage {
    std::string czech;
    std::string english;

    friend bool operator==(const PlanningMessage&, const PlanningMessage&) = default;
};

// A figure of a planning question that cannot be read, or a unit that it cannot be given
// in: which figure (the identifier of its row in kRollFields, kPlanningInputs or, for the
// length of the web, kRollResults) and why, in both languages. Message() is the English
// text.
//
//   PlanningError("VedleSebe", {"'0' není celé číslo od 1 do …",
//                               "'0' is not a whole number from 1 to …"})
//   PlanningError("Tloustka", {"'cm' není jednotka tloušťky; zadejte mm, µm, mil nebo in",
//                              "'cm' is not a unit of the thickness; use mm, um, mil or in"})
class PlanningError : public Exception {
public:
    PlanningError(std::string_view identifier, PlanningMessage texts);

    const std::string& Identifier() const noexcept { return identifier_; }
    const PlanningMessage& Texts() const noexcept { return texts_; }

private:
    std::string identifier_;
    PlanningMessage texts_;
};

}  // namespace tuvek
