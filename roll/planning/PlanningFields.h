#pragma once

// The questions of planning beyond the roll's own figures, described once for every front
// end (tuvek-roll's modes and batch columns, the web page's planning section): the inputs
// they read beside the roll's five fields (RollFields.h), the results they give, and the
// modes that combine them. The front ends build their options, fields, captions and help
// from these tables, in these orders; PlanningUnits.h gives each figure's units, its
// caption and default in a unit, and its option.
//
//   kPlanningInputs[6].caption        "Krok vnějšího průměru [mm]"
//   kPlanningInputs[6].defaultText    "0,01"  (WithSeparator(…, '.') "0.01")
//   kPlanningModes[1].command         "outer-for-labels"
//   kPlanningModes[1].inputs[0]       "Vnitrni"  (a field of kRollFields)
//   PlanningInputIndex("KrokPrumeru") 6
//   kPlanningInputs[8].quantity       Quantity::Pitch  (the label's length, mm or in)

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/Units.h"

namespace tuvek {

// What text an input takes.
enum class PlanningInputKind {
    Millimetres,  // a number of at least zero, read as the roll's fields are, in mm (given in
                  // any unit of its quantity): "12,5"
    Metres,       // a length of web above zero, in m (or ft), read in mm: "300"
    Count,        // a whole number from 1 to kMaxCount: "5000"
    Step,         // a grid's step, above zero, plain decimal digits (DecimalGrid.h), in the
                  // unit of the figure that it steps: "0,01"
    PitchPart,    // the label's length or the gap, which stand in for the pitch, read as the
                  // pitch is (PlanningRequest): "60"
};

// The largest whole number that a Count takes: 18 digits.
inline constexpr unsigned long long kMaxCount = 999'999'999'999'999'999ull;

// One input of planning.
struct PlanningInputDescription {
    // The Czech word that names the input's controls (EditNabeh, the page's element ids).
    std::string_view identifier;
    // The caption of its field, its unit included, in Czech and in English.
    std::string_view caption;
    std::string_view englishCaption;
    std::string_view unit;  // the base unit; empty for a count
    // The text that the field starts with, and what an option left out stands for, in the
    // base unit. A decimal fraction is written with a decimal comma: WithSeparator writes
    // it with any separator, DefaultText (Planning.h) in another unit.
    std::string_view defaultText;
    PlanningInputKind kind;
    // The option's name on tuvek-roll's command line, without its dashes.
    std::string_view option;
    // What it measures, which decides the units it may be given in (Units.h); nothing for a
    // count, and for a step, which is given in the unit of the figure it steps (`steps`).
    std::optional<Quantity> quantity;
    // A step's figure: the roll's field whose grid it is ("Vnejsi").
    std::string_view steps;
};

// One result of planning. Counts are whole numbers written out in full ("4108"); lengths
// are written as the roll's own length is ("258,836" m); diameters and thicknesses as the
// grid's points are ("201,37" mm).
struct PlanningResultDescription {
    std::string_view identifier;  // LabelCelkemEtiket, the page's element id
    std::string_view caption;
    std::string_view englishCaption;
    std::string_view unit;  // the base unit; empty for a count
    // The figure whose unit it is shown in: a field ("Vnejsi", "Tloustka") or the length of
    // the web ("Delka", kRollResults); empty for a count.
    std::string_view unitOf;
};

inline constexpr std::size_t kPlanningInputCount = 15;
inline constexpr std::size_t kPlanningResultCount = 15;

inline constexpr std::array<PlanningInputDescription, kPlanningInputCount> kPlanningInputs{{
    {"Nabeh", "Začátek pásu bez etiket [mm]", "Leader without labels [mm]", "mm", "0",
     PlanningInputKind::Millimetres, "leader", Quantity::Leader, ""},
    {"Dobeh", "Konec pásu bez etiket [mm]", "Trailer without labels [mm]", "mm", "0",
     PlanningInputKind::Millimetres, "trailer", Quantity::Leader, ""},
    {"VedleSebe", "Etiket vedle sebe", "Labels across the web", "", "1", PlanningInputKind::Count,
     "across", std::nullopt, ""},
    {"Zakazka", "Etiket v zakázce", "Labels in the order", "", "100000", PlanningInputKind::Count,
     "order", std::nullopt, ""},
    {"CilEtiket", "Požadovaný počet etiket", "Labels wanted", "", "5000", PlanningInputKind::Count,
     "labels", std::nullopt, ""},
    {"CilDelka", "Požadovaná délka pásu [m]", "Length of web wanted [m]", "m", "300",
     PlanningInputKind::Metres, "length", Quantity::WebLength, ""},
    {"KrokPrumeru", "Krok vnějšího průměru [mm]", "Step of the outer diameter [mm]", "mm", "0,01",
     PlanningInputKind::Step, "outer-step", std::nullopt, "Vnejsi"},
    {"KrokTloustky", "Krok tloušťky etikety [mm]", "Step of the thickness [mm]", "mm", "0,001",
     PlanningInputKind::Step, "thickness-step", std::nullopt, "Tloustka"},
    {"DelkaEtikety", "Délka etikety [mm]", "Length of the label [mm]", "mm", "60",
     PlanningInputKind::PitchPart, "label-length", Quantity::Pitch, ""},
    {"Mezera", "Mezera mezi etiketami [mm]", "Gap between the labels [mm]", "mm", "3",
     PlanningInputKind::PitchPart, "gap", Quantity::Pitch, ""},
    {"EtiketNaKrabici", "Etiket na roli podle krabice", "Labels on the roll, from its box", "",
     "4000", PlanningInputKind::Count, "box-labels", std::nullopt, ""},
    {"DelkaNaKrabici", "Délka pásu podle krabice [m]", "Length of web, from the box [m]", "m",
     "250", PlanningInputKind::Metres, "box-length", Quantity::WebLength, ""},
    {"SoucasnyVnejsi", "Vnější průměr role nyní [mm]", "Outer diameter of the roll now [mm]", "mm",
     "120", PlanningInputKind::Millimetres, "current-outer", Quantity::Diameter, ""},
    {"KrokKalibrace", "Krok tloušťky z role [mm]", "Step of the thickness from the roll [mm]", "mm",
     "0,0001", PlanningInputKind::Step, "calibration-step", std::nullopt, "Tloustka"},
    {"DelkaPasky", "Délka barvicí pásky [m]", "Length of the ribbon [m]", "m", "450",
     PlanningInputKind::Metres, "ribbon-length", Quantity::RibbonLength, ""},
}};

inline constexpr std::array<PlanningResultDescription, kPlanningResultCount> kPlanningResults{{
    {"EtiketVRade", "Celých etiket v řadě", "Whole labels in a lane", "", ""},
    {"EtiketCelkem", "Celých etiket celkem", "Whole labels in all", "", ""},
    {"RoliNaZakazku", "Rolí na zakázku", "Rolls for the order", "", ""},
    {"NejmensiVnejsi", "Nejmenší vnější průměr [mm]", "Smallest outer diameter [mm]", "mm",
     "Vnejsi"},
    {"NejvetsiTloustka", "Největší tloušťka etikety [mm]", "Largest thickness of the label [mm]",
     "mm", "Tloustka"},
    {"DelkaPasu", "Délka pásu [m]", "Length of the web [m]", "m", "Delka"},
    {"OKrokMensi", "O krok menší průměr [mm]", "One step smaller [mm]", "mm", "Vnejsi"},
    {"OKrokVetsi", "O krok větší tloušťka [mm]", "One step thicker [mm]", "mm", "Tloustka"},
    {"EtiketOKrok", "Celých etiket celkem o krok vedle", "Whole labels in all one step beside", "",
     ""},
    {"DelkaOKrok", "Délka pásu o krok vedle [m]", "Length of the web one step beside [m]", "m",
     "Delka"},
    {"TloustkaZRole", "Tloušťka etikety z role [mm]", "Thickness of the label from the roll [mm]",
     "mm", "Tloustka"},
    {"ZbyvaEtiket", "Celých etiket na roli nyní", "Whole labels on the roll now", "", ""},
    {"ZbyvaDelka", "Délka pásu na roli nyní [m]", "Length of the web on the roll now [m]", "m",
     "Delka"},
    {"EtiketNaPasku", "Celých etiket na pásku", "Whole labels per ribbon", "", ""},
    {"PaskuNaZakazku", "Pásek na zakázku", "Ribbons for the order", "", ""},
}};

// The questions.
enum class PlanningMode {
    Labels,               // whole labels of a roll, in all across the web, rolls for an order
    OuterForLabels,       // the smallest outer diameter that gives a number of labels
    OuterForLength,       // the smallest outer diameter that gives a length of web
    ThicknessForLabels,   // the largest thickness that still gives a number of labels
    ThicknessFromLabels,  // the thickness of a roll from the labels on its box, and the labels
                          // left at its diameter now
    ThicknessFromLength,  // the same from the length of web on its box
    Ribbons,              // whole labels per ribbon, ribbons for an order
};

inline constexpr std::size_t kPlanningModeCount = 7;
inline constexpr std::size_t kMaxModeInputs = 9;
inline constexpr std::size_t kMaxModeResults = 8;

// One question: what it reads and what it gives, in the order of the batch's columns.
struct PlanningModeDescription {
    PlanningMode mode;
    std::string_view identifier;
    std::string_view caption;
    std::string_view englishCaption;
    // tuvek-roll's name for it.
    std::string_view command;
    // The identifiers of its inputs: the roll's fields (kRollFields) first, in their order,
    // then planning inputs (kPlanningInputs); empty past the last. Where the pitch is given
    // as the label's length and the gap, those two stand in its place (InputsOf).
    std::array<std::string_view, kMaxModeInputs> inputs;
    // The identifiers of its results (kPlanningResults); empty past the last.
    std::array<std::string_view, kMaxModeResults> results;
    // The roll's field that it answers, on a grid in that field's unit; empty for none.
    std::string_view answers;
};

inline constexpr std::array<PlanningModeDescription, kPlanningModeCount> kPlanningModes{{
    {PlanningMode::Labels,
     "Etikety",
     "Celé etikety a role na zakázku",
     "Whole labels and rolls for an order",
     "labels",
     {"Vnejsi", "Vnitrni", "Tloustka", "Roztec", "Nabeh", "Dobeh", "VedleSebe", "Zakazka"},
     {"EtiketVRade", "EtiketCelkem", "RoliNaZakazku"},
     ""},
    {PlanningMode::OuterForLabels,
     "PrumerNaEtikety",
     "Vnější průměr na počet etiket",
     "Outer diameter for a number of labels",
     "outer-for-labels",
     {"Vnitrni", "Tloustka", "Roztec", "CilEtiket", "VedleSebe", "Nabeh", "Dobeh", "KrokPrumeru"},
     {"NejmensiVnejsi", "EtiketCelkem", "DelkaPasu", "OKrokMensi", "EtiketOKrok", "DelkaOKrok"},
     "Vnejsi"},
    {PlanningMode::OuterForLength,
     "PrumerNaDelku",
     "Vnější průměr na délku pásu",
     "Outer diameter for a length of web",
     "outer-for-length",
     {"Vnitrni", "Tloustka", "CilDelka", "KrokPrumeru"},
     {"NejmensiVnejsi", "DelkaPasu", "OKrokMensi", "DelkaOKrok"},
     "Vnejsi"},
    {PlanningMode::ThicknessForLabels,
     "TloustkaNaEtikety",
     "Tloušťka etikety na počet etiket",
     "Thickness of the label for a number of labels",
     "thickness-for-labels",
     {"Vnejsi", "Vnitrni", "Roztec", "CilEtiket", "VedleSebe", "Nabeh", "Dobeh", "KrokTloustky"},
     {"NejvetsiTloustka", "EtiketCelkem", "DelkaPasu", "OKrokVetsi", "EtiketOKrok", "DelkaOKrok"},
     "Tloustka"},
    {PlanningMode::ThicknessFromLabels,
     "TloustkaZEtiket",
     "Tloušťka etikety z počtu etiket na roli",
     "Thickness of the label from the labels on a roll",
     "thickness-from-labels",
     {"Vnejsi", "Vnitrni", "Roztec", "EtiketNaKrabici", "VedleSebe", "Nabeh", "Dobeh",
      "SoucasnyVnejsi", "KrokKalibrace"},
     {"TloustkaZRole", "EtiketCelkem", "DelkaPasu", "OKrokVetsi", "EtiketOKrok", "DelkaOKrok",
      "ZbyvaEtiket", "ZbyvaDelka"},
     "Tloustka"},
    {PlanningMode::ThicknessFromLength,
     "TloustkaZDelky",
     "Tloušťka etikety z délky pásu na roli",
     "Thickness of the label from the length of web on a roll",
     "thickness-from-length",
     {"Vnejsi", "Vnitrni", "Roztec", "DelkaNaKrabici", "VedleSebe", "Nabeh", "Dobeh",
      "SoucasnyVnejsi", "KrokKalibrace"},
     {"TloustkaZRole", "DelkaPasu", "OKrokVetsi", "DelkaOKrok", "ZbyvaEtiket", "ZbyvaDelka"},
     "Tloustka"},
    {PlanningMode::Ribbons,
     "Pasky",
     "Barvicí pásky na zakázku",
     "Ribbons for an order",
     "ribbons",
     {"Roztec", "VedleSebe", "DelkaPasky", "Zakazka"},
     {"EtiketNaPasku", "PaskuNaZakazku"},
     ""},
}};

// How the pitch is given: at once, or as the label's length and the gap, whose exact
// decimal sum is the pitch (PitchText, docs/units.md claim 9).
enum class PitchForm { Pitch, LabelAndGap };

// The inputs that stand in for the pitch ("Roztec") in the form LabelAndGap, in their order.
inline constexpr std::array<std::string_view, 2> kPitchParts{"DelkaEtikety", "Mezera"};

// Why Tuvek's length is below the closed form's, for the manual and the page: two
// sentences in each language, in UTF-8.
inline constexpr std::string_view kLengthNote =
    "Tuvek počítá pás po celých otáčkách od vnějšku dovnitř, každou otáčku měří na průměru, "
    "který zbude po odečtení dvojnásobku tloušťky, takže vnější průměr sám otáčku nedá, a bere "
    "π = 3,14159. Proto je jeho délka o něco kratší než podle vzorce π(D² − d²)/(4t), který "
    "počítá i část otáčky u dutinky a každou otáčku měří uprostřed její vrstvy: u role 200 mm "
    "na dutince 20 mm s tloušťkou 0,12 mm o 0,13 %.";
inline constexpr std::string_view kEnglishLengthNote =
    "Tuvek counts the web in whole turns from the outside in, measures each turn at the "
    "diameter left after taking off twice the thickness, so that the outer diameter itself "
    "gives no turn, and takes π as 3.14159. Its length is therefore a little shorter than the "
    "closed form π(D² − d²)/(4t), which also counts the part of a turn at the core and "
    "measures every turn in the middle of its layer: by 0.13 % for a roll of 200 mm on a "
    "20 mm core with a thickness of 0.12 mm.";

// The mode's inputs in the order of the batch's columns, the pitch's parts in its place for
// the form LabelAndGap.
//   InputsOf(PlanningMode::Ribbons, PitchForm::LabelAndGap)
//     {"DelkaEtikety", "Mezera", "VedleSebe", "DelkaPasky", "Zakazka"}
std::vector<std::string_view> InputsOf(PlanningMode mode, PitchForm form);

// The place of the input or result named `identifier` in its table, if there is one.
std::optional<std::size_t> PlanningInputIndex(std::string_view identifier);
std::optional<std::size_t> PlanningResultIndex(std::string_view identifier);

// The mode's description.
const PlanningModeDescription& DescriptionOf(PlanningMode mode);

// A default text (of these tables or of kRollFields) with `separator` for its decimal comma.
//   WithSeparator(kPlanningInputs[6].defaultText, '.')   "0.01"
//   WithSeparator(kRollFields[2].defaultText, '.')       "0.12"
std::string WithSeparator(std::string_view defaultText, char separator);

}  // namespace tuvek
