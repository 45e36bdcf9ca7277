// How long the planning questions take, each from its texts to its answer's texts.
//
// Typical/<mode>    a seeded sample of 200 typical rolls (outer 50 to 400 mm, core 20 to
//                   100 mm, thickness 0.05 to 0.3 mm, pitch 10 to 200 mm) with targets that
//                   such rolls meet (their own labels and length, on the box for the
//                   thickness from a roll, which is measured now at two thirds of its outer
//                   diameter): the time of all 200, questions a second (items_per_second),
//                   and the slowest of them (slowest_ms, the best of three runs of it).
// Typical/<mode>/in the same asked in inches (the diameters, the pitch and the leader) and
//                   mils (the thickness), the answers on grids in those units.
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

#include "BenchmarkMain.h"
#include "planning/Planning.h"

namespace {

using tuvek::PlanningMode;
using tuvek::PlanningRequest;
using tuvek::Unit;
using Clock = std::chrono::steady_clock;
using Settings = std::vector<std::pair<std::string_view, std::string>>;
using Units = std::vector<std::pair<std::string_view, Unit>>;

// The mode's question at its defaults with these units (the steps at their units'
// defaults) and texts.
PlanningRequest RequestOf(PlanningMode mode, const Settings& settings, const Units& units = {}) {
    PlanningRequest request = PlanningRequest::Defaults(mode, ',');
    for (const auto& [identifier, unit] : units) {
        request.units.Set(identifier, unit);
    }
    for (const char* step : {"KrokPrumeru", "KrokTloustky", "KrokKalibrace"}) {
        *request.texts.Text(step) = tuvek::DefaultText(step, request.units, ',');
    }
    for (const auto& [identifier, text] : settings) {
        *request.texts.Text(identifier) = text;
    }
    return request;
}

struct Question {
    const char* name;
    PlanningMode mode;
    Settings settings;
    Units units = {};  // each figure in its default unit where none is named
};

const Units kInches = {
    {"Vnejsi", Unit::Inch},         {"Vnitrni", Unit::Inch},   {"SoucasnyVnejsi", Unit::Inch},
    {"Tloustka", Unit::Mil},        {"Roztec", Unit::Inch},    {"Nabeh", Unit::Inch},
    {"Dobeh", Unit::Inch},          {"Delka", Unit::Foot},     {"CilDelka", Unit::Foot},
    {"DelkaNaKrabici", Unit::Foot}, {"DelkaPasky", Unit::Foot}};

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
    {"Defaults", PlanningMode::ThicknessFromLabels, {}},
    {"Inches",
     PlanningMode::ThicknessFromLabels,
     {{"Vnejsi", "8"}, {"Vnitrni", "3"}, {"Roztec", "2,5"}, {"SoucasnyVnejsi", "5,5"}},
     kInches},
    {"CoreMinus20", PlanningMode::ThicknessFromLabels, {{"Vnitrni", "-20"}}},
    {"Defaults", PlanningMode::ThicknessFromLength, {}},
    {"Defaults", PlanningMode::Ribbons, {}},
    {"Inches", PlanningMode::OuterForLabels, {{"Vnitrni", "3"}, {"Roztec", "2,5"}}, kInches},
    {"MostLabelsInInches",
     PlanningMode::OuterForLabels,
     {{"Vnitrni", "3"}, {"Roztec", "2,5"}, {"CilEtiket", "999999999999999999"}},
     kInches},
    // The slowest thickness for labels, on the box of a roll, on the finer grid.
    {"SlowestFound",
     PlanningMode::ThicknessFromLabels,
     {{"Vnejsi", "1,59723E+25"},
      {"Vnitrni", "-1,60094E+25"},
      {"Roztec", "1,67536E-150"},
      {"EtiketNaKrabici", "65837523983175432"},
      {"SoucasnyVnejsi", "1E25"}}},
    {"SlowestFoundInInches",
     PlanningMode::ThicknessFromLabels,
     {{"Vnejsi", "6,28831E+23"},
      {"Vnitrni", "-6,30291E+23"},
      {"Roztec", "6,59591E-152"},
      {"EtiketNaKrabici", "65837523983175432"},
      {"SoucasnyVnejsi", "1E23"}},
     kInches},
};

std::string Decimal(double value, int decimals) {
    std::string text = std::to_string(value);
    text.resize(text.find('.') + 1 + static_cast<std::size_t>(decimals));
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// The length of the question's roll, as its result shows it.
std::string LengthOf(const PlanningRequest& request) {
    tuvek::RollTexts texts;
    for (std::size_t i = 0; i < tuvek::kFieldCount; ++i) {
        texts[i] = tuvek::BaseUnitText(request.texts.roll[i],
                                       *request.units.Of(tuvek::kRollFields[i].identifier), ',',
                                       tuvek::NoNumber::CountsAsZero);
    }
    const tuvek::RollCalculation roll(texts, ',');
    return tuvek::WebLengthText(roll.Loop().state.lengthSum, *request.units.Of("Delka"), ',');
}

// Typical rolls with targets that they meet: their own whole labels and length, in the
// units given (the rolls' figures converted to them, rounded to the digits typed).
std::vector<PlanningRequest> TypicalQuestions(PlanningMode mode, const Units& units) {
    std::mt19937_64 random(21);  // its numbers are the same everywhere
    const auto unit = [&random]() { return static_cast<double>(random() >> 11) * 0x1p-53; };
    const bool inches = !units.empty();
    std::vector<PlanningRequest> questions;
    while (questions.size() < 200) {
        const double inner = 20 + 80 * unit();
        const double outer = std::max(50 + 350 * unit(), inner + 5);
        const double thickness = 0.05 + 0.25 * unit();
        const double pitch = 10 + 190 * unit();
        const auto length = [inches](double mm, int decimals) {
            return inches ? Decimal(mm / 25.4, decimals + 2) : Decimal(mm, decimals);
        };
        const Settings roll = {
            {"Vnejsi", length(outer, 2)},
            {"Vnitrni", length(inner, 1)},
            {"Tloustka", inches ? Decimal(thickness / 0.0254, 2) : Decimal(thickness, 3)},
            {"Roztec", length(pitch, 1)},
            {"SoucasnyVnejsi", length(inner + (outer - inner) * 2 / 3, 1)}};
        PlanningRequest request = RequestOf(PlanningMode::Labels, roll, units);
        const tuvek::PlanningAnswer labels = tuvek::Plan(request);
        if (labels.results.empty()) {
            continue;
        }
        request.mode = mode;
        *request.texts.Text("CilEtiket") = labels.results[1];
        *request.texts.Text("EtiketNaKrabici") = labels.results[1];
        *request.texts.Text("CilDelka") = *request.texts.Text("DelkaNaKrabici") = LengthOf(request);
        questions.push_back(request);
    }
    return questions;
}

double SecondsOf(const PlanningRequest& request) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(tuvek::Plan(request));
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void Typical(benchmark::State& state, PlanningMode mode, bool inches) {
    const std::vector<PlanningRequest> questions =
        TypicalQuestions(mode, inches ? kInches : Units{});
    for (auto _ : state) {
        for (const PlanningRequest& request : questions) {
            benchmark::DoNotOptimize(tuvek::Plan(request));
        }
    }
    double slowest = 0;
    for (const PlanningRequest& request : questions) {
        slowest = std::max(slowest, SecondsOf(request));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(questions.size()));
    state.counters["slowest_ms"] = slowest * 1e3;
}

void Named(benchmark::State& state, const Question* question) {
    const PlanningRequest request = RequestOf(question->mode, question->settings, question->units);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tuvek::Plan(request));
    }
}

void Register() {
    for (const PlanningMode mode :
         {PlanningMode::OuterForLabels, PlanningMode::OuterForLength,
          PlanningMode::ThicknessForLabels, PlanningMode::ThicknessFromLabels,
          PlanningMode::ThicknessFromLength, PlanningMode::Ribbons}) {
        for (const bool inches : {false, true}) {
            const std::string name = "Typical/" + std::string(tuvek::DescriptionOf(mode).command) +
                                     (inches ? "/in" : "");
            benchmark::RegisterBenchmark(name.c_str(), Typical, mode, inches)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const Question& question : kQuestions) {
        const std::string name =
            std::string(tuvek::DescriptionOf(question.mode).command) + "/" + question.name;
        benchmark::RegisterBenchmark(name.c_str(), Named, &question)->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return tuvek::bench::RunBenchmarks(argc, argv, Register);
}
