// Time per pass of the fast walk against the loop walked pass by pass as written, with the
// x87 type and with the software type, over the thinnest default roll: "200", "20",
// "0,00001", about 9 million passes. The counter ns_per_pass is the figure to compare.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "FastWalk.h"
#include "FloatingPointEnvironment.h"
#include "SoftExtended.h"
#if TUVEK_NATIVE_EXTENDED
#include "NativeExtended.h"
#endif

namespace {

using tuvek::FastWalkResult;
using tuvek::SoftExtended;

constexpr double kOuter = 200;
constexpr double kInner = 20;
constexpr double kThickness = 0.00001;
// The calculation walks in chunks of this many passes, between which it reports progress.
constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;

struct Walked {
    double lengthSum;
    double turnCount;
    std::uint64_t passes;
};

// The roll calculation's loop, one pass at a time, exactly as it reads there.
template <class X>
FastWalkResult WalkAsWritten(double& diameterState, double& lengthSumState, double& turnCountState,
                             std::uint64_t passes, double thickness, double inner) {
    const X twiceThickness = X(thickness) * X(2.0);
    const X pi(3.14159);
    const X one = X::FromUint64(1);
    double diameter = diameterState;
    double lengthSum = lengthSumState;
    double turnCount = turnCountState;
    FastWalkResult result;
    for (std::uint64_t pass = 0; pass < passes; ++pass) {
        diameter = (X(diameter) - twiceThickness).ToDouble();
        if (diameter < inner) {
            result = {pass + 1, true};
            break;
        }
        lengthSum = (X(diameter) * pi + X(lengthSum)).ToDouble();
        turnCount = (X(turnCount) + one).ToDouble();
    }
    if (!result.left) {
        result.passes = passes;
    }
    diameterState = diameter;
    lengthSumState = lengthSum;
    turnCountState = turnCount;
    return result;
}

using WalkFunction = FastWalkResult (*)(double&, double&, double&, std::uint64_t, double, double);

Walked WalkRoll(WalkFunction walk) {
    double diameter = kOuter;
    double lengthSum = 0;
    double turnCount = 0;
    std::uint64_t passes = 0;
    for (;;) {
        const FastWalkResult result =
            walk(diameter, lengthSum, turnCount, kChunk, kThickness, kInner);
        passes += result.passes;
        if (result.left) {
            return {lengthSum, turnCount, passes};
        }
    }
}

// Seconds for one walk of the roll; the passes it took in `passes`.
double TimeWalk(WalkFunction walk, std::uint64_t& passes) {
    const auto start = std::chrono::steady_clock::now();
    const Walked walked = WalkRoll(walk);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(walked.lengthSum);
    benchmark::DoNotOptimize(walked.turnCount);
    passes = walked.passes;
    return std::chrono::duration<double>(end - start).count();
}

void WalkTheThinnestRoll(benchmark::State& state, WalkFunction walk) {
    double seconds = 0;
    std::uint64_t passes = 0;
    for (auto _ : state) {
        seconds += TimeWalk(walk, passes);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ns_per_pass"] = seconds / runs / static_cast<double>(passes) * 1e9;
    state.counters["passes"] = static_cast<double>(passes);
}

void FastSoft(benchmark::State& state) {
    WalkTheThinnestRoll(state, tuvek::WalkPassesFast<SoftExtended>);
}
BENCHMARK(FastSoft)->Unit(benchmark::kMillisecond);

void PerPassSoft(benchmark::State& state) {
    WalkTheThinnestRoll(state, WalkAsWritten<SoftExtended>);
}
BENCHMARK(PerPassSoft)->Unit(benchmark::kMillisecond)->Iterations(3);

#if TUVEK_NATIVE_EXTENDED
void FastNative(benchmark::State& state) {
    WalkTheThinnestRoll(state, tuvek::WalkPassesFast<tuvek::NativeExtended>);
}
BENCHMARK(FastNative)->Unit(benchmark::kMillisecond);

void PerPassNative(benchmark::State& state) {
    WalkTheThinnestRoll(state, WalkAsWritten<tuvek::NativeExtended>);
}
BENCHMARK(PerPassNative)->Unit(benchmark::kMillisecond);

// Both in turn, so that a busy machine slows them alike; above 1 the fast walk is faster.
void FastAgainstPerPassNative(benchmark::State& state) {
    double fastSeconds = 0;
    double perPassSeconds = 0;
    std::uint64_t passes = 0;
    for (auto _ : state) {
        fastSeconds += TimeWalk(tuvek::WalkPassesFast<tuvek::NativeExtended>, passes);
        perPassSeconds += TimeWalk(WalkAsWritten<tuvek::NativeExtended>, passes);
    }
    state.counters["speedup"] = perPassSeconds / fastSeconds;
}
BENCHMARK(FastAgainstPerPassNative)->Unit(benchmark::kMillisecond)->Iterations(10);
#endif

}  // namespace
