/*
 * Turns the five field texts into the four result texts. The constructor reads the numbers, tests
 * them and, unless they are rejected, runs the whole loop through RunLoop; Results then only
 * translates the stored outcome into texts or an EOverflow, so calling it again walks nothing.
 * Values are held as doubles between steps, while the arithmetic on them is done in X.
 */
#include "RollCalculation.h"

#include "NumberText.h"
#include "SoftExtended.h"
#if TUVEK_NATIVE_EXTENDED
#include "NativeExtended.h"
#endif

namespace tuvek {
namespace {

// The constants of the results, each the extended value nearest to it.
template <class X>
struct Constants {
    // Each constant is already rounded once, so multiplying by it can differ in the last bit from
    // dividing by 1000 or 60.
    X thousandth = X::FromUint64(1) / X::FromUint64(1000);
    X sixtieth = X::FromUint64(1) / X::FromUint64(60);
};

template <class X>
double ReadNumber(const std::string& text, char separator) {
    try {
        return BasicParseNumber<X>(text, separator);
    } catch (const EConvertError&) {
        return 0;  // a text that is no number counts as zero, silently
    }
}

}  // namespace

template <class X>
RollNumbers ReadRollNumbers(const RollTexts& texts, char separator) {
    // A braced list is evaluated in its order, so the first text beyond the range throws.
    return {ReadNumber<X>(texts.outer, separator), ReadNumber<X>(texts.inner, separator),
            ReadNumber<X>(texts.thickness, separator), ReadNumber<X>(texts.pitch, separator),
            ReadNumber<X>(texts.speed, separator)};
}

template <class X>
BasicRollCalculation<X>::BasicRollCalculation(const RollTexts& texts, char separator)
    : BasicRollCalculation(ReadRollNumbers<X>(texts, separator), separator) {}

template <class X>
BasicRollCalculation<X>::BasicRollCalculation(const RollNumbers& numbers, char separator)
    : separator_(separator),
      outer_(numbers.outer),
      inner_(numbers.inner),
      thickness_(numbers.thickness),
      pitch_(numbers.pitch),
      speed_(numbers.speed) {
    const X twiceThickness = X(thickness_) * X(2.0);
    // Equality passes: outer 200, inner 20 and thickness 90 give 180 + 20 = 200, which is
    // accepted. Pitch and speed must be above zero because ResultTexts divides by them.
    rejected_ =
        twiceThickness + X(inner_) > X(outer_) || thickness_ <= 0 || pitch_ <= 0 || speed_ <= 0;
    if (!rejected_) {
        loop_ = RunLoop<X>({outer_, 0, 0}, thickness_, inner_);
    }
}

template <class X>
RollResults BasicRollCalculation<X>::Results() const {
    // Tested first, because loop_ was never filled by RunLoop for rejected inputs.
    if (rejected_) {
        const std::string zero = IntegerZeroText();
        return {zero, zero, zero, zero, false};
    }
    // A loop that overflows still constructs normally; the exception comes only when the results
    // are asked for.
    if (loop_.end == LoopEnd::Overflow) {
        throw EOverflow();
    }
    if (loop_.end == LoopEnd::NeverEnds) {
        const std::string infinity(kInfinityText);
        return {infinity, infinity, infinity, infinity, true};
    }
    return ResultTexts<X>(loop_.state.lengthSum, loop_.state.turnCount, pitch_, speed_, separator_);
}

template <class X>
RollResults ResultTexts(double lengthSum, double turnCount, double pitch, double speed,
                        char separator) {
    const Constants<X> k;
    const X sum(lengthSum);
    RollResults results;
    results.length = FormatPattern("0.000", k.thousandth * sum, separator);
    results.labels = FormatPattern("0.0", sum / X(pitch), separator);
    results.turns = FormatPattern("0.0", X(turnCount), separator);
    // Millimetres over mm/s give seconds, then minutes: 258836 / 100 = 2588.36 s, about 43.14 min.
    results.time = FormatPattern("0.00", sum / X(speed) * k.sixtieth, separator);
    return results;
}

RollResults CalculateRoll(const RollTexts& texts, char separator) {
    return RollCalculation(texts, separator).Results();
}

// The template bodies are visible only here, so another number type needs its own instantiations
// below.
template class BasicRollCalculation<SoftExtended>;
template RollNumbers ReadRollNumbers<SoftExtended>(const RollTexts&, char);
template RollResults ResultTexts<SoftExtended>(double, double, double, double, char);
#if TUVEK_NATIVE_EXTENDED
template class BasicRollCalculation<NativeExtended>;
template RollNumbers ReadRollNumbers<NativeExtended>(const RollTexts&, char);
template RollResults ResultTexts<NativeExtended>(double, double, double, double, char);
#endif

}  // namespace tuvek
