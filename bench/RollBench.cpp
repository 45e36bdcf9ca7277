// How long a recalculation takes, against the loop written literally in the same binary.
//
// Calculation/<input>   the whole calculation: five texts read, the loop, four texts written
// Loop/<input>          the loop alone, from the numbers
// Literal/<input>       the loop walked literally. For a loop too long to walk here, the
//                       counters give the time per pass over its first 2^22 passes and that
//                       times its passes: literal_ms is then an estimate (estimated = 1).
//                       ratio: literal_ms over the loop's own time.
// Batch                 tuvek-roll's batch mode over one line of each input, against the
//                       sum of the literal loop's times for those lines
//
// The x87 type where there is one, else the software type.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "FloatingPointEnvironment.h"
#include "LiteralLoop.h"
#include "NumberText.h"
#include "RollCalculation.h"
#include "RollCommand.h"
#include "RollLoop.h"

namespace {

using tuvek::RollTexts;
using X = tuvek::Extended;
using Clock = std::chrono::steady_clock;

struct Input {
    const char* name;
    RollTexts texts;
};

const Input kInputs[] = {
    {"Defaults", {"200", "20", "0,12", "63", "100"}},
    {"Thickness0,0001", {"200", "20", "0,0001", "63", "100"}},
    {"Outer999999", {"999999", "0", "0,0001", "63", "100"}},
    {"Thickness1E-9", {"200", "20", "1E-9", "63", "100"}},
    {"Thickness1E-13", {"200", "20", "1E-13", "63", "100"}},
    {"Outer2^53", {"9007199254740992", "0", "0,5", "63", "100"}},
    {"CoreMinus1E300", {"200", "-1E300", "0,12", "63", "100"}},
    {"Outer1E300", {"1E300", "20", "0,12", "63", "100"}},
    // loops that never end: the sum settles near the top of the range, or far below it
    {"NeverEnds3,177E291", {"3,177E291", "0", "0,12", "63", "100"}},
    {"NeverEnds1E-15", {"200", "20", "1E-15", "63", "100"}},
    // the slowest input found: a sweep of random rolls over the whole range, then a local
    // search around the slowest of them (diameters crossing zero from far above the
    // thickness, a core near the bottom of the range)
    {"SlowestFound",
     {"4,97530014271038E100", "-1,7976931348623157E308", "9,7496924410736902E91", "63", "100"}},
};

// Loops longer than this are timed over their first passes only.
constexpr std::uint64_t kWalkedPasses = std::uint64_t{1} << 22;

struct Numbers {
    double outer, inner, thickness;
};

Numbers Read(const RollTexts& texts) {
    const tuvek::RollCalculation calculation(texts, ',');
    return {calculation.Outer(), calculation.Inner(), calculation.Thickness()};
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The four texts, or none where the length leaves the double range.
tuvek::RollResults Calculate(const RollTexts& texts) {
    try {
        return tuvek::CalculateRoll(texts, ',');
    } catch (const tuvek::EOverflow&) {
        return {};
    }
}

void Calculation(benchmark::State& state, const Input* input) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Calculate(input->texts));
    }
    state.counters["passes"] =
        static_cast<double>(tuvek::RollCalculation(input->texts, ',').Loop().passes);
}

void Loop(benchmark::State& state, const Input* input) {
    const Numbers n = Read(input->texts);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tuvek::RunLoop<X>({n.outer, 0, 0}, n.thickness, n.inner));
    }
}

// The literal loop's time for a roll, measured, or estimated from its first passes.
struct LiteralTime {
    double seconds;
    double nsPerPass;
    bool estimated;
};

LiteralTime TimeLiterally(const Numbers& n, std::uint64_t passes) {
    const std::uint64_t walked = std::min(passes, kWalkedPasses);
    const Clock::time_point start = Clock::now();
    const auto walk = tuvek::literal::WalkLoop<X>({n.outer, 0, 0}, n.thickness, n.inner, walked);
    const double seconds = Seconds(Clock::now() - start);
    benchmark::DoNotOptimize(walk.state.lengthSum);
    const double perPass = seconds / static_cast<double>(walked);
    return {perPass * static_cast<double>(passes), perPass * 1e9, walked < passes};
}

void Literal(benchmark::State& state, const Input* input) {
    const Numbers n = Read(input->texts);
    const std::uint64_t passes = tuvek::RollCalculation(input->texts, ',').Loop().passes;
    LiteralTime literal{0, 0, false};
    double engine = 0;
    for (auto _ : state) {
        literal = TimeLiterally(n, passes);
        // the loop itself, the best of a few runs
        engine = 1e9;
        for (int run = 0; run < 5; ++run) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(tuvek::RunLoop<X>({n.outer, 0, 0}, n.thickness, n.inner));
            engine = std::min(engine, Seconds(Clock::now() - start));
        }
    }
    state.counters["passes"] = static_cast<double>(passes);
    state.counters["literal_ns_per_pass"] = literal.nsPerPass;
    state.counters["literal_ms"] = literal.seconds * 1e3;
    state.counters["estimated"] = literal.estimated ? 1 : 0;
    state.counters["loop_us"] = engine * 1e6;
    state.counters["ratio"] = literal.seconds / engine;
}

void Batch(benchmark::State& state) {
    std::string lines;
    double literal = 0;
    for (const Input& input : kInputs) {
        const RollTexts& t = input.texts;
        for (const std::string& text : t) {
            lines += text + (&text == &t.back() ? "\n" : "\t");
        }
        const std::uint64_t passes = tuvek::RollCalculation(t, ',').Loop().passes;
        literal += TimeLiterally(Read(t), passes).seconds;
    }
    for (auto _ : state) {
        std::istringstream input(lines);
        std::ostringstream output;
        std::ostringstream errors;
        tuvek::RollCommand command(input, output, errors, {.localeDecimalPoint = ","});
        benchmark::DoNotOptimize(command.Run({}));
    }
    state.counters["lines"] = static_cast<double>(std::size(kInputs));
    state.counters["literal_s"] = literal;
}

void Register() {
    for (const Input& input : kInputs) {
        benchmark::RegisterBenchmark((std::string("Calculation/") + input.name).c_str(),
                                     Calculation, &input)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("Loop/") + input.name).c_str(), Loop, &input)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const Input& input : kInputs) {
        benchmark::RegisterBenchmark((std::string("Literal/") + input.name).c_str(), Literal,
                                     &input)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("Batch", Batch)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    tuvek::SetUpFloatingPointEnvironment();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
