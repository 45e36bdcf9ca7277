// tuvek-loop-search: a search for the rolls that cost the loop engine the most, aimed at each
// of its decision points in turn. For each, a family of rolls that keep that decision's
// condition true for as long as a roll can is sampled, the costliest are improved by local
// changes (a diameter or the thickness moved by a few units of its last place, or by a
// factor near 1), and the worst found is timed.
//
//   tuvek-loop-search [ROUNDS]      ROUNDS of local changes a family (default 400)
//
// The cost that the search climbs is the engine's own count of its work (LoopWork), weighted
// by what each part takes: it is the same on every run, so the search is repeatable; the
// time printed is the best of a few calls of the worst roll.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "extended/Extended.h"
#include "extended/FloatingPointEnvironment.h"
#include "loop/RollLoop.h"

namespace {

using tuvek::LoopOutcome;
using tuvek::LoopWork;

constexpr double kMax = std::numeric_limits<double>::max();

struct Roll {
    double outer;
    double inner;
    double thickness;
};

// Roughly nanoseconds: a level of the induction, a pass walked in integers, a pass walked as
// written, a run's set-up.
double Cost(const LoopWork& work) {
    return 350.0 * static_cast<double>(work.levels) +
           1.0 * static_cast<double>(work.integerPasses) +
           20.0 * static_cast<double>(work.walkedPasses) + 60.0 * static_cast<double>(work.runs);
}

bool Valid(const Roll& roll) {
    return std::isfinite(roll.outer) && std::isfinite(roll.inner) &&
           std::isfinite(roll.thickness) && roll.thickness > 0 &&
           tuvek::Extended(roll.thickness) * tuvek::Extended(2.0) + tuvek::Extended(roll.inner) <=
               tuvek::Extended(roll.outer);
}

LoopOutcome Run(const Roll& roll) {
    return tuvek::RunLoop<tuvek::Extended>({roll.outer, 0, 0}, roll.thickness, roll.inner);
}

double Microseconds(const Roll& roll) {
    double best = 1e30;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const LoopOutcome outcome = Run(roll);
        const double us =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e6;
        best = std::min(best, us);
        if (outcome.passes == 0) {
            break;
        }
    }
    return best;
}

class Search {
public:
    explicit Search(std::uint64_t seed) : random_(seed) {}

    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    // A value moved a little: a few units of its last place, or a factor near 1.
    double Nudge(double value) {
        if (value == 0) {
            return value;
        }
        if (Between(0, 1) == 0) {
            double moved = value;
            for (int k = Between(1, 8); k > 0; --k) {
                moved = std::nextafter(moved, Between(0, 1) == 0 ? -kMax : kMax);
            }
            return moved;
        }
        return value * (1 + std::ldexp(Uniform(-1, 1), -Between(4, 40)));
    }

    Roll Mutate(const Roll& roll) {
        Roll next = roll;
        switch (Between(0, 2)) {
            case 0:
                next.outer = Nudge(roll.outer);
                break;
            case 1:
                next.inner = Nudge(roll.inner);
                break;
            default:
                next.thickness = Nudge(roll.thickness);
                break;
        }
        return next;
    }

private:
    std::mt19937_64 random_;
};

struct Family {
    const char* decision;
    std::function<Roll(Search&)> sample;
};

// One family for each decision of the engine, sampled where its condition holds longest.
std::vector<Family> Families() {
    return {
        {"passes walked as written: a web as thick as the diameter, which crosses a binade "
         "a pass, through zero to a core far below",
         [](Search& s) {
             const double outer = std::ldexp(s.Uniform(1, 2), s.Between(-1000, 1000));
             return Roll{outer, -kMax, outer * std::ldexp(s.Uniform(1, 2), -s.Between(1, 8))};
         }},
        {"runs of the length: a diameter through zero from far above the web, the length "
         "up a few hundred binades and down again",
         [](Search& s) {
             const double thickness = std::ldexp(s.Uniform(1, 2), s.Between(-1000, 900));
             return Roll{thickness * std::ldexp(s.Uniform(1, 2), s.Between(20, 53)),
                         -std::ldexp(s.Uniform(1, 2), s.Between(900, 1023)), thickness};
         }},
        {"the walk in integers: sums that ties of the store hold still near their binade's end",
         [](Search& s) {
             return Roll{2.2758150499495247 * (1 + std::ldexp(s.Uniform(-1, 1), -s.Between(8, 40))),
                         0, std::ldexp(1.0, -52 + s.Between(0, 12))};
         }},
        {"levels of the induction: realistic rolls, long runs in every binade of the length",
         [](Search& s) {
             const double outer = s.Uniform(50, 400);
             const double inner = s.Uniform(20, std::min(100.0, outer - 10));
             const double passes = std::pow(10, s.Uniform(9, 16));
             return Roll{outer, inner, (outer - inner) / (2 * passes)};
         }},
        {"crossings refused: a length that the products take through zero",
         [](Search& s) {
             const double outer = std::ldexp(s.Uniform(1, 2), s.Between(-300, 300));
             return Roll{outer, -outer * std::ldexp(1.0, s.Between(1, 60)),
                         outer * std::ldexp(s.Uniform(1, 2), -s.Between(10, 50))};
         }},
        {"the stuck phase: a diameter that no pass moves, the length up to where it settles",
         [](Search& s) {
             const double outer = std::ldexp(s.Uniform(1, 2), s.Between(-1020, 1020));
             return Roll{outer, -kMax, outer * std::ldexp(s.Uniform(1, 2), -s.Between(56, 70))};
         }},
        {"anything: the whole double range",
         [](Search& s) {
             const auto any = [&s] {
                 return std::ldexp(s.Uniform(1, 2), s.Between(-1074, 1023)) *
                        (s.Between(0, 1) == 0 ? 1 : -1);
             };
             const double outer = any();
             return Roll{outer, any(), std::fabs(any())};
         }},
    };
}

std::string Text(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

}  // namespace

int main(int argc, char** argv) {
    tuvek::SetUpFloatingPointEnvironment();
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 400;
    Search search(20261221);
    Roll slowest{};
    double slowestTime = 0;
    for (const Family& family : Families()) {
        // The costliest of a sample, then local changes that keep making it costlier.
        Roll worst{};
        double worstCost = -1;
        const auto consider = [&](const Roll& roll) {
            if (!Valid(roll)) {
                return;
            }
            const double cost = Cost(Run(roll).work);
            if (cost > worstCost) {
                worst = roll;
                worstCost = cost;
            }
        };
        for (int i = 0; i < 2000; ++i) {
            consider(family.sample(search));
        }
        for (int i = 0; i < rounds; ++i) {
            consider(search.Mutate(worst));
        }
        const LoopOutcome outcome = Run(worst);
        const LoopWork& w = outcome.work;
        const double us = Microseconds(worst);
        std::printf(
            "%s\n  %s %s %s  (separator '.')\n  %.1f us; %llu passes; walked %llu, runs %llu, "
            "in integers %llu, inductions %llu, levels %llu\n",
            family.decision, Text(worst.outer).c_str(), Text(worst.inner).c_str(),
            Text(worst.thickness).c_str(), us, static_cast<unsigned long long>(outcome.passes),
            static_cast<unsigned long long>(w.walkedPasses),
            static_cast<unsigned long long>(w.runs),
            static_cast<unsigned long long>(w.integerPasses),
            static_cast<unsigned long long>(w.inductions),
            static_cast<unsigned long long>(w.levels));
        if (us > slowestTime) {
            slowest = worst;
            slowestTime = us;
        }
    }
    std::printf("slowest found: %s %s %s, %.1f us\n", Text(slowest.outer).c_str(),
                Text(slowest.inner).c_str(), Text(slowest.thickness).c_str(), slowestTime);
    return 0;
}
