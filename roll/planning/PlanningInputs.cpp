/*
 * Turns the typed texts of planning figures into numbers, exact decimals, counts and step grids,
 * or refuses them with a message in Czech and English. A length first becomes text in its base
 * unit, is then parsed to test its range, and is last read as an exact decimal, so the unit
 * conversion itself adds no rounding. Conversion exceptions are caught close to the call that
 * raises them and become PlanningError, which carries the figure's name. CheckPlanningInput runs
 * the same readers, drops their results and returns the message instead of throwing. Nothing is
 * kept between calls.
 */
#include "planning/PlanningInputs.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "calculation/RollFields.h"
#include "extended/Extended.h"
#include "extended/SoftExtended.h"
#include "planning/PlanningFields.h"
#include "text/NumberText.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

// The message pair holds Czech first and English second, so the two arguments must not be swapped.
// Callers pass the text as typed, not its converted form, because it is quoted to the user.
[[noreturn]] void Refuse(std::string_view identifier, std::string_view text, std::string_view czech,
                         std::string_view english) {
    const std::string quoted = "'" + std::string(text) + "' ";
    throw PlanningError(identifier, {quoted + std::string(czech), quoted + std::string(english)});
}

[[noreturn]] void RefuseNoNumber(std::string_view identifier, std::string_view text) {
    Refuse(identifier, text, "není číslo", "is not a number");
}

[[noreturn]] void RefuseBeyondRange(std::string_view identifier, std::string_view text) {
    Refuse(identifier, text, "je mimo rozsah čísel", "is beyond the range of numbers");
}

// value() throws std::bad_optional_access for a name outside kPlanningInputs, which is not a
// PlanningError. CheckPlanningInput therefore tests the name before it comes here.
const PlanningInputDescription& InputNamed(std::string_view identifier) {
    return kPlanningInputs[PlanningInputIndex(identifier).value()];
}

// A number input's text in its base unit (mm; m for a length of web). Throws
// PlanningError when the text is no number, or its number is beyond the double range.
template <class X>
ExactDecimal InBaseUnit(const PlanningInputDescription& input, std::string_view text, Unit unit,
                        char separator) {
    std::string converted;
    try {
        converted = BasicBaseUnitText<X>(text, unit, separator, NoNumber::IsAnError);
        // Run only for its exceptions; the parsed value is dropped and the caller gets the exact
        // decimal instead. "0,5" in inches arrives here as "12,7".
        BasicParseNumber<X>(converted, separator);
    } catch (const EConvertError&) {
        RefuseNoNumber(input.identifier, text);
    } catch (const EOverflow&) {
        RefuseBeyondRange(input.identifier, text);
    }
    // The dereference has no test of its own: it relies on the same text having just been parsed
    // with the same separator.
    return *ExactDecimal::Read(converted, separator);
}

// An input's number in mm, exactly and as read.
struct Millimetres {
    ExactDecimal exact;
    double read;
};

// The number with the input's limits. A length of web, within the range in metres, may
// leave it in millimetres: then +∞, which no roll reaches.
template <class X>
Millimetres InMillimetres(const PlanningInputDescription& input, std::string_view text, Unit unit,
                          char separator) {
    const ExactDecimal number = InBaseUnit<X>(input, text, unit, separator);
    // Every kind but Metres is already in mm here, so nothing is scaled, and zero is accepted.
    if (input.kind != PlanningInputKind::Metres) {
        const double read = BasicParseNumber<X>(number.Text(separator), separator);
        if (read < 0) {
            Refuse(input.identifier, text, "je menší než 0", "is below 0");
        }
        return {number, read};
    }
    // Times(1, 3) multiplies by 1 × 10^3, turning metres into mm without rounding: 1000 ft is
    // 304.8 m and becomes 304800. The double starts at infinity and keeps that value if the parse
    // below throws before assigning. "1E306" m passes InBaseUnit, but its 1E309 mm is beyond a
    // double.
    Millimetres length{number.Times(1, 3), std::numeric_limits<double>::infinity()};
    try {
        length.read = BasicParseNumber<X>(length.exact.Text(separator), separator);
    } catch (const EOverflow&) {
    } catch (const EConvertError&) {
        // beyond the extended range
    }
    // The test is made on the double, after the parse, so an infinite length passes it. Written as
    // a negation, it would refuse a NaN as well.
    if (!(length.read > 0)) {
        Refuse(input.identifier, text, "není větší než 0", "is not above 0");
    }
    return length;
}

// A figure read as the roll's fields are, strictly: a number within the double range.
template <class X>
void CheckFigure(std::string_view identifier, std::string_view text, Unit unit, char separator) {
    // RollFieldText has already refused a text that is no number, under the figure's name, so the
    // parse below only has to test the range.
    const std::string converted =
        RollFieldText<X>(identifier, text, unit, separator, NoNumber::IsAnError);
    try {
        BasicParseNumber<X>(converted, separator);
    } catch (const EOverflow&) {
        RefuseBeyondRange(identifier, text);
    }
}

}  // namespace

// Shares InMillimetres with ReadPlanningLength, so both refuse the same texts; they differ only in
// handing on the double or the exact decimal.
template <class X>
double ReadPlanningNumber(std::string_view identifier, std::string_view text, Unit unit,
                          char separator) {
    return InMillimetres<X>(InputNamed(identifier), text, unit, separator).read;
}

template <class X>
ExactDecimal ReadPlanningLength(std::string_view identifier, std::string_view text, Unit unit,
                                char separator) {
    return InMillimetres<X>(InputNamed(identifier), text, unit, separator).exact;
}

// Scans three runs in order: blanks, digits, blanks. Whatever stops the scan early leaves i short
// of the end, which the test after the loops turns into a refusal.
std::uint64_t ReadPlanningCount(std::string_view identifier, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    const std::size_t first = i;
    std::uint64_t value = 0;
    bool tooLarge = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Once the limit is passed the value is no longer updated, so it cannot wrap round to a
        // small number that looks valid. The loop still consumes the remaining digits. Leading
        // zeros do no harm: "007" gives 7.
        if (!tooLarge) {  // 18 digits and one more still fit in 64 bits
            value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
            tooLarge = value > kMaxCount;
        }
    }
    const bool digits = i > first;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    // "1,5" stops at the comma and "1 2" at the second digit, both short of the end. An empty or
    // blank text reaches the end but has no digits.
    if (i != text.size() || !digits || tooLarge || value == 0) {
        const std::string limit = std::to_string(kMaxCount);
        Refuse(identifier, text, "není celé číslo od 1 do " + limit,
               "is not a whole number from 1 to " + limit);
    }
    return value;
}

DecimalGrid ReadPlanningStep(std::string_view identifier, std::string_view text, Unit unit,
                             char separator) {
    const std::optional<DecimalGrid> grid = DecimalGrid::Read(text, separator, unit);
    if (!grid.has_value()) {
        // The digit limit depends on the unit, so the message asks DecimalGrid for it instead of
        // naming a fixed number.
        const std::string digits = std::to_string(DecimalGrid::MaxDigits(unit));
        Refuse(identifier, text,
               "není krok: číslo větší než 0 bez znaménka a exponentu, nejvýše 9 desetinných "
               "míst a " +
                   digits + " číslic",
               "is not a step: a number above 0 without sign or exponent, with at most 9 "
               "decimals and " +
                   digits + " digits");
    }
    return *grid;
}

// The double range is not tested here; CheckFigure adds that test for its own callers.
template <class X>
std::string RollFieldText(std::string_view identifier, std::string_view text, Unit unit,
                          char separator, NoNumber rule) {
    try {
        return BasicBaseUnitText<X>(text, unit, separator, rule);
    } catch (const EConvertError&) {
        RefuseNoNumber(identifier, text);
    }
}

template <class X>
std::string PitchFromParts(std::string_view labelLength, Unit lengthUnit, std::string_view gap,
                           Unit gapUnit, char separator, NoNumber rule) {
    const std::string_view lengthName = kPitchParts[0];
    // The results are dropped. These calls make the error name the part at fault, the label's
    // length first if both are bad, which the joint conversion below could not tell apart.
    if (rule == NoNumber::IsAnError) {
        RollFieldText<X>(lengthName, labelLength, lengthUnit, separator, rule);
        RollFieldText<X>(kPitchParts[1], gap, gapUnit, separator, rule);
    }
    try {
        return BasicPitchText<X>(labelLength, lengthUnit, gap, gapUnit, separator, rule);
    } catch (const EConvertError&) {
        // Under IsAnError both parts have passed by now, so a failure here comes from their sum.
        // It is reported under the label's length, with that text quoted.
        Refuse(lengthName, labelLength, "a mezera dají dohromady číslo mimo rozsah čísel",
               "and the gap add up to a number beyond the range of numbers");
    }
}

std::optional<PlanningMessage> CheckPlanningInput(std::string_view identifier,
                                                  std::string_view text, char separator,
                                                  const PlanningUnits& units) {
    try {
        // Roll fields are looked up first, before the planning inputs. Each has a unit of its own,
        // so the dereference of Of holds.
        if (FieldIndex(identifier).has_value()) {
            CheckFigure<Extended>(identifier, text, *units.Of(identifier), separator);
            return std::nullopt;
        }
        if (!PlanningInputIndex(identifier).has_value()) {
            // Not a PlanningError, so the catch below lets it through: an unknown name is a
            // caller's mistake, not a message for the user.
            throw std::invalid_argument("no figure is named " + std::string(identifier));
        }
        switch (InputNamed(identifier).kind) {
            case PlanningInputKind::Millimetres:
            case PlanningInputKind::Metres:
                ReadPlanningNumber<Extended>(identifier, text, *units.Of(identifier), separator);
                break;
            case PlanningInputKind::Count:
                ReadPlanningCount(identifier, text);
                break;
            case PlanningInputKind::Step:
                // Of gives a step the unit of the figure it steps, not one of its own.
                ReadPlanningStep(identifier, text, *units.Of(identifier), separator);
                break;
            case PlanningInputKind::PitchPart:
                CheckFigure<Extended>(identifier, text, *units.Of(identifier), separator);
                break;
        }
    } catch (const PlanningError& error) {
        return error.Texts();
    }
    return std::nullopt;
}

// The template bodies are in this source file, so other files can link only to the instantiations
// listed here. Another number type needs its own four.
template double ReadPlanningNumber<SoftExtended>(std::string_view, std::string_view, Unit, char);
template ExactDecimal ReadPlanningLength<SoftExtended>(std::string_view, std::string_view, Unit,
                                                       char);
template std::string RollFieldText<SoftExtended>(std::string_view, std::string_view, Unit, char,
                                                 NoNumber);
template std::string PitchFromParts<SoftExtended>(std::string_view, Unit, std::string_view, Unit,
                                                  char, NoNumber);
#if TUVEK_NATIVE_EXTENDED
template double ReadPlanningNumber<NativeExtended>(std::string_view, std::string_view, Unit, char);
template ExactDecimal ReadPlanningLength<NativeExtended>(std::string_view, std::string_view, Unit,
                                                         char);
template std::string RollFieldText<NativeExtended>(std::string_view, std::string_view, Unit, char,
                                                   NoNumber);
template std::string PitchFromParts<NativeExtended>(std::string_view, Unit, std::string_view, Unit,
                                                    char, NoNumber);
#endif

}  // namespace tuvek
