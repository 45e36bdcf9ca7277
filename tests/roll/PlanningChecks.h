#pragma once

// Planning's answers held against the forward calculation on the texts a user would type,
// in the units of the question: the answer of an inverse reaches its target and the point
// one step beside it does not; a thickness from a roll's box brackets the box's figure and
// gives, at the diameter now, what the forward calculation gives there; the ribbons fill
// the order and one fewer would not.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "PlanningPrinters.h"
#include "calculation/RollCalculation.h"
#include "planning/Planning.h"
#include "text/BigNatural.h"
#include "text/ExactDecimal.h"
#include "text/NumberText.h"
#include "text/UnitText.h"

namespace tuvek {

// The whole labels in all that the labels mode gives for the question's roll with this
// field's text (in the field's unit), "0" where it gives none.
template <class X>
std::string LabelsAt(PlanningRequest request, std::string_view field, const std::string& text) {
    request.mode = PlanningMode::Labels;
    *request.texts.Text(field) = text;
    const PlanningAnswer answer = BasicPlan<X>(request);
    return answer.results.empty() ? "0" : answer.results[1];
}

// The forward calculation on the question's roll with this field's text: each field
// converted to millimetres as a user in its unit would have it converted.
template <class X>
BasicRollCalculation<X> ForwardAt(const PlanningRequest& request, std::string_view field,
                                  const std::string& text) {
    RollTexts texts = request.texts.roll;
    texts[*FieldIndex(field)] = text;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        texts[i] = BasicBaseUnitText<X>(texts[i], *request.units.Of(kRollFields[i].identifier),
                                        request.separator, NoNumber::CountsAsZero);
    }
    texts[field::kPitch] = "1";
    texts[field::kSpeed] = "1";
    return BasicRollCalculation<X>(texts, request.separator);
}

// Whether that forward calculation ends with a length sum of at least `least` mm.
template <class X>
bool ForwardReaches(const PlanningRequest& request, std::string_view field, const std::string& text,
                    double least) {
    const BasicRollCalculation<X> calculation = ForwardAt<X>(request, field, text);
    return !calculation.Rejected() && calculation.Loop().end == LoopEnd::Left &&
           calculation.Loop().state.lengthSum >= least;
}

// The length sum in mm that a length of web asks for: its text converted to metres, the
// decimal times 1000, read once.
template <class X>
double LeastOf(const PlanningRequest& request, std::string_view input) {
    const char separator = request.separator;
    const std::string metres = BasicBaseUnitText<X>(
        *request.texts.Text(input), *request.units.Of(input), separator, NoNumber::IsAnError);
    return BasicParseNumber<X>(ExactDecimal::Read(metres, separator)->Times(1, 3).Text(separator),
                               separator);
}

template <class X>
void ExpectHeldAgainstTheForwardCalculation(const PlanningRequest& request,
                                            const PlanningAnswer& answer) {
    const PlanningMode mode = request.mode;
    const std::vector<std::string>& results = answer.results;
    if (mode == PlanningMode::Labels) {
        return;
    }
    if (mode == PlanningMode::Ribbons) {
        const BigNatural perRibbon = BigNatural::FromDecimal(results[0]);
        const BigNatural ribbons = BigNatural::FromDecimal(results[1]);
        const BigNatural order = BigNatural::FromDecimal(*request.texts.Text("Zakazka"));
        EXPECT_GE(perRibbon * ribbons, order);
        EXPECT_LT(perRibbon * (ribbons - BigNatural::FromUint64(1)), order);
        return;
    }
    const std::string_view field = DescriptionOf(mode).answers;
    const bool byLength =
        mode == PlanningMode::OuterForLength || mode == PlanningMode::ThicknessFromLength;
    const bool fromBox =
        mode == PlanningMode::ThicknessFromLabels || mode == PlanningMode::ThicknessFromLength;
    const std::string& at = results[0];
    const std::string& beside = byLength ? results[2] : results[3];
    if (fromBox) {
        // The roll now: the outer diameter as measured, the thickness found.
        PlanningRequest now = request;
        *now.texts.Text("Vnejsi") = *request.texts.Text("SoucasnyVnejsi");
        now.units.Set("Vnejsi", *request.units.Of("SoucasnyVnejsi"));
        EXPECT_EQ(LabelsAt<X>(now, field, at), results[results.size() - 2]);
        const BasicRollCalculation<X> forward = ForwardAt<X>(now, field, at);
        const std::string length =
            forward.Rejected()
                ? "0"
                : BasicWebLengthText<X>(forward.Loop().state.lengthSum, *request.units.Of("Delka"),
                                        request.separator);
        EXPECT_EQ(length, results.back());
    }
    if (byLength) {
        const double least = LeastOf<X>(request, fromBox ? "DelkaNaKrabici" : "CilDelka");
        EXPECT_TRUE(ForwardReaches<X>(request, field, at, least)) << at;
        EXPECT_FALSE(ForwardReaches<X>(request, field, beside, least)) << beside;
        return;
    }
    const BigNatural wanted =
        BigNatural::FromDecimal(*request.texts.Text(fromBox ? "EtiketNaKrabici" : "CilEtiket"));
    EXPECT_EQ(LabelsAt<X>(request, field, at), results[1]);
    EXPECT_EQ(LabelsAt<X>(request, field, beside), results[4]);
    EXPECT_GE(BigNatural::FromDecimal(results[1]), wanted);
    EXPECT_LT(BigNatural::FromDecimal(results[4]), wanted);
}

}  // namespace tuvek
