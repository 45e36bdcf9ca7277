// How long the planning questions take, each from its texts to its answer's texts.
//
// Typical/<mode>    a seeded sample of 200 typical rolls (outer 50 to 400 mm, core 20 to
//                   100 mm, thickness 0.05 to 0.3 mm, pitch 10 to 200 mm) with targets that
//                   such rolls meet: the time of all 200, questions a second
//                   (items_per_second), and the slowest of them (slowest_ms, the best of three
//                   runs of it).
// <mode>/<input>    named questions: the defaults, the largest targets, targets that cannot
//                   be met, cores below zero, and the slowest question found for the mode (a
//                   sweep of random questions over the whole range, then a local search
//                   around the slowest of them).
//
// The x87 type where there is one, else the software type.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "extended/FloatingPointEnvironment.h"
#include "planning/Planning.h"

namespace {

using tuvek::PlanningMode;
using tuvek::PlanningTexts;
using Clock = std::chrono::steady_clock;
using Settings = std::vector<std::pair<std::string_view, std::string>>;

PlanningTexts TextsOf(const Settings& settings) {
    PlanningTexts texts = PlanningTexts::Defaults(',');
    for (const auto& [identifier, text] : settings) {
        *texts.Text(identifier) = text;
    }
    return texts;
}

struct Question {
    const char* name;
    PlanningMode mode;
    Settings settings;
};

const Question kQuestions[] = {
    {"Defaults", PlanningMode::OuterForLabels, {}},
    {"MostLabels", PlanningMode::OuterForLabels, {{"CilEtiket", "999999999999999999"}}},
    {"NeverEnds",
     PlanningMode::OuterForLabels,
     {{"CilEtiket", "999999999999999999"}, {"Roztec", "1E12"}}},
    {"BeyondGrid", PlanningMode::OuterForLabels, {{"Tloustka", "1000000"}, {"Roztec", "1E200"}}},
    {"CoreMinus20", PlanningMode::OuterForLabels, {{"Vnitrni", "-20"}}},
    {"CoreMinus150", PlanningMode::OuterForLabels, {{"Vnitrni", "-150"}, {"Tloustka", "0,25"}}},
    {"Defaults", PlanningMode::OuterForLength, {}},
    {"Defaults", PlanningMode::ThicknessForLabels, {}},
    {"TooFew", PlanningMode::ThicknessForLabels, {{"CilEtiket", "1000000000"}}},
    {"CoreMinus20", PlanningMode::ThicknessForLabels, {{"Vnitrni", "-20"}}},
    {"CoreMinus199",
     PlanningMode::ThicknessForLabels,
     {{"Vnitrni", "-199"}, {"CilEtiket", "16"}, {"KrokTloustky", "0,01"}}},
    {"Defaults", PlanningMode::Labels, {}},
    // The slowest found for each mode: for the thickness, a core below zero as large as
    // the roll, where the search stops at its bound of work.
    {"SlowestFound",
     PlanningMode::OuterForLabels,
     {{"Vnitrni", "-8,43134E+10"},
      {"Tloustka", "3,62495"},
      {"Roztec", "1,57183E-191"},
      {"CilEtiket", "73094023387"},
      {"VedleSebe", "454"},
      {"KrokPrumeru", "0,0000006"}}},
    {"SlowestFound",
     PlanningMode::OuterForLength,
     {{"Vnitrni", "0"},
      {"Tloustka", "223,521"},
      {"CilDelka", "4,35868E+19"},
      {"KrokPrumeru", "0,00000004"}}},
    {"SlowestFound",
     PlanningMode::ThicknessForLabels,
     {{"Vnejsi", "1,59723E+25"},
      {"Vnitrni", "-1,60094E+25"},
      {"Roztec", "1,67536E-150"},
      {"CilEtiket", "65837523983175432"}}},
};

std::string Decimal(double value, int decimals) {
    std::string text = std::to_string(value);
    text.resize(text.find('.') + 1 + static_cast<std::size_t>(decimals));
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// Typical rolls with targets that they meet: their own whole labels and length.
std::vector<PlanningTexts> TypicalQuestions() {
    std::mt19937_64 random(21);  // its numbers are the same everywhere
    const auto unit = [&random]() { return static_cast<double>(random() >> 11) * 0x1p-53; };
    std::vector<PlanningTexts> questions;
    while (questions.size() < 200) {
        const double inner = 20 + 80 * unit();
        const double outer = std::max(50 + 350 * unit(), inner + 5);
        PlanningTexts texts = TextsOf({{"Vnejsi", Decimal(outer, 2)},
                                       {"Vnitrni", Decimal(inner, 1)},
                                       {"Tloustka", Decimal(0.05 + 0.25 * unit(), 3)},
                                       {"Roztec", Decimal(10 + 190 * unit(), 1)}});
        const tuvek::PlanningAnswer labels = tuvek::Plan(PlanningMode::Labels, texts, ',');
        if (labels.results.empty()) {
            continue;
        }
        *texts.Text("CilEtiket") = labels.results[1];
        *texts.Text("CilDelka") = tuvek::CalculateRoll(texts.roll, ',').length;
        questions.push_back(texts);
    }
    return questions;
}

double SecondsOf(PlanningMode mode, const PlanningTexts& texts) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(tuvek::Plan(mode, texts, ','));
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void Typical(benchmark::State& state, PlanningMode mode) {
    const std::vector<PlanningTexts> questions = TypicalQuestions();
    for (auto _ : state) {
        for (const PlanningTexts& texts : questions) {
            benchmark::DoNotOptimize(tuvek::Plan(mode, texts, ','));
        }
    }
    double slowest = 0;
    for (const PlanningTexts& texts : questions) {
        slowest = std::max(slowest, SecondsOf(mode, texts));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(questions.size()));
    state.counters["slowest_ms"] = slowest * 1e3;
}

void Named(benchmark::State& state, const Question* question) {
    const PlanningTexts texts = TextsOf(question->settings);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tuvek::Plan(question->mode, texts, ','));
    }
}

void Register() {
    for (const PlanningMode mode : {PlanningMode::OuterForLabels, PlanningMode::OuterForLength,
                                    PlanningMode::ThicknessForLabels}) {
        const std::string name = "Typical/" + std::string(tuvek::DescriptionOf(mode).command);
        benchmark::RegisterBenchmark(name.c_str(), Typical, mode)->Unit(benchmark::kMillisecond);
    }
    for (const Question& question : kQuestions) {
        const std::string name =
            std::string(tuvek::DescriptionOf(question.mode).command) + "/" + question.name;
        benchmark::RegisterBenchmark(name.c_str(), Named, &question)->Unit(benchmark::kMicrosecond);
    }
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
