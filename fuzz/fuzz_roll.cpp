// The whole calculation on fuzzer bytes split at tabs into the five field texts (missing
// fields are empty, further tabs stay in the last one), with either decimal separator.
// Only EOverflow may escape it. A roll that never ends must end as the passes walked as
// written end once the diameter has stuck. Where the x87 type exists, the software type
// must plan and walk every roll alike.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "Exception.h"
#include "FloatingPointEnvironment.h"
#include "RollCalculation.h"

namespace {

using tuvek::EOverflow;
using tuvek::RollCalculation;
using tuvek::RollResults;
using tuvek::RollTexts;

// Longer walks are only planned, not walked, so that no input takes the fuzzer more than a
// few milliseconds; the planner is what decides about the huge and endless ones anyway.
constexpr std::uint64_t kMaxWalkedPasses = std::uint64_t{1} << 20;
// The software type is many times slower; it walks only the shorter rolls.
constexpr std::uint64_t kMaxComparedPasses = std::uint64_t{1} << 16;

RollTexts SplitFields(std::string_view data) {
    std::string* fields[5];
    RollTexts texts;
    fields[0] = &texts.outer;
    fields[1] = &texts.inner;
    fields[2] = &texts.thickness;
    fields[3] = &texts.pitch;
    fields[4] = &texts.speed;
    for (int i = 0; i < 4; ++i) {
        const std::size_t tab = data.find('\t');
        *fields[i] = std::string(data.substr(0, tab));
        if (tab == std::string_view::npos) {
            return texts;
        }
        data.remove_prefix(tab + 1);
    }
    *fields[4] = std::string(data);
    return texts;
}

[[noreturn]] void Fail(const RollTexts& texts, char separator, const std::string& what) {
    std::fprintf(stderr, "[%s|%s|%s|%s|%s], separator '%c': %s\n", texts.outer.c_str(),
                 texts.inner.c_str(), texts.thickness.c_str(), texts.pitch.c_str(),
                 texts.speed.c_str(), separator, what.c_str());
    std::abort();
}

// The outcome of a loop that never ends, from its passes walked as written: whether the
// length sum leaves the double range. The passes before the diameter sticks are walked when
// there are few; then the stuck phase, where every pass adds the same product, until the
// sum stops changing or overflows. A sum that is still moving after a few thousand passes
// moves towards the product's sign, and its fate is decided in the top binade: the walk
// goes on from there, a few hundred units below the largest double.
enum class Stuck { kNeverEnds, kOverflows, kUnknown };

Stuck WalkEndlessLoop(const RollCalculation& calculation) {
    using X = tuvek::Extended;
    constexpr std::uint64_t kMaxPasses = 1 << 16;
    if (calculation.LoopPasses() > kMaxPasses) {
        return Stuck::kUnknown;
    }
    const X twice = X(calculation.Thickness()) * X(2.0);
    const X pi(3.14159);
    double diameter = calculation.Outer();
    double sum = 0;
    for (std::uint64_t pass = 0; pass <= kMaxPasses; ++pass) {
        const double next = (X(diameter) - twice).ToDouble();
        if (next == diameter) {
            break;
        }
        diameter = next;
        sum = (X(diameter) * pi + X(sum)).ToDouble();
        if (std::isinf(sum)) {
            return Stuck::kOverflows;
        }
    }
    const X product = X(diameter) * pi;
    const auto settle = [&product](double from) {
        for (int pass = 0; pass < 4096; ++pass) {
            const double next = (product + X(from)).ToDouble();
            if (std::isinf(next)) {
                return Stuck::kOverflows;
            }
            if (next == from) {
                return Stuck::kNeverEnds;
            }
            from = next;
        }
        return Stuck::kUnknown;
    };
    const Stuck outcome = settle(sum);
    if (outcome != Stuck::kUnknown) {
        return outcome;
    }
    const double nearTop = std::ldexp(static_cast<double>((std::uint64_t{1} << 53) - 256), 971);
    return settle(product.SignBit() ? -nearTop : nearTop);
}

bool AllFour(const RollResults& results, std::string_view text) {
    return results.length == text && results.labels == text && results.turns == text &&
           results.time == text;
}

void Check(const RollTexts& texts, char separator) {
    try {
        const RollCalculation calculation(texts, separator);
        if (calculation.PassCount() > kMaxWalkedPasses) {
            return;
        }
        bool overflowed = false;
        RollResults results;
        try {
            results = calculation.Run();
        } catch (const EOverflow&) {
            overflowed = true;
        }
        if (calculation.LoopKind() == RollCalculation::Loop::Endless) {
            const Stuck walked = WalkEndlessLoop(calculation);
            if (walked != Stuck::kUnknown && (walked == Stuck::kOverflows) != overflowed) {
                Fail(texts, separator,
                     overflowed ? "overflows, but its passes as written never end"
                                : "never ends, but its passes as written overflow");
            }
        }
        if (overflowed) {
            return;
        }
        if (calculation.LoopKind() == RollCalculation::Loop::None && !AllFour(results, "0")) {
            Fail(texts, separator, "rejected inputs without \"0\" in all four results");
        }
        if (results.neverEnds != AllFour(results, tuvek::kInfinityText)) {
            Fail(texts, separator, "an endless roll must show the infinity sign four times");
        }
        if (results.length.empty() || results.labels.empty() || results.turns.empty() ||
            results.time.empty()) {
            Fail(texts, separator, "an empty result text");
        }
    } catch (const EOverflow&) {
        // a text beyond the double range
    } catch (const std::exception& error) {
        Fail(texts, separator, std::string("unexpected exception: ") + error.what());
    } catch (...) {
        Fail(texts, separator, "unexpected exception of no standard type");
    }
}

#if TUVEK_NATIVE_EXTENDED
// What one extended type makes of the texts.
struct Outcome {
    enum class Kind { Results, Overflow, Other } kind = Kind::Results;
    int loop = 0;
    std::uint64_t loopPasses = 0;
    std::uint64_t passCount = 0;
    RollResults results;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

template <class X>
Outcome Calculate(const RollTexts& texts, char separator) {
    Outcome outcome;
    try {
        const tuvek::BasicRollCalculation<X> calculation(texts, separator);
        outcome.loop = static_cast<int>(calculation.LoopKind());
        outcome.loopPasses = calculation.LoopPasses();
        outcome.passCount = calculation.PassCount();
        if (outcome.passCount <= kMaxComparedPasses) {
            outcome.results = calculation.Run();
        }
    } catch (const EOverflow&) {
        outcome.kind = Outcome::Kind::Overflow;
    } catch (...) {
        outcome.kind = Outcome::Kind::Other;
    }
    return outcome;
}

std::string Describe(const Outcome& outcome) {
    return "kind " + std::to_string(static_cast<int>(outcome.kind)) + " loop " +
           std::to_string(outcome.loop) + " loop passes " + std::to_string(outcome.loopPasses) +
           " walked " + std::to_string(outcome.passCount) + " [" + outcome.results.length + " " +
           outcome.results.labels + " " + outcome.results.turns + " " + outcome.results.time + "]";
}

void CompareTypes(const RollTexts& texts, char separator) {
    const Outcome native = Calculate<tuvek::NativeExtended>(texts, separator);
    const Outcome soft = Calculate<tuvek::SoftExtended>(texts, separator);
    if (soft != native) {
        Fail(texts, separator, "software type: " + Describe(soft) + "; x87: " + Describe(native));
    }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tuvek::SetUpFloatingPointEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RollTexts texts =
        SplitFields(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const char separator : {',', '.'}) {
        Check(texts, separator);
#if TUVEK_NATIVE_EXTENDED
        CompareTypes(texts, separator);
#endif
    }
    return 0;
}
