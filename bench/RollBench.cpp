// How long a recalculation takes, against the loop written literally in the same binary.
//
// Calculation/<input>   the whole calculation: five texts read, the loop, four texts written
// Loop/<input>          the loop alone, from the numbers
// Literal/<input>       the loop walked literally. For a loop too long to walk here, the
//                       counters give the time per pass over its first 2^22 passes and that
//                       times its passes: literal_ms is then an estimate (estimated = 1).
//                       ratio: literal_ms over the loop's own time.
// Realistic             100 realistic rolls of 1e9 to 1e13 passes (outer 50 to 400 mm, core
//                       20 to 100 mm): the median and the slowest of each one's best time
// Batch                 tuvek-roll's batch mode over one line of each input, against the
//                       sum of the literal loop's times for those lines
//
// The x87 type where there is one, else the software type.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "BenchmarkMain.h"
#include "LiteralLoop.h"
#include "RollCommand.h"
#include "calculation/RollCalculation.h"
#include "loop/RollLoop.h"
#include "planning/PlanningFields.h"
#include "text/NumberText.h"

namespace {

using tuvek::RollTexts;
using X = tuvek::Extended;
using Clock = std::chrono::steady_clock;

struct Input {
    const char* name;
    RollTexts texts;
};

struct Numbers {
    double outer, inner, thickness;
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
    // a sum that ties of the store hold still just below its binade's top, for some 10^11
    // passes of a roll of 5e15
    {"Stalled", {"2,2758150499495247", "0", "2,220446049250313E-16", "63", "100"}},
    {"StalledCoarser", {"2,2548474144364912", "0", "9,0440234188040329E-13", "63", "100"}},
    // the slowest inputs found before, and by tuvek-loop-search (diameters crossing zero
    // from far above the thickness, a core far below)
    {"SlowestFoundBefore",
     {"4,97530014271038E100", "-1,7976931348623157E308", "9,7496924410736902E91", "63", "100"}},
    {"SlowestFound",
     {"3,4352151790210294E44", "-9,6692710777849028E58", "1,1920396238468643E36", "63", "100"}},
};

// Realistic rolls of 1e9 to 1e13 passes: outer 50 to 400 mm, core 20 to 100 mm, the
// thickness that gives the passes, a fixed sample of them.
std::vector<Numbers> RealisticRolls() {
    std::vector<Numbers> rolls;
    std::uint64_t state = 0x2545F4914F6CDD1D;
    const auto uniform = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) * 0x1p-53;
    };
    for (int i = 0; i < 100; ++i) {
        const double outer = 50 + 350 * uniform();
        const double inner = 20 + 80 * std::min(uniform(), (outer - 30) / 80);
        const double passes = std::pow(10, 9 + 4 * uniform());
        rolls.push_back({outer, inner, (outer - inner) / (2 * passes)});
    }
    return rolls;
}

// Loops longer than this are timed over their first passes only.
constexpr std::uint64_t kWalkedPasses = std::uint64_t{1} << 22;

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

// A planning mode's batch through the command: its question at every default, as lines of
// empty columns, so that the time per line is what an inverse answer costs in tuvek-roll;
// without a mode, the five numbers' defaults, to compare with.
void PlanningBatch(benchmark::State& state, const tuvek::PlanningModeDescription* mode) {
    constexpr int kLines = 100;
    std::string line = "200\t20\t0,12\t63\t100\n";
    std::vector<std::string> arguments;
    if (mode != nullptr) {
        const std::size_t columns = tuvek::InputsOf(mode->mode, tuvek::PitchForm::Pitch).size();
        line = std::string(columns - 1, '\t') + "\n";
        arguments.emplace_back(mode->command);
    }
    std::string lines;
    for (int i = 0; i < kLines; ++i) {
        lines += line;
    }
    for (auto _ : state) {
        std::istringstream input(lines);
        std::ostringstream output;
        std::ostringstream errors;
        tuvek::RollCommand command(input, output, errors, {.localeDecimalPoint = ","});
        benchmark::DoNotOptimize(command.Run(arguments));
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The realistic rolls one after another; the counters give the median and the slowest.
void Realistic(benchmark::State& state) {
    const std::vector<Numbers> rolls = RealisticRolls();
    std::vector<double> times(rolls.size(), 1e30);
    for (auto _ : state) {
        for (std::size_t i = 0; i < rolls.size(); ++i) {
            const Numbers& n = rolls[i];
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(tuvek::RunLoop<X>({n.outer, 0, 0}, n.thickness, n.inner));
            times[i] = std::min(times[i], Seconds(Clock::now() - start));
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2] * 1e6;
    state.counters["slowest_us"] = times.back() * 1e6;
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
    benchmark::RegisterBenchmark("Realistic", Realistic)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Batch", Batch)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlanningBatch/five-numbers", PlanningBatch, nullptr)
        ->Unit(benchmark::kMillisecond);
    for (const tuvek::PlanningModeDescription& mode : tuvek::kPlanningModes) {
        benchmark::RegisterBenchmark(
            (std::string("PlanningBatch/") + std::string(mode.command)).c_str(), PlanningBatch,
            &mode)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return tuvek::bench::RunBenchmarks(argc, argv, Register);
}
