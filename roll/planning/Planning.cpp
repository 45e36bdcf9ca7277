#include "planning/Planning.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <variant>

#include "calculation/RollFields.h"
#include "extended/SoftExtended.h"
#include "planning/DecimalGrid.h"
#include "planning/OuterSearch.h"
#include "planning/PlanningInputs.h"
#include "planning/TailBound.h"
#include "planning/ThicknessSearch.h"
#include "planning/WholeLabels.h"
#include "text/NumberText.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

using End = InverseOutcome::End;
using Kind = RollProbe::Kind;

std::size_t InputIndex(std::string_view identifier) {
    return *PlanningInputIndex(identifier);
}

PlanningAnswer Unreached(std::string czech, std::string english) {
    return {{}, PlanningMessage{std::move(czech), std::move(english)}};
}

// The figures of one roll that the answers show, and the words for them in messages.
template <class X>
class Figures {
public:
    Figures(double leader, double trailer, double pitch, std::uint64_t across, char separator)
        : leader_(leader),
          trailer_(trailer),
          pitch_(pitch),
          across_(across),
          separator_(separator) {}

    BigNatural LabelsInAll(double lengthSum) const {
        return WholeLabels(lengthSum, leader_, trailer_, pitch_).Times(across_);
    }

    std::string LabelsText(const RollProbe& probe) const {
        switch (probe.kind) {
            case Kind::Left:
                return LabelsInAll(probe.lengthSum).DecimalText();
            case Kind::Rejected:
                return IntegerZeroText();
            default:
                return std::string(kInfinityText);
        }
    }

    // The length as the roll's own result writes it, in metres.
    std::string LengthText(const RollProbe& probe) const {
        switch (probe.kind) {
            case Kind::Left:
                return ResultTexts<X>(probe.lengthSum, probe.turnCount, 1, 1, separator_).length;
            case Kind::Rejected:
                return IntegerZeroText();
            default:
                return std::string(kInfinityText);
        }
    }

    // What the roll at a point that falls short gives, for a message: " dá jen 4107 celých
    // etiket" / " gives only 4107 whole labels", or a length when `labels` is false.
    PlanningMessage Gives(const RollProbe& probe, bool labels) const {
        if (probe.kind == Kind::Rejected) {
            return {"nedá ani jednu otáčku", "gives no turn at all"};
        }
        if (labels) {
            const std::string count = LabelsText(probe);
            return {"dá jen " + count + " celých etiket", "gives only " + count + " whole labels"};
        }
        const std::string length = LengthText(probe);
        return {"dá jen " + length + " m pásu", "gives only " + length + " m of web"};
    }

private:
    double leader_;
    double trailer_;
    double pitch_;
    std::uint64_t across_;
    char separator_;
};

// The roll numbers that a question needs, tested as a planner would expect.
std::optional<PlanningAnswer> RollProblem(const RollNumbers& roll, bool thickness, bool pitch,
                                          bool inner) {
    if (thickness && !(roll.thickness > 0)) {
        return Unreached("Tloušťka etikety musí být větší než 0.",
                         "The thickness of the label must be above 0.");
    }
    if (pitch && !(roll.pitch > 0)) {
        return Unreached("Rozteč etiket musí být větší než 0.",
                         "The pitch of the labels must be above 0.");
    }
    if (inner && roll.inner < kLowestCore) {
        const std::string lowest = FormatGeneral(kLowestCore, '.');
        return Unreached("Vnitřní průměr role musí být nejméně " + lowest + " mm.",
                         "The inner diameter of the roll must be at least " + lowest + " mm.");
    }
    return std::nullopt;
}

// The roll's fields that the mode reads, as the forward calculation reads them; the others,
// the speed among them, count as 0 whatever they hold.
template <class X>
RollNumbers ReadRollFields(PlanningMode mode, const PlanningTexts& texts, char separator) {
    PlanningTexts read;
    for (const std::string_view input : DescriptionOf(mode).inputs) {
        if (FieldIndex(input).has_value()) {
            *read.Text(input) = *texts.Text(input);
        }
    }
    return ReadRollNumbers<X>(read.roll, separator);
}

template <class X>
class Planner {
public:
    Planner(PlanningMode mode, const PlanningTexts& texts, char separator)
        : texts_(texts), separator_(separator), roll_(ReadRollFields<X>(mode, texts, separator)) {}

    PlanningAnswer Labels() {
        const double leader = Number("Nabeh");
        const double trailer = Number("Dobeh");
        const std::uint64_t across = Count("VedleSebe");
        const std::uint64_t order = Count("Zakazka");
        if (auto problem = RollProblem(roll_, true, true, false)) {
            return *problem;
        }
        const RollProbe probe = ProbeRoll<X>(roll_.outer, roll_.inner, roll_.thickness);
        if (probe.kind == Kind::Overflow) {
            throw EOverflow();
        }
        if (probe.kind == Kind::NeverEnds) {
            const std::string infinity(kInfinityText);
            return {{infinity, infinity, "1"}, std::nullopt};
        }
        const BigNatural lane = probe.kind == Kind::Left
                                    ? WholeLabels(probe.lengthSum, leader, trailer, roll_.pitch)
                                    : BigNatural();
        const BigNatural inAll = lane.Times(across);
        const std::optional<std::uint64_t> rolls = RollsForOrder(order, inAll);
        if (!rolls.has_value()) {
            return Unreached(
                "Na roli není ani jedna celá etiketa, zakázku nesplní žádný počet rolí.",
                "The roll holds no whole label, so no number of rolls fills the order.");
        }
        return {{lane.DecimalText(), inAll.DecimalText(), std::to_string(*rolls)}, std::nullopt};
    }

    PlanningAnswer OuterForLabels() {
        const auto target = LabelsTarget("KrokPrumeru", RollProblem(roll_, true, true, true));
        if (const auto* answer = std::get_if<PlanningAnswer>(&target)) {
            return *answer;
        }
        const auto& [least, grid, figures] = std::get<Target>(target);
        const InverseOutcome outcome = SmallestOuter<X>(roll_.inner, roll_.thickness, grid, least);
        if (outcome.end == End::Found) {
            return {{grid.PointText(outcome.index, separator_), figures.LabelsText(outcome.at),
                     figures.LengthText(outcome.at),
                     grid.PointText(*outcome.neighbourIndex, separator_),
                     figures.LabelsText(outcome.neighbour), figures.LengthText(outcome.neighbour)},
                    std::nullopt};
        }
        return OuterUnreached(outcome, grid, figures, true);
    }

    PlanningAnswer OuterForLength() {
        const double metres = Number("CilDelka");
        const DecimalGrid grid = Step("KrokPrumeru");
        if (auto problem = RollProblem(roll_, true, false, true)) {
            return *problem;
        }
        // The metres typed, as millimetres: the product is exact in 64 bits (53 + 10), and
        // rounded once to the nearest double, so "0,1" m asks for 100 mm of web.
        const double least = (X(metres) * X::FromUint64(1000)).ToDouble();
        if (!(least <= std::numeric_limits<double>::max())) {
            return Unreached("Tak dlouhý pás nelze spočítat: jeho délka je mimo rozsah čísel.",
                             "No web that long can be counted: its length is beyond the range "
                             "of numbers.");
        }
        const Figures<X> figures(0, 0, 1, 1, separator_);
        const InverseOutcome outcome = SmallestOuter<X>(roll_.inner, roll_.thickness, grid, least);
        if (outcome.end == End::Found) {
            return {{grid.PointText(outcome.index, separator_), figures.LengthText(outcome.at),
                     grid.PointText(*outcome.neighbourIndex, separator_),
                     figures.LengthText(outcome.neighbour)},
                    std::nullopt};
        }
        return OuterUnreached(outcome, grid, figures, false);
    }

    PlanningAnswer ThicknessForLabels() {
        const auto target = LabelsTarget("KrokTloustky", RollProblem(roll_, false, true, true));
        if (const auto* answer = std::get_if<PlanningAnswer>(&target)) {
            return *answer;
        }
        const auto& [least, grid, figures] = std::get<Target>(target);
        const InverseOutcome outcome = LargestThickness<X>(roll_.outer, roll_.inner, grid, least);
        const std::string first = grid.PointText(outcome.index, separator_);
        switch (outcome.end) {
            case End::Found: {
                const std::string none(kNoFigureText);
                const bool beside = outcome.neighbourIndex.has_value();
                return {{first, figures.LabelsText(outcome.at), figures.LengthText(outcome.at),
                         beside ? grid.PointText(*outcome.neighbourIndex, separator_) : none,
                         beside ? figures.LabelsText(outcome.neighbour) : none,
                         beside ? figures.LengthText(outcome.neighbour) : none},
                        std::nullopt};
            }
            case End::NoneFits:
                return Unreached("Ani nejtenčí etiketa na mřížce, " + first +
                                     " mm, se mezi vnitřní a vnější průměr nevejde.",
                                 "Not even the thinnest label on the grid, " + first +
                                     " mm, fits between the inner and the outer diameter.");
            case End::Unsettled:
                return Unreached("Žádná tloušťka větší než " + first +
                                     " mm nestačí. Zda stačí tenčí, Tuvek v mezích své práce "
                                     "nerozhodne: u záporného vnitřního průměru zde jeho odhady "
                                     "tenčí etikety nevyloučí a každou by musel spočítat.",
                                 "No thickness above " + first +
                                     " mm is enough. Whether a thinner one is, Tuvek cannot settle "
                                     "within its limit of work: with an inner diameter below "
                                     "zero its bounds do not rule out the thinner ones here, and "
                                     "each would have to be worked out.");
            case End::TooFew: {
                const std::string count = figures.LabelsText(outcome.at);
                return Unreached("Ani nejtenčí etiketa na mřížce, " + first +
                                     " mm, nestačí: dá jen " + count + " celých etiket.",
                                 "Not even the thinnest label on the grid, " + first +
                                     " mm, is enough: it gives only " + count + " whole labels.");
            }
            default: {
                PlanningMessage message =
                    outcome.end == End::NeverEnds
                        ? PlanningMessage{"Při tloušťce " + first +
                                              " mm a tenčí by role nikdy neskončila (etiketa je "
                                              "vůči průměru příliš tenká).",
                                          "With a thickness of " + first +
                                              " mm or less the roll would never end (the label "
                                              "is too thin against the diameter)."}
                        : PlanningMessage{"Při tloušťce " + first +
                                              " mm a tenčí by délka pásu přesáhla rozsah čísel.",
                                          "With a thickness of " + first +
                                              " mm or less the length of the web would be "
                                              "beyond the range of numbers."};
                if (outcome.neighbourIndex.has_value()) {
                    const std::string next = grid.PointText(*outcome.neighbourIndex, separator_);
                    const PlanningMessage gives = figures.Gives(outcome.neighbour, true);
                    message.czech +=
                        " O krok větší tloušťka, " + next + " mm, " + gives.czech + ".";
                    message.english += " One step thicker, " + next + " mm, " + gives.english + ".";
                }
                return {{}, message};
            }
        }
    }

private:
    double Number(std::string_view identifier) const {
        const std::size_t input = InputIndex(identifier);
        return ReadPlanningNumber<X>(input, texts_.inputs[input], separator_);
    }

    std::uint64_t Count(std::string_view identifier) const {
        const std::size_t input = InputIndex(identifier);
        return ReadPlanningCount(input, texts_.inputs[input]);
    }

    DecimalGrid Step(std::string_view identifier) const {
        const std::size_t input = InputIndex(identifier);
        return ReadPlanningStep(input, texts_.inputs[input], separator_);
    }

    // What a question for a number of labels looks for.
    struct Target {
        double least;  // the length sum that gives the labels
        DecimalGrid grid;
        Figures<X> figures;
    };

    // Its inputs read in the mode's order, then the roll's problem if it has one, then the
    // target, or why no roll meets it.
    std::variant<Target, PlanningAnswer> LabelsTarget(std::string_view step,
                                                      std::optional<PlanningAnswer> problem) {
        const std::uint64_t labels = Count("CilEtiket");
        const std::uint64_t across = Count("VedleSebe");
        const double leader = Number("Nabeh");
        const double trailer = Number("Dobeh");
        const DecimalGrid grid = Step(step);
        if (problem.has_value()) {
            return *problem;
        }
        const double least =
            LengthForLabels(LabelsPerLane(labels, across), leader, trailer, roll_.pitch);
        if (!(least <= std::numeric_limits<double>::max())) {
            return Unreached("Na tolik etiket by byl pás delší, než lze spočítat.",
                             "So many labels need a web longer than can be counted.");
        }
        return Target{least, grid, Figures<X>(leader, trailer, roll_.pitch, across, separator_)};
    }

    PlanningAnswer OuterUnreached(const InverseOutcome& outcome, const DecimalGrid& grid,
                                  const Figures<X>& figures, bool labels) const {
        const std::string point = grid.PointText(outcome.index, separator_);
        PlanningMessage message;
        if (outcome.end == End::BeyondGrid) {
            const std::string step = grid.PointText(1, separator_);
            message = {"Žádný vnější průměr na mřížce s krokem " + step + " mm až do " + point +
                           " mm nestačí.",
                       "No outer diameter on the grid of " + step + " mm, up to " + point +
                           " mm, is enough."};
            if (outcome.outerBeyondGrid.has_value()) {
                const std::string outer = FormatGeneral(*outcome.outerBeyondGrid, separator_);
                message.czech += " Stačil by až průměr asi " + outer + " mm, mimo mřížku.";
                message.english += " Only one of about " + outer + " mm, off the grid, would be.";
            } else if (outcome.searchedBeyondGrid) {
                message.czech += " Nestačí ani žádný větší.";
                message.english += " Nor is any larger one.";
            }
            return {{}, message};
        }
        message = outcome.end == End::NeverEnds
                      ? PlanningMessage{"Od vnějšího průměru " + point +
                                            " mm by role nikdy neskončila (tloušťka etikety je "
                                            "vůči průměru příliš malá).",
                                        "From an outer diameter of " + point +
                                            " mm the roll would never end (the thickness of the "
                                            "label is too small against the diameter)."}
                      : PlanningMessage{"Od vnějšího průměru " + point +
                                            " mm by délka pásu přesáhla rozsah čísel.",
                                        "From an outer diameter of " + point +
                                            " mm the length of the web would be beyond the "
                                            "range of numbers."};
        if (outcome.neighbourIndex.has_value()) {
            const std::string smaller = grid.PointText(*outcome.neighbourIndex, separator_);
            const PlanningMessage gives = figures.Gives(outcome.neighbour, labels);
            message.czech += " O krok menší průměr, " + smaller + " mm, " + gives.czech + ".";
            message.english += " One step smaller, " + smaller + " mm, " + gives.english + ".";
        }
        return {{}, message};
    }

    const PlanningTexts& texts_;
    char separator_;
    RollNumbers roll_;
};

}  // namespace

PlanningTexts PlanningTexts::Defaults(char separator) {
    PlanningTexts texts;
    const auto field = [separator](std::size_t i) {
        return WithSeparator(kRollFields[i].defaultText, separator);
    };
    texts.roll = {field(0), field(1), field(2), field(3), field(4)};
    for (std::size_t i = 0; i < kPlanningInputCount; ++i) {
        texts.inputs[i] = WithSeparator(kPlanningInputs[i].defaultText, separator);
    }
    return texts;
}

std::string* PlanningTexts::Text(std::string_view identifier) {
    return const_cast<std::string*>(std::as_const(*this).Text(identifier));
}

const std::string* PlanningTexts::Text(std::string_view identifier) const {
    if (const auto field = FieldIndex(identifier)) {
        return &roll[*field];
    }
    if (const auto input = PlanningInputIndex(identifier)) {
        return &inputs[*input];
    }
    return nullptr;
}

template <class X>
PlanningAnswer BasicPlan(PlanningMode mode, const PlanningTexts& texts, char separator) {
    Planner<X> planner(mode, texts, separator);
    switch (mode) {
        case PlanningMode::Labels:
            return planner.Labels();
        case PlanningMode::OuterForLabels:
            return planner.OuterForLabels();
        case PlanningMode::OuterForLength:
            return planner.OuterForLength();
        case PlanningMode::ThicknessForLabels:
            break;
    }
    return planner.ThicknessForLabels();
}

template PlanningAnswer BasicPlan<SoftExtended>(PlanningMode, const PlanningTexts&, char);
#if TUVEK_NATIVE_EXTENDED
template PlanningAnswer BasicPlan<NativeExtended>(PlanningMode, const PlanningTexts&, char);
#endif

}  // namespace tuvek
