// How long a recalculation takes, and how fast the loop walks compared with the loop
// written out literally in long double, one pass at a time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "FloatingPointEnvironment.h"
#include "RollCalculation.h"

namespace {

using tuvek::RollCalculation;
using tuvek::RollTexts;

const RollTexts kDefaults{"200", "20", "0,12", "63", "100"};
const RollTexts kFineThickness{"200", "20", "0,0001", "63", "100"};
// About 9 million passes: long enough to time the loop itself.
const RollTexts kLongRun{"200", "20", "0,00001", "63", "100"};

void Defaults(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(tuvek::CalculateRoll(kDefaults, ','));
    }
}
BENCHMARK(Defaults);

void FineThickness900000Passes(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(tuvek::CalculateRoll(kFineThickness, ','));
    }
    state.SetItemsProcessed(state.iterations() * 900000);
}
BENCHMARK(FineThickness900000Passes)->Unit(benchmark::kMillisecond);

// Parsing and planning alone for a loop that never ends after about 9e15 passes.
void PlanEndlessLoop(benchmark::State& state) {
    const RollTexts endless{"200", "-1E300", "0,12", "63", "100"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(RollCalculation(endless, ',').PassCount());
    }
}
BENCHMARK(PlanEndlessLoop);

// Parsing and planning alone for a finite loop of about 5e9 passes.
void PlanFiveBillionPasses(benchmark::State& state) {
    const RollTexts huge{"999999", "0", "0,0001", "63", "100"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(RollCalculation(huge, ',').PassCount());
    }
}
BENCHMARK(PlanFiveBillionPasses);

#if TUVEK_NATIVE_EXTENDED
// The loop exactly as it reads, in long double: the yardstick for the core's loop.
double LiteralLoop(double outer, double inner, double thickness, double& turns) {
    double diameter = outer;
    double length = 0;
    double count = 0;
    const long double twice = static_cast<long double>(thickness) * 2;
    for (;;) {
        diameter = static_cast<double>(diameter - twice);
        if (diameter < inner) {
            break;
        }
        length = static_cast<double>(static_cast<long double>(diameter) * 3.14159 + length);
        count = static_cast<double>(count + 1.0L);
    }
    turns = count;
    return length;
}

// Both loops over the same 9 million passes; the counters give nanoseconds per pass and
// the core's speed relative to the literal loop (above 1: the core is faster).
void LoopAgainstLiteral(benchmark::State& state) {
    const RollCalculation calculation(kLongRun, ',');
    const double passes = static_cast<double>(calculation.PassCount());
    double coreSeconds = 0;
    double literalSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(calculation.Run());
        const auto middle = std::chrono::steady_clock::now();
        double turns = 0;
        benchmark::DoNotOptimize(
            LiteralLoop(calculation.Outer(), calculation.Inner(), calculation.Thickness(), turns));
        benchmark::DoNotOptimize(turns);
        const auto end = std::chrono::steady_clock::now();
        coreSeconds += std::chrono::duration<double>(middle - start).count();
        literalSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["core_ns_per_pass"] = coreSeconds / runs / passes * 1e9;
    state.counters["literal_ns_per_pass"] = literalSeconds / runs / passes * 1e9;
    state.counters["speedup"] = literalSeconds / coreSeconds;
}
BENCHMARK(LoopAgainstLiteral)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

}  // namespace

int main(int argc, char** argv) {
    tuvek::SetUpFloatingPointEnvironment();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
