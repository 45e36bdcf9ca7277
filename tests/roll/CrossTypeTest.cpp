// The plan of the loop against the loop walked literally, and the whole calculation in
// the software extended type against the x87, over many random and edge inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "NumberText.h"
#include "RollCalculation.h"
#include "SoftExtended.h"
#include "TestRandom.h"
#if TUVEK_NATIVE_EXTENDED
#include "NativeExtended.h"
#endif

namespace tuvek {
namespace {

// The loop as written, stopped after `limit` passes. Only the test's own reading of the
// loop, independent of the planner.
struct LiteralOutcome {
    enum Kind { kLeft, kStuck, kOverflow, kTooLong } kind;
    std::uint64_t passes;
};

template <class X>
LiteralOutcome WalkLiterally(double outer, double inner, double thickness, std::uint64_t limit) {
    const X twice = X(thickness) * X(2.0);
    const X pi(3.14159);
    double diameter = outer;
    double sum = 0;
    for (std::uint64_t passes = 0; passes < limit;) {
        const double next = (X(diameter) - twice).ToDouble();
        if (std::isinf(next)) {
            return {LiteralOutcome::kOverflow, passes + 1};
        }
        if (next == diameter) {
            return {LiteralOutcome::kStuck, passes};
        }
        ++passes;
        if (next < inner) {
            return {LiteralOutcome::kLeft, passes};
        }
        diameter = next;
        sum = (X(diameter) * pi + X(sum)).ToDouble();
    }
    return {LiteralOutcome::kTooLong, limit};
}

std::string Text(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Inputs that make the loop take a modest number of passes, in every corner of the double
// range: binades far up and down, subnormals, negative cores, thicknesses near the point
// where the diameter sticks.
struct LoopInputs {
    double outer, inner, thickness;
};

LoopInputs RandomLoop(TestRandom& random) {
    const int binade = random.Chance(60) ? random.Between(-30, 30) : random.Between(-1074, 1022);
    double outer = std::ldexp(1.0 + random.Unit(), binade);
    if (random.Chance(25)) {
        outer = -outer;
    }
    double inner;
    const int shape = random.Between(0, 3);
    if (shape == 0) {
        inner = outer - std::fabs(outer) * random.Unit() * 4;
    } else if (shape == 1) {
        inner = -std::fabs(outer) * random.Unit() * (random.Chance(50) ? 1 : 1e6);
    } else if (shape == 2) {
        inner = random.Chance(50) ? 0.0 : -outer;
    } else {
        inner = -std::numeric_limits<double>::max() * random.Unit();
    }
    if (inner > outer) {
        std::swap(inner, outer);
    }
    double span = outer - inner;
    if (!std::isfinite(span) || span == 0) {
        span = std::fabs(outer) + 1e-300;
    }
    double thickness;
    if (random.Chance(30)) {
        // around the spacing of doubles at the outer diameter
        const double ulp = std::fabs(std::nextafter(outer, 0.0) - outer);
        thickness = ulp * std::ldexp(1.0 + random.Unit(), random.Between(-4, 3));
    } else {
        const double passes = std::ldexp(1.0, random.Between(0, 15)) * (1 + random.Unit());
        thickness = span / (2 * passes);
    }
    if (!(thickness > 0)) {
        thickness = std::numeric_limits<double>::denorm_min();
    }
    if (random.Chance(5)) {
        thickness = std::numeric_limits<double>::denorm_min() * random.Between(1, 5000);
    }
    return {outer, inner, thickness};
}

template <class X>
void CheckPlanAgainstLiteralLoop(std::uint64_t seed, int cases) {
    TestRandom random(seed);
    int checked = 0;
    int seen[4] = {};
    for (int i = 0; i < cases; ++i) {
        const LoopInputs in = RandomLoop(random);
        const BasicRollCalculation<X> calculation(
            {Text(in.outer), Text(in.inner), Text(in.thickness), "63", "100"}, '.');
        if (calculation.LoopKind() == BasicRollCalculation<X>::Loop::None) {
            continue;
        }
        const LiteralOutcome literal = WalkLiterally<X>(calculation.Outer(), calculation.Inner(),
                                                        calculation.Thickness(), 100000);
        if (literal.kind == LiteralOutcome::kTooLong) {
            ASSERT_GE(calculation.LoopPasses(), 100000u);
            continue;
        }
        SCOPED_TRACE(Text(in.outer) + " " + Text(in.inner) + " " + Text(in.thickness));
        const bool endless = literal.kind == LiteralOutcome::kStuck;
        ASSERT_EQ(calculation.LoopKind() == BasicRollCalculation<X>::Loop::Endless, endless);
        ASSERT_EQ(calculation.LoopPasses(), literal.passes);
        ++checked;
        ++seen[literal.kind];
    }
    EXPECT_GT(checked, cases / 2);
    // every way a loop can end was met
    EXPECT_GT(seen[LiteralOutcome::kLeft], cases / 4);
    EXPECT_GT(seen[LiteralOutcome::kStuck], cases / 50);
    EXPECT_GT(seen[LiteralOutcome::kOverflow], 0);
}

TEST(LoopPlan, MatchesTheLiteralLoopInTheSoftwareType) {
    CheckPlanAgainstLiteralLoop<SoftExtended>(1, 3000);
}

#if TUVEK_NATIVE_EXTENDED
TEST(LoopPlan, MatchesTheLiteralLoopOnTheX87) {
    CheckPlanAgainstLiteralLoop<NativeExtended>(2, 20000);
}

// Five field texts as a user might type them, and some no user could.
std::string RandomText(TestRandom& random, char separator) {
    switch (random.Between(0, 9)) {
        case 0:
            return "";
        case 1: {
            const char* odd[] = {"abc", " ", "-", ",", ".", "1e", "E5", "-0", "+", "1 2", "0,0,1"};
            return odd[random.Between(0, 10)];
        }
        case 2: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%dE%d", random.Between(-9, 9),
                          random.Between(-330, 330));
            return buffer;
        }
        default: {
            std::string text = std::to_string(random.Between(0, 999));
            if (random.Chance(70)) {
                text += separator;
                const int decimals = random.Between(0, 6);
                for (int i = 0; i < decimals; ++i) {
                    text += static_cast<char>('0' + random.Between(0, 9));
                }
            }
            if (random.Chance(15)) {
                text = "-" + text;
            }
            return text;
        }
    }
}

struct Outcome {
    std::optional<RollResults> results;
    std::string error;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

template <class X>
Outcome Calculate(const RollTexts& texts, char separator, bool walk) {
    try {
        const BasicRollCalculation<X> calculation(texts, separator);
        if (!walk) {
            return {std::nullopt, "passes " + std::to_string(calculation.LoopPasses())};
        }
        return {calculation.Run(), ""};
    } catch (const Exception& error) {
        return {std::nullopt, error.Message()};
    }
}

TEST(CrossType, SoftwareAndX87GiveTheSameTexts) {
    TestRandom random(3);
    int walked = 0;
    for (int i = 0; i < 4000; ++i) {
        const char separator = random.Chance(50) ? ',' : '.';
        RollTexts texts{RandomText(random, separator), RandomText(random, separator),
                        RandomText(random, separator), RandomText(random, separator),
                        RandomText(random, separator)};
        if (random.Chance(50)) {  // mostly rolls, so that the loop runs
            texts.outer = std::to_string(random.Between(50, 999));
            texts.inner = std::to_string(random.Between(-50, 49));
        }
        SCOPED_TRACE(texts.outer + "|" + texts.inner + "|" + texts.thickness + "|" + texts.pitch +
                     "|" + texts.speed);
        bool walk = true;
        try {
            walk = RollCalculation(texts, separator).PassCount() < 200000;
        } catch (const EOverflow&) {
        }
        const Outcome native = Calculate<NativeExtended>(texts, separator, walk);
        const Outcome soft = Calculate<SoftExtended>(texts, separator, walk);
        ASSERT_EQ(soft, native);
        walked += walk && native.results.has_value() ? 1 : 0;
    }
    EXPECT_GT(walked, 1000);
}

TEST(CrossType, EdgeInputsGiveTheSameTexts) {
    const RollTexts cases[] = {
        {"200", "20", "0,12", "63", "100"},
        {"200", "20", "0,0001", "63", "100"},
        {"20,24", "20", "0,12", "63", "100"},
        {"1E308", "-1E308", "1E308", "1", "1"},
        {"1E300", "20", "0,12", "63", "100"},
        {"200", "-1E300", "0,12", "63", "100"},
        {"200", "20", "1E-15", "63", "100"},
        {"1E-310", "-1E-310", "1E-315", "1E-320", "1E-320"},
        {"1,7976931348623157E308", "1E308", "1E306", "1E-300", "1E-300"},
        {"4E-324", "0", "1E-324", "1", "1"},
        {"200", "20", "0,12", "1E-308", "1E-308"},
        {"999999", "-99999", "999", "0,0001", "0,0001"},
    };
    for (const RollTexts& texts : cases) {
        SCOPED_TRACE(texts.outer + "|" + texts.inner + "|" + texts.thickness);
        bool walk = true;
        try {
            walk = RollCalculation(texts, ',').PassCount() < 1000000;
        } catch (const EOverflow&) {
        }
        ASSERT_EQ(Calculate<SoftExtended>(texts, ',', walk),
                  Calculate<NativeExtended>(texts, ',', walk));
    }
}

TEST(CrossType, ParseNumberAgrees) {
    TestRandom random(4);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int length = random.Between(1, 30);
        const char alphabet[] = "0123456789,.eE+- ";
        for (int c = 0; c < length; ++c) {
            text += alphabet[random.Between(0, 16)];
        }
        if (random.Chance(30)) {
            text = std::to_string(random.Next() % 1000000000000000000u) + "E" +
                   std::to_string(random.Between(-499, 499));
        }
        const auto read = [&](auto parse) -> std::string {
            try {
                const double value = parse(text, ',');
                std::uint64_t bits;
                std::memcpy(&bits, &value, sizeof bits);
                return std::to_string(bits);
            } catch (const Exception& error) {
                return error.Message();
            }
        };
        ASSERT_EQ(read(BasicParseNumber<SoftExtended>), read(BasicParseNumber<NativeExtended>))
            << text;
    }
}
#endif

}  // namespace
}  // namespace tuvek
