#pragma once

// The roll's inputs and results, described once: every front end (the window,
// tuvek-roll, the web page) builds its fields, captions, steps and help from these tables,
// in this order, which is also the order in which the calculation reads the inputs and
// writes the results.
//
//   kRollFields[2].caption          "Tloušťka etikety [mm]"
//   kRollFields[2].defaultText      "0,12"   (written with a decimal comma, as typed)
//   kRollFields[2].step             0.1
//   kRollResults[1].pattern         "0.0"
//   FieldIndex("Roztec")            3
//   ResultIndex("Cas")              3
//   FieldIndex("Delka")             std::nullopt (a result, not a field)

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tuvek {

// One input of the roll.
struct FieldDescription {
    // The Czech word that names the field's components: EditVnejsi, UpDownVnejsi, the
    // handlers EditVnejsiChange and UpDownVnejsiClick, the page's element ids.
    std::string_view identifier;
    // The caption above the field, its unit included, as the window shows it.
    std::string_view caption;
    // The same in English, for the command line's help and the page in English.
    std::string_view englishCaption;
    std::string_view unit;
    // The text that the field starts with. The thickness is written with a decimal comma
    // whatever the separator, as the window has always shown it.
    std::string_view defaultText;
    // What one press of a step button adds or takes off.
    double step;
    // The most characters that the user may type or paste into the field; a text that the
    // program writes (a step) may be longer.
    std::size_t typedLimit;
    // The operand's name in tuvek-roll's usage line.
    std::string_view operand;
};

// One result of the roll.
struct ResultDescription {
    // The Czech word that names the result label: LabelDelka, the page's element id.
    std::string_view identifier;
    // The caption above the result, its unit included where it has one.
    std::string_view caption;
    std::string_view englishCaption;
    std::string_view unit;  // empty for a count
    // The digit pattern of the result's text (FormatPattern).
    std::string_view pattern;
};

inline constexpr auto kRollFields = std::to_array<FieldDescription>({
    {"Vnejsi", "Vnější průměr role [mm]", "Outer diameter of the roll [mm]", "mm", "200", 1.0, 6,
     "OUTER"},
    {"Vnitrni", "Vnitřní průměr role [mm]", "Inner diameter of the roll [mm]", "mm", "20", 1.0, 6,
     "INNER"},
    {"Tloustka", "Tloušťka etikety [mm]", "Thickness of the label [mm]", "mm", "0,12", 0.1, 6,
     "THICKNESS"},
    {"Roztec", "Rozteč etiket [mm]", "Pitch of the labels [mm]", "mm", "63", 1.0, 6, "PITCH"},
    {"Rychlost", "Rychlost tisku [mm/s]", "Print speed [mm/s]", "mm/s", "100", 1.0, 6, "SPEED"},
});

inline constexpr auto kRollResults = std::to_array<ResultDescription>({
    {"Delka", "Délka pásu [m]", "Length of the web [m]", "m", "0.000"},
    {"Etiket", "Počet etiket", "Number of labels", "", "0.0"},
    {"Otacek", "Počet otáček", "Number of turns", "", "0.0"},
    {"Cas", "Čas k potisku [min]", "Time to print [min]", "min", "0.00"},
});

// A row more in a table is all that its count needs.
inline constexpr std::size_t kFieldCount = kRollFields.size();
inline constexpr std::size_t kResultCount = kRollResults.size();

namespace detail {

template <class Description, std::size_t kCount>
constexpr std::optional<std::size_t> IndexIn(const std::array<Description, kCount>& table,
                                             std::string_view identifier) {
    for (std::size_t i = 0; i < kCount; ++i) {
        if (table[i].identifier == identifier) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace detail

// The place of the field named `identifier` in kRollFields, if there is one. Code that
// needs one field by name takes FieldIndex(...).value() in a constant, so that a name
// that is no field's fails to compile.
constexpr std::optional<std::size_t> FieldIndex(std::string_view identifier) {
    return detail::IndexIn(kRollFields, identifier);
}

// The place of the result named `identifier` in kRollResults, if there is one.
constexpr std::optional<std::size_t> ResultIndex(std::string_view identifier) {
    return detail::IndexIn(kRollResults, identifier);
}

}  // namespace tuvek
