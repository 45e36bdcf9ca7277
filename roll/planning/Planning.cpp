/*
 * Turns one planning request into either a list of figures or a Czech and English message saying
 * why there are none. BasicPlan builds a Planner, whose constructor reads the texts that the mode
 * names into shared members, then calls the one method that answers the mode. The questions that
 * run backwards first make a Target, the least length sum together with the Figures that word
 * results, or a finished answer when the numbers rule a roll out. A search on the decimal grid
 * then takes the Target, and its outcome becomes rows of figures or a message. Reading has to come
 * first, since the answering methods look their inputs up without reading any text.
 */
#include "planning/Planning.h"

#include <cstdint>
#include <limits>
#include <map>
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

// The list of figures stays empty, so the message stands in their place.
PlanningAnswer Unreached(std::string czech, std::string english) {
    return {{}, PlanningMessage{std::move(czech), std::move(english)}};
}

// " mm", " in": a unit's symbol after a figure in a message.
std::string Symbol(Unit unit) {
    return " " + std::string(Describe(unit).symbol);
}

// The figures of one roll that the answers show, and the words for them in messages.
template <class X>
class Figures {
public:
    Figures(double leader, double trailer, double pitch, std::uint64_t across, Unit lengthUnit,
            char separator)
        : leader_(leader),
          trailer_(trailer),
          pitch_(pitch),
          across_(across),
          lengthUnit_(lengthUnit),
          separator_(separator) {}

    // Whole labels are counted in one lane and only then multiplied, so the cut labels at the ends
    // of the lanes never add up to one more: 4107.6 pitches in each of 2 lanes give 8214, not
    // 8215. The product is a BigNatural, so a large count across cannot wrap it.
    BigNatural LabelsInAll(double lengthSum) const {
        return WholeLabels(lengthSum, leader_, trailer_, pitch_).Times(across_);
    }

    // Only a roll that ended (Left) has a length sum to count labels from. NeverEnds and Overflow
    // take the default and show as infinity.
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

    // The length as the roll's own result writes it, in metres or feet.
    std::string LengthText(const RollProbe& probe) const {
        // The same three cases as for the labels. The text carries no unit symbol; a caller that
        // puts it in a sentence adds Symbol(lengthUnit_) itself.
        switch (probe.kind) {
            case Kind::Left:
                return BasicWebLengthText<X>(probe.lengthSum, lengthUnit_, separator_);
            case Kind::Rejected:
                return IntegerZeroText();
            default:
                return std::string(kInfinityText);
        }
    }

    // What the roll at a point that falls short gives, for a message: "dá jen 4107 celých
    // etiket" / "gives only 4107 whole labels", or a length when `labels` is false.
    PlanningMessage Gives(const RollProbe& probe, bool labels) const {
        // Tested before `labels`, so that a roll without a turn gets its own words for both kinds
        // of question instead of "only 0".
        if (probe.kind == Kind::Rejected) {
            return {"nedá ani jednu otáčku", "gives no turn at all"};
        }
        if (labels) {
            // The word "only" holds because the callers pass a roll that falls short of the
            // target: the neighbour of a point found, or the thinnest point of the grid.
            const std::string count = LabelsText(probe);
            return {"dá jen " + count + " celých etiket", "gives only " + count + " whole labels"};
        }
        const std::string length = LengthText(probe) + Symbol(lengthUnit_);
        return {"dá jen " + length + " pásu", "gives only " + length + " of web"};
    }

private:
    double leader_;
    double trailer_;
    double pitch_;
    std::uint64_t across_;
    Unit lengthUnit_;
    char separator_;
};

// The roll numbers that a question needs, tested as a planner would expect.
std::optional<PlanningAnswer> RollProblem(const RollNumbers& roll, bool thickness, bool pitch,
                                          bool inner) {
    // Written as !(x > 0) so that a value that is not a number is refused along with zero and
    // negatives. The flags matter because a field that the mode does not read counts as 0: a
    // question that looks for the thickness must pass false here, or it would always be refused.
    // The first problem in the order thickness, pitch, core is the one told.
    if (thickness && !(roll.thickness > 0)) {
        return Unreached("Tloušťka etikety musí být větší než 0.",
                         "The thickness of the label must be above 0.");
    }
    if (pitch && !(roll.pitch > 0)) {
        return Unreached("Rozteč etiket musí být větší než 0.",
                         "The pitch of the labels must be above 0.");
    }
    // The searches take a core of at least kLowestCore, so every question that runs one sets
    // `inner`. A core below zero but above that bound passes.
    if (inner && roll.inner < kLowestCore) {
        const std::string lowest = FormatGeneral(kLowestCore, '.');
        return Unreached("Vnitřní průměr role musí být nejméně " + lowest + " mm.",
                         "The inner diameter of the roll must be at least " + lowest + " mm.");
    }
    return std::nullopt;
}

// A diameter in millimetres, about, in another unit of a length: for messages only.
template <class X>
double About(double millimetres, Unit unit) {
    // The factor is the unit's size in millimetres, so dividing goes from millimetres to the unit:
    // 254 mm over 25.4 gives 10 in. It is read with '.' whatever separator the request uses, and
    // the quotient is formed in X and turned into a double once, at the end.
    return (X(millimetres) / X(BasicParseNumber<X>(Describe(unit).factor, '.'))).ToDouble();
}

// A planner serves the mode of its request alone: only that mode's inputs are filled in, so
// calling the method of another mode can meet a missing map entry or an empty grid. It keeps a
// reference to the request, which must outlive it.
template <class X>
class Planner {
public:
    explicit Planner(const PlanningRequest& request)
        : request_(request), separator_(request.separator) {
        // The roll's fields that the mode reads, converted to their base units; the others,
        // the speed among them, count as 0 whatever they hold.
        RollTexts read;
        // The mode's inputs are walked twice, since the list mixes roll fields with planning
        // inputs. This pass picks out the roll fields, and they are converted together before any
        // planning input is read.
        for (const std::string_view identifier : DescriptionOf(request.mode).inputs) {
            if (const std::optional<std::size_t> field = FieldIndex(identifier)) {
                read[*field] = FieldText(identifier);
            }
        }
        // Kept as text beside the double in roll_, because Ribbons divides by the exact decimal
        // and not by the double nearest to it.
        pitchText_ = read[field::kPitch];
        roll_ = ReadRollNumbers<X>(read, separator_);
        // Then its planning inputs, in its order; what is wrong with the roll is said after.
        for (const std::string_view identifier : DescriptionOf(request.mode).inputs) {
            if (const std::optional<std::size_t> input = PlanningInputIndex(identifier)) {
                Read(identifier, kPlanningInputs[*input].kind);
            }
        }
    }

    // Runs the roll forwards, with no search. The figures are, in this order, the labels in a
    // lane, the labels in all and the rolls for the order: 4108 in a lane, 2 across and an order
    // of 10000 give 4108, 8216 and 2.
    PlanningAnswer Labels() {
        const double leader = Number("Nabeh");
        const double trailer = Number("Dobeh");
        const std::uint64_t across = Count("VedleSebe");
        const std::uint64_t order = Count("Zakazka");
        // The core is not tested against kLowestCore, as that bound belongs to the searches and
        // this question needs only the forward calculation.
        if (auto problem = RollProblem(roll_, true, true, false)) {
            return *problem;
        }
        const RollProbe probe = ProbeRoll<X>(roll_.outer, roll_.inner, roll_.thickness);
        // A length beyond the double range leaves as an exception here, whereas the searches
        // report the same kind of roll as an outcome with a message.
        if (probe.kind == Kind::Overflow) {
            throw EOverflow();
        }
        // Answered before any labels are counted, since there is no final length to count from.
        // Endless labels fill an order of any size, so one roll is enough.
        if (probe.kind == Kind::NeverEnds) {
            const std::string infinity(kInfinityText);
            return {{infinity, infinity, "1"}, std::nullopt};
        }
        // Only Left and Rejected get this far. A rejected roll has no turn and so counts as zero
        // labels, which leads to the message below.
        const BigNatural lane = probe.kind == Kind::Left
                                    ? WholeLabels(probe.lengthSum, leader, trailer, roll_.pitch)
                                    : BigNatural();
        const BigNatural inAll = lane.Times(across);
        const std::optional<std::uint64_t> rolls = PiecesForOrder(order, inAll);
        // No value means that the roll holds no label to divide the order by.
        if (!rolls.has_value()) {
            return Unreached(
                "Na roli není ani jedna celá etiketa, zakázku nesplní žádný počet rolí.",
                "The roll holds no whole label, so no number of rolls fills the order.");
        }
        return {{lane.DecimalText(), inAll.DecimalText(), std::to_string(*rolls)}, std::nullopt};
    }

    // The search needs the thickness and the core, and the pitch turns labels into a length, so
    // all three are tested. The last `true` asks for labels beside the lengths in the answer.
    PlanningAnswer OuterForLabels() {
        return SmallestOuterFor(LabelsTarget("CilEtiket", RollProblem(roll_, true, true, true)),
                                true);
    }

    // The pitch is not tested because a length needs none. The Figures get a leader and trailer of
    // 0 and one lane as fillers: with `labels` false no label is ever counted from them, so the
    // pitch they hold is never divided by.
    PlanningAnswer OuterForLength() {
        return SmallestOuterFor(
            LengthTarget("CilDelka", RollProblem(roll_, true, false, true), FiguresOf(0, 0, 1)),
            false);
    }

    // The thickness is what is looked for, so its test is off. Without a present diameter the
    // answer ends after the found point and its neighbour.
    PlanningAnswer ThicknessForLabels() {
        return LargestThicknessFor(LabelsTarget("CilEtiket", RollProblem(roll_, false, true, true)),
                                   true, std::nullopt);
    }

    // The thickness of a roll from the labels (or the length) on its box: the largest on the
    // grid whose roll still holds them, then the labels and the length at the diameter now
    // (docs/planning.md, claim 16).
    PlanningAnswer ThicknessFromRoll(bool labels) {
        std::optional<PlanningAnswer> problem = RollProblem(roll_, false, true, true);
        const double now = Number("SoucasnyVnejsi");
        // Compared in millimetres, though the two diameters may be typed in different units: 8 in
        // is 203.2 mm and is refused against a full roll of 200 mm. The message quotes the text as
        // typed, with its own unit. An equal diameter passes, and an earlier problem with the roll
        // keeps precedence.
        if (!problem.has_value() && now > roll_.outer) {
            const Unit unit = *request_.units.Of("SoucasnyVnejsi");
            const std::string typed = *request_.texts.Text("SoucasnyVnejsi") + Symbol(unit);
            problem = Unreached(
                "Vnější průměr role nyní, " + typed + ", je větší než vnější průměr plné role.",
                "The outer diameter of the roll now, " + typed +
                    ", is above that of the full roll.");
        }
        // The length question also needs the real leader, trailer and lanes, and the pitch tested
        // above, because the roll at its present diameter is answered in labels as well as in
        // length. Just one branch runs, so `problem` is moved once.
        return LargestThicknessFor(
            labels ? LabelsTarget("EtiketNaKrabici", std::move(problem))
                   : LengthTarget("DelkaNaKrabici", std::move(problem),
                                  FiguresOf(Number("Nabeh"), Number("Dobeh"), Count("VedleSebe"))),
            labels, now);
    }

    // The pitch test must come first, as the exact reading of the pitch below is dereferenced
    // unchecked. Length and pitch are divided as decimals because doubles can lose a label at an
    // exact fit: 0.3 over 0.1 comes out just below 3 in doubles and would round down to 2.
    PlanningAnswer Ribbons() {
        if (auto problem = RollProblem(roll_, false, true, false)) {
            return *problem;
        }
        // A pitch above zero is a number; its converted text spells it exactly. One ribbon
        // serves the web's width: a pitch of it prints a row across (docs/planning.md, claim 17).
        const BigNatural perRibbon =
            WholeLabels(lengths_.at("DelkaPasky"), *ExactDecimal::Read(pitchText_, separator_))
                .Times(Count("VedleSebe"));
        const std::optional<std::uint64_t> ribbons = PiecesForOrder(Count("Zakazka"), perRibbon);
        // Empty when not even one label fits on the ribbon.
        if (!ribbons.has_value()) {
            return Unreached(
                "Páska je kratší než rozteč etiket, zakázku nesplní žádný počet pásek.",
                "The ribbon is shorter than the pitch of the labels, so no number of ribbons "
                "fills the order.");
        }
        return {{perRibbon.DecimalText(), std::to_string(*ribbons)}, std::nullopt};
    }

private:
    // Dereferences without a test: the request must hold a text for each identifier asked for.
    // UnitOf asks the same of the units.
    const std::string& TextOf(std::string_view identifier) const {
        return *request_.texts.Text(identifier);
    }

    Unit UnitOf(std::string_view identifier) const { return *request_.units.Of(identifier); }

    // A roll's field in its base unit, for the forward calculation to read; the pitch from
    // its parts where the request gives it so.
    std::string FieldText(std::string_view identifier) const {
        const NoNumber rule = request_.rollFields;
        // With the pitch given as label and gap, the text of "Roztec" itself is not looked at; the
        // two inputs named in kPitchParts supply it, each in its own unit.
        if (identifier == "Roztec" && request_.pitch == PitchForm::LabelAndGap) {
            const auto [length, gap] = kPitchParts;
            return PitchFromParts<X>(TextOf(length), UnitOf(length), TextOf(gap), UnitOf(gap),
                                     separator_, rule);
        }
        return RollFieldText<X>(identifier, TextOf(identifier), UnitOf(identifier), separator_,
                                rule);
    }

    // A planning input of the mode, read by its kind, in its unit.
    void Read(std::string_view identifier, PlanningInputKind kind) {
        // Each kind fills its own member, and the accessors read back from that same one, so an
        // input's kind decides whether Number, Count, lengths_ or grid_ can supply it.
        const std::string& text = TextOf(identifier);
        switch (kind) {
            case PlanningInputKind::Millimetres:
                numbers_[identifier] =
                    ReadPlanningNumber<X>(identifier, text, UnitOf(identifier), separator_);
                break;
            // Read twice on purpose: the double is what LengthTarget hands to a search, the exact
            // decimal is what Ribbons divides.
            case PlanningInputKind::Metres:
                numbers_[identifier] =
                    ReadPlanningNumber<X>(identifier, text, UnitOf(identifier), separator_);
                lengths_[identifier] =
                    ReadPlanningLength<X>(identifier, text, UnitOf(identifier), separator_);
                break;
            case PlanningInputKind::Count:
                counts_[identifier] = ReadPlanningCount(identifier, text);
                break;
            case PlanningInputKind::Step:
                // The searches dereference grid_ without a test, so each mode that runs one must
                // have a Step among its inputs.
                grid_ = ReadPlanningStep(identifier, text, UnitOf(identifier), separator_);
                break;
            case PlanningInputKind::PitchPart:
                break;  // read as the pitch
        }
    }

    // An identifier that the mode did not read throws std::out_of_range instead of passing for 0,
    // so a wrong name shows at once. Count behaves alike.
    double Number(std::string_view identifier) const { return numbers_.at(identifier); }
    std::uint64_t Count(std::string_view identifier) const { return counts_.at(identifier); }

    // Needs the request to give a unit for "Delka" even where the length is only a result, since
    // the lengths are shown in that unit.
    Figures<X> FiguresOf(double leader, double trailer, std::uint64_t across) const {
        return Figures<X>(leader, trailer, roll_.pitch, across, UnitOf("Delka"), separator_);
    }

    // What a question for a number of labels or a length looks for.
    struct Target {
        double least;  // the length sum that gives the labels
        Figures<X> figures;
    };

    // The length sum that gives these labels in all, or why no roll meets it, the roll's
    // problem first.
    std::variant<Target, PlanningAnswer> LabelsTarget(std::string_view count,
                                                      std::optional<PlanningAnswer> problem) const {
        // Returned before any input is looked up, so the pitch has passed its test by the time a
        // length is worked out from it.
        if (problem.has_value()) {
            return *problem;
        }
        const std::uint64_t across = Count("VedleSebe");
        const double leader = Number("Nabeh");
        const double trailer = Number("Dobeh");
        // The labels are first shared out among the lanes, because a roll's length serves all
        // lanes at once: 10000 labels on 3 lanes need 3334 in each, as 3333 would make only 9999.
        const double least =
            LengthForLabels(LabelsPerLane(Count(count), across), leader, trailer, roll_.pitch);
        // True for infinity and for a value that is not a number. The searches take a finite
        // length only, so neither may go on.
        if (!(least <= std::numeric_limits<double>::max())) {
            return Unreached("Na tolik etiket by byl pás delší, než lze spočítat.",
                             "So many labels need a web longer than can be counted.");
        }
        return Target{least, FiguresOf(leader, trailer, across)};
    }

    // The same for a length of web, with the figures that the answer shows.
    std::variant<Target, PlanningAnswer> LengthTarget(std::string_view length,
                                                      std::optional<PlanningAnswer> problem,
                                                      const Figures<X>& figures) const {
        if (problem.has_value()) {
            return *problem;
        }
        // A typed length is the target as it stands: no leader, trailer or pitch enters it. The
        // test below keeps out what is not finite, as for labels.
        const double least = Number(length);
        if (!(least <= std::numeric_limits<double>::max())) {
            return Unreached("Tak dlouhý pás nelze spočítat: jeho délka je mimo rozsah čísel.",
                             "No web that long can be counted: its length is beyond the range of "
                             "numbers.");
        }
        return Target{least, figures};
    }

    // The smallest outer diameter on the grid for the target: its figures and one step
    // smaller.
    PlanningAnswer SmallestOuterFor(const std::variant<Target, PlanningAnswer>& target,
                                    bool labels) const {
        // A target that already turned into an answer passes through unchanged, and no search is
        // run.
        if (const auto* answer = std::get_if<PlanningAnswer>(&target)) {
            return *answer;
        }
        const auto& [least, figures] = std::get<Target>(target);
        const DecimalGrid& grid = *grid_;
        const InverseOutcome outcome = SmallestOuter<X>(roll_.inner, roll_.thickness, grid, least);
        // Found is the one end with figures to show. At the other ends `index` may be a roll that
        // never ends or one that falls short, so they are put into words.
        if (outcome.end != End::Found) {
            return OuterUnreached(outcome, grid, figures, labels);
        }
        return {Found(outcome, grid, figures, labels), std::nullopt};
    }

    // The largest thickness on the grid for the target: its figures and one step thicker,
    // then those of the roll at the diameter `now` with it, if there is one.
    PlanningAnswer LargestThicknessFor(const std::variant<Target, PlanningAnswer>& target,
                                       bool labels, std::optional<double> now) const {
        if (const auto* answer = std::get_if<PlanningAnswer>(&target)) {
            return *answer;
        }
        const auto& [least, figures] = std::get<Target>(target);
        const DecimalGrid& grid = *grid_;
        // Here the grid's points are thicknesses and the outer diameter is fixed, the reverse of
        // SmallestOuterFor.
        const InverseOutcome outcome = LargestThickness<X>(roll_.outer, roll_.inner, grid, least);
        if (outcome.end != End::Found) {
            return ThicknessUnreached(outcome, grid, figures, labels);
        }
        std::vector<std::string> results = Found(outcome, grid, figures, labels);
        if (now.has_value()) {
            // The thickness is the found grid point itself, the same number that the search
            // checked, so these figures agree with those before them. Both are added whatever
            // `labels` says, labels first, always at the end of the list.
            const RollProbe left = ProbeRoll<X>(*now, roll_.inner, grid.Point<X>(outcome.index));
            results.push_back(figures.LabelsText(left));
            results.push_back(figures.LengthText(left));
        }
        return {std::move(results), std::nullopt};
    }

    // The point found, its labels (for a count) and length, and the same one step beside
    // it, towards the points that fall short.
    std::vector<std::string> Found(const InverseOutcome& outcome, const DecimalGrid& grid,
                                   const Figures<X>& figures, bool labels) const {
        // The list keeps its shape when the grid has no neighbour: kNoFigureText fills those
        // places, so each figure stays at its position. There are six entries with labels and four
        // without.
        const std::string none(kNoFigureText);
        const bool beside = outcome.neighbourIndex.has_value();
        // For a length of 258804 mm on a step of "0,01", a core of 20 and a thickness of 0.12, the
        // list is "199,99", its length, "199,98" and its length.
        std::vector<std::string> results{grid.PointText(outcome.index, separator_)};
        if (labels) {
            results.push_back(figures.LabelsText(outcome.at));
        }
        results.push_back(figures.LengthText(outcome.at));
        results.push_back(beside ? grid.PointText(*outcome.neighbourIndex, separator_) : none);
        if (labels) {
            results.push_back(beside ? figures.LabelsText(outcome.neighbour) : none);
        }
        results.push_back(beside ? figures.LengthText(outcome.neighbour) : none);
        return results;
    }

    PlanningAnswer ThicknessUnreached(const InverseOutcome& outcome, const DecimalGrid& grid,
                                      const Figures<X>& figures, bool labels) const {
        // What this point means depends on the end: the thinnest of the grid for NoneFits and
        // TooFew, the thickness above which nothing is enough for Unsettled, and the thickest that
        // never ends or overflows for the rest.
        const std::string first =
            grid.PointText(outcome.index, separator_) + Symbol(grid.GridUnit());
        switch (outcome.end) {
            case End::NoneFits:
                return Unreached("Ani nejtenčí etiketa na mřížce, " + first +
                                     ", se mezi vnitřní a vnější průměr nevejde.",
                                 "Not even the thinnest label on the grid, " + first +
                                     ", fits between the inner and the outer diameter.");
            case End::Unsettled:
                return Unreached("Žádná tloušťka větší než " + first +
                                     " nestačí. Zda stačí tenčí, Tuvek v mezích své práce "
                                     "nerozhodne: u záporného vnitřního průměru zde jeho odhady "
                                     "tenčí etikety nevyloučí a každou by musel spočítat.",
                                 "No thickness above " + first +
                                     " is enough. Whether a thinner one is, Tuvek cannot settle "
                                     "within its limit of work: with an inner diameter below "
                                     "zero its bounds do not rule out the thinner ones here, and "
                                     "each would have to be worked out.");
            case End::TooFew: {
                const PlanningMessage gives = figures.Gives(outcome.at, labels);
                return Unreached(
                    "Ani nejtenčí etiketa na mřížce, " + first + ", nestačí: " + gives.czech + ".",
                    "Not even the thinnest label on the grid, " + first + ", is enough: it " +
                        gives.english + ".");
            }
            // NeverEnds and Overflow. Found was answered before the call, and BeyondGrid is an end
            // of the outer diameter's search.
            default: {
                PlanningMessage message =
                    outcome.end == End::NeverEnds
                        ? PlanningMessage{"Při tloušťce " + first +
                                              " a tenčí by role nikdy neskončila (etiketa je "
                                              "vůči průměru příliš tenká).",
                                          "With a thickness of " + first +
                                              " or less the roll would never end (the label "
                                              "is too thin against the diameter)."}
                        : PlanningMessage{"Při tloušťce " + first +
                                              " a tenčí by délka pásu přesáhla rozsah čísel.",
                                          "With a thickness of " + first +
                                              " or less the length of the web would be "
                                              "beyond the range of numbers."};
                // The neighbour is the thicker side, where the roll does end but falls short. It
                // shows that the target lies in the gap between two grid points. Without one the
                // message stops after its first sentence.
                if (outcome.neighbourIndex.has_value()) {
                    const std::string next = grid.PointText(*outcome.neighbourIndex, separator_) +
                                             Symbol(grid.GridUnit());
                    const PlanningMessage gives = figures.Gives(outcome.neighbour, labels);
                    message.czech += " O krok větší tloušťka, " + next + ", " + gives.czech + ".";
                    message.english += " One step thicker, " + next + ", " + gives.english + ".";
                }
                return {{}, message};
            }
        }
    }

    PlanningAnswer OuterUnreached(const InverseOutcome& outcome, const DecimalGrid& grid,
                                  const Figures<X>& figures, bool labels) const {
        const std::string symbol = Symbol(grid.GridUnit());
        // The last point of the grid for BeyondGrid, but the first diameter that never ends or
        // overflows for the other two ends.
        const std::string point = grid.PointText(outcome.index, separator_) + symbol;
        PlanningMessage message;
        if (outcome.end == End::BeyondGrid) {
            // Point 1 is one times the step, so this writes the step with its own decimals and the
            // request's separator.
            const std::string step = grid.PointText(1, separator_) + symbol;
            message = {
                "Žádný vnější průměr na mřížce s krokem " + step + " až do " + point + " nestačí.",
                "No outer diameter on the grid of " + step + ", up to " + point + ", is enough."};
            // Three cases: a diameter off the grid is enough, none is, or none was looked for. The
            // last happens with a core below zero, and the message then says nothing about larger
            // diameters. The diameter found is in millimetres, hence the conversion to the grid's
            // unit, and "about" because of its rounding.
            if (outcome.outerBeyondGrid.has_value()) {
                const std::string outer =
                    FormatGeneral(About<X>(*outcome.outerBeyondGrid, grid.GridUnit()), separator_) +
                    symbol;
                message.czech += " Stačil by až průměr asi " + outer + ", mimo mřížku.";
                message.english += " Only one of about " + outer + ", off the grid, would be.";
            } else if (outcome.searchedBeyondGrid) {
                message.czech += " Nestačí ani žádný větší.";
                message.english += " Nor is any larger one.";
            }
            return {{}, message};
        }
        // Only NeverEnds and Overflow remain here. Both hold from this point upwards, hence the
        // wording "from".
        message = outcome.end == End::NeverEnds
                      ? PlanningMessage{"Od vnějšího průměru " + point +
                                            " by role nikdy neskončila (tloušťka etikety je "
                                            "vůči průměru příliš malá).",
                                        "From an outer diameter of " + point +
                                            " the roll would never end (the thickness of the "
                                            "label is too small against the diameter)."}
                      : PlanningMessage{"Od vnějšího průměru " + point +
                                            " by délka pásu přesáhla rozsah čísel.",
                                        "From an outer diameter of " + point +
                                            " the length of the web would be beyond the "
                                            "range of numbers."};
        // One step smaller is the largest diameter on the grid whose roll still ends, and it falls
        // short. At point 0 there is none, and the sentence is left out.
        if (outcome.neighbourIndex.has_value()) {
            const std::string smaller =
                grid.PointText(*outcome.neighbourIndex, separator_) + symbol;
            const PlanningMessage gives = figures.Gives(outcome.neighbour, labels);
            message.czech += " O krok menší průměr, " + smaller + ", " + gives.czech + ".";
            message.english += " One step smaller, " + smaller + ", " + gives.english + ".";
        }
        return {{}, message};
    }

    // Not a copy: BasicPlan keeps the planner only for the length of its call, while the request
    // is held by the caller.
    const PlanningRequest& request_;
    char separator_;
    std::string pitchText_;  // in mm, as the forward calculation reads it
    RollNumbers roll_;
    // The mode's planning inputs: numbers in mm, lengths of web also as exact decimals.
    std::map<std::string_view, double> numbers_;
    // Filled for the Metres kind alone, beside the double under the same key in numbers_.
    std::map<std::string_view, ExactDecimal> lengths_;
    std::map<std::string_view, std::uint64_t> counts_;
    // Empty until a Step input is read; a DecimalGrid has no default state to start from.
    std::optional<DecimalGrid> grid_;
};

}  // namespace

// Building the planner reads every input of the mode, so what the readers refuse comes up before
// any of the roll's own problems is judged.
template <class X>
PlanningAnswer BasicPlan(const PlanningRequest& request) {
    Planner<X> planner(request);
    switch (request.mode) {
        case PlanningMode::Labels:
            return planner.Labels();
        case PlanningMode::OuterForLabels:
            return planner.OuterForLabels();
        case PlanningMode::OuterForLength:
            return planner.OuterForLength();
        case PlanningMode::ThicknessForLabels:
            return planner.ThicknessForLabels();
        case PlanningMode::ThicknessFromLabels:
            return planner.ThicknessFromRoll(true);
        case PlanningMode::ThicknessFromLength:
            return planner.ThicknessFromRoll(false);
        // Leaves the switch for the return after it, which gives the function a value on every
        // path. A mode without a case of its own would end there too, so a new mode needs its case
        // here.
        case PlanningMode::Ribbons:
            break;
    }
    return planner.Ribbons();
}

// The template's body is visible only here, so other sources link to these instantiations. Another
// number type needs a line of its own, and the native one exists only where its header is
// included.
template PlanningAnswer BasicPlan<SoftExtended>(const PlanningRequest&);
#if TUVEK_NATIVE_EXTENDED
template PlanningAnswer BasicPlan<NativeExtended>(const PlanningRequest&);
#endif

}  // namespace tuvek
