#include "planning/PlanningInputs.h"

#include <string>

#include "extended/Extended.h"
#include "extended/SoftExtended.h"
#include "planning/PlanningFields.h"
#include "text/NumberText.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

[[noreturn]] void Refuse(std::size_t input, std::string_view text, std::string_view czech,
                         std::string_view english) {
    const std::string quoted = "'" + std::string(text) + "' ";
    throw PlanningError(input, {quoted + std::string(czech), quoted + std::string(english)});
}

}  // namespace

template <class X>
double ReadPlanningNumber(std::size_t input, std::string_view text, char separator) {
    double value = 0;
    try {
        value = BasicParseNumber<X>(text, separator);
    } catch (const EConvertError&) {
        Refuse(input, text, "není číslo", "is not a number");
    } catch (const EOverflow&) {
        Refuse(input, text, "je mimo rozsah čísel", "is beyond the range of numbers");
    }
    if (kPlanningInputs[input].kind == PlanningInputKind::Metres) {
        if (!(value > 0)) {
            Refuse(input, text, "není větší než 0", "is not above 0");
        }
    } else if (value < 0) {
        Refuse(input, text, "je menší než 0", "is below 0");
    }
    return value;
}

std::uint64_t ReadPlanningCount(std::size_t input, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    const std::size_t first = i;
    std::uint64_t value = 0;
    bool tooLarge = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (!tooLarge) {  // 18 digits and one more still fit in 64 bits
            value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
            tooLarge = value > kMaxCount;
        }
    }
    const bool digits = i > first;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    if (i != text.size() || !digits || tooLarge || value == 0) {
        const std::string limit = std::to_string(kMaxCount);
        Refuse(input, text, "není celé číslo od 1 do " + limit,
               "is not a whole number from 1 to " + limit);
    }
    return value;
}

DecimalGrid ReadPlanningStep(std::size_t input, std::string_view text, char separator) {
    const std::optional<DecimalGrid> grid = DecimalGrid::Read(text, separator);
    if (!grid.has_value()) {
        Refuse(input, text,
               "není krok: číslo větší než 0 bez znaménka a exponentu, nejvýše 9 desetinných "
               "míst a 18 číslic",
               "is not a step: a number above 0 without sign or exponent, with at most 9 "
               "decimals and 18 digits");
    }
    return *grid;
}

std::optional<PlanningMessage> CheckPlanningInput(std::size_t input, std::string_view text,
                                                  char separator) {
    try {
        switch (kPlanningInputs[input].kind) {
            case PlanningInputKind::Millimetres:
            case PlanningInputKind::Metres:
                ReadPlanningNumber<Extended>(input, text, separator);
                break;
            case PlanningInputKind::Count:
                ReadPlanningCount(input, text);
                break;
            case PlanningInputKind::Step:
                ReadPlanningStep(input, text, separator);
                break;
        }
    } catch (const PlanningError& error) {
        return error.Texts();
    }
    return std::nullopt;
}

template double ReadPlanningNumber<SoftExtended>(std::size_t, std::string_view, char);
#if TUVEK_NATIVE_EXTENDED
template double ReadPlanningNumber<NativeExtended>(std::size_t, std::string_view, char);
#endif

}  // namespace tuvek
