/*
 * Turns the five field texts into numbers, runs the roll's loop on them and writes its outcome as
 * four texts. The text constructor delegates to the number constructor, which tests the inputs and
 * runs the loop once if they pass; Results only reads what was stored, so it can be called again.
 * Inputs and sums are kept as doubles, while the test and the final formulas are worked out in X.
 */
#include "calculation/RollCalculation.h"

#include "extended/SoftExtended.h"
#include "text/NumberText.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

// The constants of the results, each the extended value nearest to it.
template <class X>
struct Constants {
    // Divided in X, because X(0.001) would carry the double's rounding error into the length.
    X thousandth = X::FromUint64(1) / X::FromUint64(1000);
    X sixtieth = X::FromUint64(1) / X::FromUint64(60);
};

constexpr std::string_view PatternOf(std::size_t result) {
    return kRollResults[result].pattern;
}

template <class X>
double ReadNumber(const std::string& text, char separator) {
    // EOverflow is a sibling of EConvertError, not derived from it, so it passes this catch: "abc"
    // gives 0, but "1E309" throws to the caller.
    try {
        return BasicParseNumber<X>(text, separator);
    } catch (const EConvertError&) {
        return 0;  // a text that is no number counts as zero, silently
    }
}

}  // namespace

template <class X>
RollNumbers ReadRollNumbers(const RollTexts& texts, char separator) {
    // Field by field, in the table's order; an EOverflow ends the reading there.
    std::array<double, kFieldCount> read{};
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        read[i] = ReadNumber<X>(texts[i], separator);
    }
    // This order is that of RollNumbers' members; the named indices pick the right value wherever
    // a field stands in the table.
    return {read[field::kOuter], read[field::kInner], read[field::kThickness], read[field::kPitch],
            read[field::kSpeed]};
}

template <class X>
BasicRollCalculation<X>::BasicRollCalculation(const RollTexts& texts, char separator)
    : BasicRollCalculation(ReadRollNumbers<X>(texts, separator), separator) {}

template <class X>
BasicRollCalculation<X>::BasicRollCalculation(const RollNumbers& numbers, char separator)
    : separator_(separator) {
    inputs_[field::kOuter] = numbers.outer;
    inputs_[field::kInner] = numbers.inner;
    inputs_[field::kThickness] = numbers.thickness;
    inputs_[field::kPitch] = numbers.pitch;
    inputs_[field::kSpeed] = numbers.speed;
    const X twiceThickness = X(Thickness()) * X(2.0);
    // Equality is accepted: outer 22, inner 20 and thickness 1 compare 22 > 22, and the single
    // pass that fits is run.
    rejected_ = twiceThickness + X(Inner()) > X(Outer()) || Thickness() <= 0 || Pitch() <= 0 ||
                Speed() <= 0;
    if (!rejected_) {
        loop_ = RunLoop<X>({Outer(), 0, 0}, Thickness(), Inner());
    }
}

template <class X>
RollResults BasicRollCalculation<X>::Results() const {
    // Must come first: for rejected inputs the loop never ran and loop_ holds only its defaults.
    if (rejected_) {
        const std::string zero = IntegerZeroText();
        return {zero, zero, zero, zero, false};
    }
    // The loop reports overflow as an outcome and it becomes an exception only here, so the object
    // can still be built and its Loop() inspected.
    if (loop_.end == LoopEnd::Overflow) {
        throw EOverflow();
    }
    if (loop_.end == LoopEnd::NeverEnds) {
        const std::string infinity(kInfinityText);
        return {infinity, infinity, infinity, infinity, true};
    }
    // Pitch and speed are above zero here, as the constructor rejected the rest, so neither
    // division meets a zero.
    return ResultTexts<X>(loop_.state.lengthSum, loop_.state.turnCount, Pitch(), Speed(),
                          separator_);
}

template <class X>
RollResults ResultTexts(double lengthSum, double turnCount, double pitch, double speed,
                        char separator) {
    const Constants<X> k;
    const X sum(lengthSum);
    RollResults results;
    results.length = FormatPattern(PatternOf(result::kLength), k.thousandth * sum, separator);
    results.labels = FormatPattern(PatternOf(result::kLabels), sum / X(pitch), separator);
    results.turns = FormatPattern(PatternOf(result::kTurns), X(turnCount), separator);
    // Seconds first, then minutes; each step rounds in X, so regrouping could change the last
    // bits. A sum of 258836 mm at 100 mm/s is 2588.36 s, shown as 43.14.
    results.time = FormatPattern(PatternOf(result::kTime), sum / X(speed) * k.sixtieth, separator);
    return results;
}

RollResults CalculateRoll(const RollTexts& texts, char separator) {
    return RollCalculation(texts, separator).Results();
}

// The template bodies are visible only in this file, so another extended type needs its own three
// instantiations here or its users fail to link.
template class BasicRollCalculation<SoftExtended>;
template RollNumbers ReadRollNumbers<SoftExtended>(const RollTexts&, char);
template RollResults ResultTexts<SoftExtended>(double, double, double, double, char);
#if TUVEK_NATIVE_EXTENDED
template class BasicRollCalculation<NativeExtended>;
template RollNumbers ReadRollNumbers<NativeExtended>(const RollTexts&, char);
template RollResults ResultTexts<NativeExtended>(double, double, double, double, char);
#endif

}  // namespace tuvek
