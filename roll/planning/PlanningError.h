#pragma once

#include <cstddef>
#include <string>

#include "extended/Exception.h"

namespace tuvek {

// A text in both of the program's languages: Czech for the web page, English for
// tuvek-roll.
struct PlanningMessage {
    std::string czech;
    std::string english;

    friend bool operator==(const PlanningMessage&, const PlanningMessage&) = default;
};

// A planning input whose text cannot be read: which input (its place in kPlanningInputs)
// and why, in both languages. Message() is the English text.
//
//   PlanningError(2, {"'0' není celé číslo od 1 do …", "'0' is not a whole number from 1 to …"})
class PlanningError : public Exception {
public:
    PlanningError(std::size_t input, PlanningMessage texts);

    std::size_t Input() const noexcept { return input_; }
    const PlanningMessage& Texts() const noexcept { return texts_; }

private:
    std::size_t input_;
    PlanningMessage texts_;
};

}  // namespace tuvek
