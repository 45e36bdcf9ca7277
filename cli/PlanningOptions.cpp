/*
 * Turns the command-line options of one planning mode into a request, and writes the usage and
 * help texts for them. The caller asks TakesValue whether an option belongs to the mode, hands its
 * value to Take, and once the options are in asks Problem before Request. What Take stores decides
 * the form of the pitch, which in turn decides the inputs that Request fills and the columns that
 * a line of standard input holds. The option names, the request and the help are drawn from the
 * same planning descriptions, so they agree with one another.
 */
#include "PlanningOptions.h"

#include <algorithm>

#include "planning/PlanningError.h"
#include "planning/PlanningUnits.h"

namespace tuvek {

namespace {

// One spelling shared by the error message, the usage and the help.
constexpr std::string_view kLabelPlusGap = "--label-plus-gap";
constexpr std::size_t kHelpWidth = 80;

// The characters of a UTF-8 text, as a terminal shows them.
std::size_t Width(std::string_view text) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so C3 A9 counts as one.
    // Padding by size() instead would push the right column out of line after a caption or name
    // with such characters.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// `text`'s words on lines of at most kHelpWidth characters, each line after `indent`.
//   Wrapped("a b c", "  ")   "  a b c\n"
std::string Wrapped(std::string_view text, std::string_view indent) {
    std::string wrapped;
    std::string line(indent);
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (word.empty()) {
            continue;
        }
        // The first test keeps a line from being ended before it has a word, so a word wider than
        // the limit stands whole on its own line. The 1 is the blank: after 75 characters a word
        // of 4 still fits (80), one of 5 starts a new line (81).
        if (line.size() > indent.size() && Width(line) + 1 + Width(word) > kHelpWidth) {
            wrapped += line + '\n';
            line = indent;
        }
        if (line.size() > indent.size()) {
            line += ' ';
        }
        line += word;
    }
    // A text without words gives an empty string, not an empty line.
    return line.size() > indent.size() ? wrapped + line + '\n' : wrapped;
}

// Two columns: each left text padded to the widest, then its right text.
std::string Table(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::size_t width = 0;
    for (const auto& [left, right] : rows) {
        width = std::max(width, Width(left));
    }
    std::string table;
    for (const auto& [left, right] : rows) {
        // width is the largest left width, so the subtraction cannot wrap below zero. With left
        // widths 5 and 9 the padding is 6 and 2 blanks, and both right texts start in the same
        // column.
        table += "  " + left + std::string(width + 2 - Width(left), ' ') + right + '\n';
    }
    return table;
}

// The column names of a form of the pitch, separated by blanks.
std::string ColumnNames(PlanningMode mode, PitchForm form) {
    std::string names;
    for (const std::string_view input : InputsOf(mode, form)) {
        // FigureOption gives the name without its dashes, which OptionOf puts in front; columns
        // are named bare.
        names += (names.empty() ? "" : " ") + FigureOption(input);
    }
    return names;
}

}  // namespace

// The word must match a command exactly; there is no folding of case and no abbreviation.
std::optional<PlanningMode> PlanningOptions::ModeNamed(std::string_view word) {
    for (const PlanningModeDescription& mode : kPlanningModes) {
        if (mode.command == word) {
            return mode.mode;
        }
    }
    return std::nullopt;
}

std::string PlanningOptions::ModeNames() {
    std::string names;
    for (const PlanningModeDescription& mode : kPlanningModes) {
        names += (names.empty() ? "" : ", ") + std::string(mode.command);
    }
    return names;
}

PlanningOptions::PlanningOptions(PlanningMode mode) : mode_(mode) {}

// The figures of both forms of the pitch, each once: the inputs of the plain form in their order,
// then those that only the other form has. Both are needed because the form is known only after
// the options have been read.
std::vector<std::string_view> PlanningOptions::Figures() const {
    std::vector<std::string_view> figures = InputsOf(mode_, PitchForm::Pitch);
    for (const std::string_view part : InputsOf(mode_, PitchForm::LabelAndGap)) {
        if (std::find(figures.begin(), figures.end(), part) == figures.end()) {
            figures.push_back(part);
        }
    }
    return figures;
}

// The figures that have a unit option of their own. Several inputs and results may share one unit
// figure, which is listed once, where it is first met; a name whose unit figure is empty has no
// unit to choose. Results count too, so a unit that occurs only in the output can still be set.
std::vector<std::string_view> PlanningOptions::UnitFigures() const {
    std::vector<std::string_view> named = Figures();
    for (const std::string_view result : DescriptionOf(mode_).results) {
        if (!result.empty()) {
            named.push_back(result);
        }
    }
    std::vector<std::string_view> figures;
    for (const std::string_view name : named) {
        const std::string_view figure = UnitFigureOf(name);
        if (!figure.empty() && std::find(figures.begin(), figures.end(), figure) == figures.end()) {
            figures.push_back(figure);
        }
    }
    return figures;
}

std::string PlanningOptions::OptionOf(std::string_view identifier) {
    return "--" + FigureOption(identifier);
}

std::string PlanningOptions::UnitOptionOf(std::string_view identifier) {
    return OptionOf(identifier) + "-unit";
}

std::string PlanningOptions::UnitChoices(Quantity quantity) {
    std::string choices;
    for (const Unit unit : UnitsOf(quantity)) {
        choices += (choices.empty() ? "" : ", ") + std::string(Describe(unit).identifier);
    }
    return choices;
}

// Compares with the same names as Take, so an option accepted here is one that Take stores.
bool PlanningOptions::TakesValue(std::string_view option) const {
    const std::vector<std::string_view> figures = Figures();
    const std::vector<std::string_view> unitFigures = UnitFigures();
    return std::any_of(figures.begin(), figures.end(),
                       [option](std::string_view f) { return option == OptionOf(f); }) ||
           std::any_of(unitFigures.begin(), unitFigures.end(),
                       [option](std::string_view f) { return option == UnitOptionOf(f); });
}

// Returns a message when the value is refused. Only a unit is checked here; a figure's text is
// stored as given, to be read later with the request. An option that matches nothing also returns
// nullopt, so unknown names have to be caught through TakesValue.
std::optional<std::string> PlanningOptions::Take(std::string_view option, std::string_view value) {
    for (const std::string_view figure : UnitFigures()) {
        if (option == UnitOptionOf(figure)) {
            try {
                // Tried on a temporary set of units, so that an unknown unit is reported with the
                // option that named it.
                PlanningUnits().Set(figure, value);
            } catch (const PlanningError& error) {
                return "option " + std::string(option) + ": " + error.Message();
            }
            units_.emplace_back(figure, value);
            return std::nullopt;
        }
    }
    for (const std::string_view figure : Figures()) {
        if (option == OptionOf(figure)) {
            // A repeated option is appended, not replaced. Request writes the texts in this order,
            // so the last one given counts.
            figures_.emplace_back(figure, value);
        }
    }
    return std::nullopt;
}

// True only where the pitch is an input of the mode; the texts about the two forms are left out
// elsewhere.
bool PlanningOptions::ReadsPitch() const {
    const std::vector<std::string_view> inputs = InputsOf(mode_, PitchForm::Pitch);
    return std::find(inputs.begin(), inputs.end(), "Roztec") != inputs.end();
}

// One part of the pitch is enough to choose the sum, and the other part then keeps its default.
// Worked out afresh on each call, so the order of the options does not matter.
PitchForm PlanningOptions::Form() const {
    const bool partGiven = std::any_of(figures_.begin(), figures_.end(), [](const auto& figure) {
        return std::find(kPitchParts.begin(), kPitchParts.end(), figure.first) != kPitchParts.end();
    });
    return labelPlusGap_ || partGiven ? PitchForm::LabelAndGap : PitchForm::Pitch;
}

// Looks at conflicts between options, which Take cannot see while options are still to come. Form
// lets a part or the flag prevail over a given pitch, so without this test the two would be
// accepted together.
std::optional<std::string> PlanningOptions::Problem() const {
    const bool pitchGiven = std::any_of(figures_.begin(), figures_.end(), [](const auto& figure) {
        return figure.first == "Roztec";
    });
    if (pitchGiven && Form() == PitchForm::LabelAndGap) {
        std::string parts;
        for (const std::string_view part : kPitchParts) {
            parts += (parts.empty() ? "" : " or ") + OptionOf(part);
        }
        // Names the flag and the parts alike, whichever of them was given: "option P cannot be
        // given with --label-plus-gap, A or B".
        return "option " + OptionOf("Roztec") + " cannot be given with " +
               std::string(kLabelPlusGap) + ", " + parts;
    }
    return std::nullopt;
}

// The order of the steps matters: units first, because a default text depends on the unit it is
// written in; then the defaults of the chosen form's inputs; last the given texts, which the
// defaults would otherwise overwrite.
PlanningRequest PlanningOptions::Request(char separator) const {
    PlanningRequest request = PlanningRequest::Defaults(mode_, separator);
    request.rollFields = NoNumber::IsAnError;
    request.pitch = Form();
    for (const auto& [figure, unit] : units_) {
        request.units.Set(figure, unit);
    }
    // Text must know each input's identifier, since its result is dereferenced.
    for (const std::string_view input : InputsOf(mode_, request.pitch)) {
        *request.texts.Text(input) = DefaultText(input, request.units, separator);
    }
    for (const auto& [figure, text] : figures_) {
        *request.texts.Text(figure) = text;
    }
    return request;
}

// The inputs in the order a line of standard input must hold them, the same order in which the
// help names them.
std::vector<std::string_view> PlanningOptions::Columns() const {
    return InputsOf(mode_, Form());
}

std::string PlanningOptions::Usage() const {
    const std::string command = "tuvek-roll " + std::string(DescriptionOf(mode_).command);
    const std::string labelPlusGap = ReadsPitch() ? "[" + std::string(kLabelPlusGap) + "] " : "";
    return "Usage: " + command + " [--separator C] --OPTION VALUE...\n       " + command +
           " [--separator C] [--line-buffered]\n           " + labelPlusGap +
           "[--UNIT-OPTION UNIT]... < LINES\n";
}

// The captions and defaults are shown in the default units, whatever unit options were taken; the
// separator affects only the default figures.
std::string PlanningOptions::Help(char separator) const {
    const PlanningModeDescription& mode = DescriptionOf(mode_);
    const PlanningUnits units;
    std::string help = Usage() + "\n" + std::string(mode.englishCaption) + ".\n\n" +
                       Wrapped(
                           "Given a figure, it answers the one question of the figures "
                           "given and the defaults of the others.",
                           "") +
                       "\n";

    help += "Options, each a figure with its default:\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const std::string_view figure : Figures()) {
        rows.emplace_back(OptionOf(figure) + " N", CaptionOf(figure, units, Language::English) +
                                                       ", " +
                                                       DefaultText(figure, units, separator));
    }
    help += Table(rows);
    if (ReadsPitch()) {
        help +=
            Wrapped("The pitch is given either with " + OptionOf("Roztec") + " or as the sum of " +
                        OptionOf(kPitchParts[0]) + " and " + OptionOf(kPitchParts[1]) + ".",
                    "");
    }

    help += "\nUnits, each the unit of a figure and of the steps and results in it:\n";
    rows.clear();
    for (const std::string_view figure : UnitFigures()) {
        // QuantityOf must give a value here, which holds as long as each figure that UnitFigures
        // lists has a quantity.
        rows.emplace_back(UnitOptionOf(figure) + " UNIT", UnitChoices(*QuantityOf(figure)));
    }
    help +=
        Table(rows) + Wrapped(
                          "A step given in another unit than mm starts at the largest power of ten "
                          "that is not coarser than its default in mm.",
                          "");

    help += "\nIt prints its results, one a line:\n";
    for (const std::string_view result : mode.results) {
        // The list of results may hold empty names, which stand for no result and are skipped, as
        // in UnitFigures.
        if (!result.empty()) {
            help += "  " + CaptionOf(result, units, Language::English) + '\n';
        }
    }
    std::string columns = ColumnNames(mode_, PitchForm::Pitch);
    if (ReadsPitch()) {
        columns += " (with " + std::string(kLabelPlusGap) +
                   " or a part of the pitch given: " + ColumnNames(mode_, PitchForm::LabelAndGap) +
                   ")";
    }
    // The column names are joined in before wrapping, so the paragraph breaks correctly however
    // many columns the mode has.
    help += "\n" + Wrapped(
                       "Without a figure it reads standard input: each line holds, "
                       "separated by tabs, the columns " +
                           columns +
                           ", in the units given by the options; an empty column takes "
                           "its default. It writes one line for each, the results "
                           "separated by tabs. A line with columns missing or too many, a "
                           "longer one, or one with a text that cannot be read is reported "
                           "on standard error with its line number and column and gives an "
                           "empty line, so that output line n answers input line n; the "
                           "other lines are still worked out.",
                       "");
    // The two escapes are the UTF-8 bytes of an en dash and an infinity sign; Width counts each as
    // one character.
    help += "\n" + Wrapped(
                       "A roll's field that is no number is an error here, unlike in the five "
                       "numbers' form. A target that no figure on the grid reaches is answered "
                       "with a line that says why, and is no failure. Where a figure does not "
                       "exist the result reads \xE2\x80\x93; a roll that never ends gives "
                       "\xE2\x88\x9E.",
                       "");
    help += "\n" + Wrapped(
                       "Exit status: 0 answered, also a target that cannot be met; 1 a "
                       "floating-point overflow, an input line that cannot be answered, a read "
                       "or write error, or memory run out; 2 wrong usage, such as an option "
                       "unknown to the mode, a value that cannot be read or an unknown unit.",
                       "");
    return help;
}

// Needs no chosen mode, so it can be shown before one is named.
std::string PlanningOptions::ModesHelp() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const PlanningModeDescription& mode : kPlanningModes) {
        rows.emplace_back(std::string(mode.command), std::string(mode.englishCaption));
    }
    return "Planning modes, each with options of its own ('tuvek-roll MODE --help'):\n" +
           Table(rows) + "\n" + Wrapped(kEnglishLengthNote, "");
}

}  // namespace tuvek
