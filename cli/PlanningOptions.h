#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "planning/PlanningFields.h"
#include "planning/PlanningRequest.h"

namespace tuvek {

// The options of one of tuvek-roll's planning modes, all named from the tables
// (kPlanningModes, kPlanningInputs, PlanningUnits.h), so that a row more in a table is an
// option more here:
//
//   --NAME VALUE, --NAME=VALUE   a figure of the mode's inputs (FigureOption): "--labels 5000",
//                                "--inner 76.2"; the pitch also as "--label-length" and "--gap"
//   --NAME-unit UNIT             the unit of a figure that the mode reads or answers:
//                                "--outer-unit in", "--thickness-unit mil", "--web-length-unit ft"
//   --label-plus-gap             the pitch as the label's length and the gap (given either of
//                                them, that form is taken anyway)
//
// Given a figure, the mode answers that one question; given none, it answers the lines of
// its standard input, whose columns are its inputs (Columns).
class PlanningOptions {
public:
    // The mode whose command is `word`, if any.
    //   ModeNamed("outer-for-labels")   PlanningMode::OuterForLabels
    //   ModeNamed("200")                nothing
    static std::optional<PlanningMode> ModeNamed(std::string_view word);

    // The modes' commands, for a message: "labels, outer-for-labels, …, ribbons".
    static std::string ModeNames();

    explicit PlanningOptions(PlanningMode mode);

    PlanningMode Mode() const { return mode_; }

    // Whether `option` (with its dashes) is one of the mode's options that take a value.
    //   TakesValue("--labels")       true in outer-for-labels, false in ribbons
    //   TakesValue("--outer-unit")   true in outer-for-labels (the answer's unit)
    bool TakesValue(std::string_view option) const;

    // Takes an option for which TakesValue holds, with its value; a later one of the same
    // name wins. Gives why it cannot be taken, naming it: a unit that the figure cannot be
    // given in.
    //   Take("--outer-unit", "in")    nothing
    //   Take("--outer-unit", "mil")
    //     "option --outer-unit: 'mil' is not a unit of the diameter; use mm or in"
    std::optional<std::string> Take(std::string_view option, std::string_view value);

    // Whether the mode reads the pitch, and so takes --label-plus-gap.
    bool ReadsPitch() const;
    // The pitch is given as the label's length and the gap.
    void TakeLabelPlusGap() { labelPlusGap_ = true; }

    // Why the options taken do not make a question: the pitch given both ways.
    std::optional<std::string> Problem() const;

    // Whether a figure was given: then there is one question, else lines to answer.
    bool GivesFigures() const { return !figures_.empty(); }

    // The question: every input of the mode at its default in its unit (DefaultText),
    // those given as given, the units as given, a roll's field that is no number an error.
    PlanningRequest Request(char separator) const;

    // The mode's inputs in the order of the columns of its lines (InputsOf).
    std::vector<std::string_view> Columns() const;

    // The option that gives the figure named `identifier`, with its dashes, and the option
    // of its unit.
    //   OptionOf("CilEtiket")       "--labels"
    //   UnitOptionOf("Vnejsi")      "--outer-unit"
    static std::string OptionOf(std::string_view identifier);
    static std::string UnitOptionOf(std::string_view identifier);
    // The identifiers of the units of a quantity, for a help text: "mm, um, mil, in".
    static std::string UnitChoices(Quantity quantity);

    // The mode's usage lines, each ending in a line end.
    std::string Usage() const;
    // The mode's help: its usage, options with their captions and defaults, units, results
    // and columns, and its exit statuses.
    std::string Help(char separator) const;
    // The list of the modes, and why Tuvek's length is below the closed form's, for
    // tuvek-roll's own help.
    static std::string ModesHelp();

private:
    PitchForm Form() const;
    // The figures that the mode reads in either form of the pitch, in column order.
    std::vector<std::string_view> Figures() const;
    // The figures whose unit the mode's inputs and results are given or shown in.
    std::vector<std::string_view> UnitFigures() const;

    PlanningMode mode_;
    bool labelPlusGap_ = false;
    // By identifier, in the order given.
    std::vector<std::pair<std::string_view, std::string>> figures_;
    std::vector<std::pair<std::string_view, std::string>> units_;
};

}  // namespace tuvek
