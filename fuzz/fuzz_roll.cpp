// The whole calculation on fuzzer bytes split at tabs into the field texts (missing
// fields are empty, further tabs stay in the last one), with either decimal separator.
// Only EOverflow may escape it. The loop must be the loop walked literally: over its first
// passes, bit for bit, and at its end, where a loop that never ends has settled (one more
// pass changes nothing) and an overflowing one overflows with its next pass. A loop that
// never ends once its diameter has stuck must also settle when its stuck phase is walked
// literally near the top of the double range, where that is decided. Where the x87 type
// exists, the software type must give the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "LiteralLoop.h"
#include "calculation/RollCalculation.h"
#include "extended/Exception.h"
#include "loop/RollLoop.h"

namespace {

using tuvek::EOverflow;
using tuvek::LoopEnd;
using tuvek::LoopOutcome;
using tuvek::RollResults;
using tuvek::RollTexts;
using X = tuvek::Extended;

// Passes walked literally: a few milliseconds at most.
constexpr std::uint64_t kLiteralPasses = std::uint64_t{1} << 16;

RollTexts SplitFields(std::string_view data) {
    RollTexts texts;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        const std::size_t tab = data.find('\t');
        texts[i] = std::string(data.substr(0, tab));
        if (tab == std::string_view::npos) {
            return texts;
        }
        data.remove_prefix(tab + 1);
    }
    texts.back() = std::string(data);
    return texts;
}

[[noreturn]] void Fail(const RollTexts& texts, char separator, const std::string& what) {
    std::string joined = texts[0];
    for (std::size_t i = 1; i < texts.size(); ++i) {
        joined += "|" + texts[i];
    }
    std::fprintf(stderr, "[%s], separator '%c': %s\n", joined.c_str(), separator, what.c_str());
    std::abort();
}

bool AllFour(const RollResults& results, std::string_view text) {
    return results.length == text && results.labels == text && results.turns == text &&
           results.time == text;
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameState(const tuvek::LoopState& engine, const tuvek::literal::LoopState& walked) {
    return SameBits(engine.diameter, walked.diameter) &&
           SameBits(engine.lengthSum, walked.lengthSum) &&
           SameBits(engine.turnCount, walked.turnCount);
}

int EndOf(tuvek::literal::LoopEnd end) {
    return static_cast<int>(end);
}

// The loop against the loop walked literally: its first passes, and its last.
void CompareWithTheLiteralLoop(const RollTexts& texts, char separator,
                               const tuvek::RollCalculation& calculation) {
    const double thickness = calculation.Thickness();
    const double inner = calculation.Inner();
    const tuvek::LoopState start{calculation.Outer(), 0, 0};
    const tuvek::literal::LoopWalk walk =
        tuvek::literal::WalkLoop<X>({start.diameter, 0, 0}, thickness, inner, kLiteralPasses);
    const LoopOutcome prefix = tuvek::RunLoop<X>(start, thickness, inner, kLiteralPasses);
    if (static_cast<int>(prefix.end) != EndOf(walk.end) || prefix.passes != walk.passes ||
        prefix.stuckAfter != walk.stuckAfter || !SameState(prefix.state, walk.state)) {
        Fail(texts, separator, "the first passes differ from the loop walked literally");
    }
    const LoopOutcome& loop = calculation.Loop();
    // The work within what the double format's binades allow (docs/loop-engine.md, claim
    // 17): at most 4 197 of the diameter and twice as many entries of the length.
    const tuvek::LoopWork& work = loop.work;
    constexpr std::uint64_t kDiameterBinades = 4197;
    constexpr std::uint64_t kSumBinades = 2 * 4197;
    constexpr std::uint64_t kRuns =
        3 * kDiameterBinades + 2 * kDiameterBinades + 6 * kSumBinades + 9;
    if (work.walkedPasses > 3 * kDiameterBinades + 3 * kSumBinades + 6 || work.runs > kRuns ||
        work.integerPasses > 2048 * work.runs + kSumBinades || work.inductions > work.runs ||
        work.levels > 185 * work.inductions) {
        Fail(texts, separator, "the engine's work exceeds its bound");
    }
    if (walk.end != tuvek::literal::LoopEnd::Unfinished) {
        if (loop.end != prefix.end || loop.passes != prefix.passes ||
            loop.stuckAfter != prefix.stuckAfter || !SameState(loop.state, walk.state)) {
            Fail(texts, separator, "the outcome differs from the loop walked literally");
        }
        return;
    }
    const tuvek::LoopState& end = loop.state;
    if (loop.end == LoopEnd::NeverEnds || loop.end == LoopEnd::Overflow) {
        const tuvek::literal::LoopWalk next = tuvek::literal::WalkLoop<X>(
            {end.diameter, end.lengthSum, end.turnCount}, thickness, inner, 1);
        if (loop.end == LoopEnd::Overflow ? next.end != tuvek::literal::LoopEnd::Overflow
                                          : next.end != tuvek::literal::LoopEnd::NeverEnds) {
            Fail(texts, separator, "the loop does not end where it is said to");
        }
    }
    if (loop.end == LoopEnd::NeverEnds) {
        // Above the threshold every sum overflows; a settled loop's product is not above it.
        const double top = std::ldexp(static_cast<double>((std::uint64_t{1} << 53) - 256), 971);
        const double nearTop = std::signbit(end.diameter) ? -top : top;
        const tuvek::literal::LoopWalk stuck =
            tuvek::literal::WalkLoop<X>({end.diameter, nearTop, 0}, thickness, inner, 4096);
        if (stuck.end == tuvek::literal::LoopEnd::Overflow) {
            Fail(texts, separator, "never ends, but its stuck phase overflows near the top");
        }
    }
}

void Check(const RollTexts& texts, char separator) {
    try {
        const tuvek::RollCalculation calculation(texts, separator);
        bool overflowed = false;
        RollResults results;
        try {
            results = calculation.Results();
        } catch (const EOverflow&) {
            overflowed = true;
        }
        if (!calculation.Rejected()) {
            CompareWithTheLiteralLoop(texts, separator, calculation);
        }
        if (overflowed) {
            return;
        }
        if (calculation.Rejected() && !AllFour(results, "0")) {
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
    LoopOutcome loop;
    RollResults results;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

template <class Y>
Outcome Calculate(const RollTexts& texts, char separator) {
    Outcome outcome;
    try {
        const tuvek::BasicRollCalculation<Y> calculation(texts, separator);
        outcome.loop = calculation.Loop();
        outcome.results = calculation.Results();
    } catch (const EOverflow&) {
        outcome.kind = Outcome::Kind::Overflow;
    } catch (...) {
        outcome.kind = Outcome::Kind::Other;
    }
    return outcome;
}

std::string Describe(const Outcome& outcome) {
    char state[160];
    std::snprintf(state, sizeof state, "%a %a %.17g", outcome.loop.state.diameter,
                  outcome.loop.state.lengthSum, outcome.loop.state.turnCount);
    return "kind " + std::to_string(static_cast<int>(outcome.kind)) + " end " +
           std::to_string(static_cast<int>(outcome.loop.end)) + " passes " +
           std::to_string(outcome.loop.passes) + " state " + state + " [" + outcome.results.length +
           " " + outcome.results.labels + " " + outcome.results.turns + " " + outcome.results.time +
           "]";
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
