#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calculation/RollCalculation.h"
#include "planning/PlanningFields.h"
#include "planning/PlanningUnits.h"
#include "text/UnitText.h"

namespace tuvek {

// The texts of a planning question: the roll's five fields and the planning inputs, each in
// the order of its table (kRollFields, kPlanningInputs). A mode reads only its own inputs
// (InputsOf); the others may hold anything.
struct PlanningTexts {
    RollTexts roll;
    std::array<std::string, kPlanningInputCount> inputs;

    // Every field and input at its default text in its base unit, decimal fractions
    // written with `separator` (the roll's thickness too, unlike the window's field).
    static PlanningTexts Defaults(char separator);

    // The text of the input or roll field named `identifier`; nothing for another name.
    //   texts.Text("Roztec")      &texts.roll[field::kPitch]
    //   texts.Text("CilEtiket")   &texts.inputs[4]
    std::string* Text(std::string_view identifier);
    const std::string* Text(std::string_view identifier) const;
};

// One planning question as a front end asks it: tuvek-roll fills one from its options (or a
// batch line), the web page from its planning section at every keystroke. Each figure is
// given in its unit and converted exactly before it is read, so that the answer is, text
// for text, that of the figures typed in millimetres (docs/units.md, claim 11).
struct PlanningRequest {
    PlanningMode mode = PlanningMode::Labels;
    // Every figure's text as typed, in its unit.
    PlanningTexts texts;
    // Every figure's unit; the answer's diameters and thicknesses are points of a grid in
    // the unit of the field they answer, its lengths of web are in the unit of "Delka".
    PlanningUnits units;
    // Whether the pitch is "Roztec" or the exact sum of "DelkaEtikety" and "Mezera".
    PitchForm pitch = PitchForm::Pitch;
    // What a roll's field, or a part of the pitch, that is no number does: CountsAsZero, as
    // in the window and the forward calculation (the web page); IsAnError, a PlanningError
    // naming it (tuvek-roll). A planning input that cannot be read is always an error.
    NoNumber rollFields = NoNumber::CountsAsZero;
    // The decimal separator of every text, those of the answer too.
    char separator = ',';

    // The mode's question at every default, in the base units. A front end that gives a
    // field another unit sets the text of the step that steps it to DefaultText in that
    // unit (PlanningUnits.h), unless the planner typed one.
    //   PlanningRequest::Defaults(PlanningMode::Ribbons, '.')
    //     texts "63", "1", "450", "100000" for its inputs, mm and m, PitchForm::Pitch
    static PlanningRequest Defaults(PlanningMode mode, char separator);
};

}  // namespace tuvek
