#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "RollCalculation.h"

namespace tuvek {
namespace {

std::string WithSeparator(std::string text, char separator) {
    std::replace(text.begin(), text.end(), ',', separator);
    return text;
}

RollTexts Texts(const char* outer, const char* inner, const char* thickness, const char* pitch,
                const char* speed, char separator = ',') {
    return {WithSeparator(outer, separator), WithSeparator(inner, separator),
            WithSeparator(thickness, separator), WithSeparator(pitch, separator),
            WithSeparator(speed, separator)};
}

struct RollCase {
    const char* outer;
    const char* inner;
    const char* thickness;
    const char* pitch;
    const char* speed;
    const char* length;
    const char* labels;
    const char* turns;
    const char* time;
};

const RollCase kRollCases[] = {
    // the defaults: 749 turns, the 750th is lost to the drift of the rounded passes
    {"200", "20", "0,12", "63", "100", "258,836", "4108,5", "749,0", "43,14"},
    {"200", "20", "0,125", "63", "100", "248,531", "3944,9", "720,0", "41,42"},
    // 2 × thickness + inner, not rounded to a double, exceeds the outer diameter
    {"20,24", "20", "0,12", "63", "100", "0", "0", "0", "0"},
    {"20,5", "20", "0,25", "63", "100", "0,063", "1,0", "1,0", "0,01"},
    {"20,48", "20", "0,12", "63", "100", "0,126", "2,0", "2,0", "0,02"},
    {"200", "20", "0,1", "63", "100", "310,735", "4932,3", "900,0", "51,79"},
    {"100", "40", "0,2", "30", "50", "32,767", "1092,2", "149,0", "10,92"},
    {"200", "20", "0,0001", "63", "100", "311017,064", "4936778,8", "899999,0", "51836,18"},
    {"200", "20", "0", "63", "100", "0", "0", "0", "0"},
    {"200", "20", "-0,12", "63", "100", "0", "0", "0", "0"},
    {"200", "20", "-0", "63", "100", "0", "0", "0", "0"},
    {"200", "20", "0,12", "0", "100", "0", "0", "0", "0"},
    {"200", "20", "0,12", "-63", "100", "0", "0", "0", "0"},
    {"200", "20", "0,12", "63", "0", "0", "0", "0", "0"},
    {"200", "20", "0,12", "63", "-100", "0", "0", "0", "0"},
    {"", "20", "0,12", "63", "100", "0", "0", "0", "0"},
    {"200", "", "0,12", "63", "100", "261,485", "4150,6", "833,0", "43,58"},
    {"200", "0", "0,12", "63", "100", "261,485", "4150,6", "833,0", "43,58"},
    {"200", "-0", "0,12", "63", "100", "261,485", "4150,6", "833,0", "43,58"},
    {"200", "-20", "0,12", "63", "100", "258,878", "4109,2", "916,0", "43,15"},
    {"1", "-100", "0,12", "63", "100", "-65,340", "-1037,1", "420,0", "-10,89"},
    {"-10", "-20", "0,12", "63", "100", "-1,937", "-30,7", "41,0", "-0,32"},
    {"10", "20", "0,12", "63", "100", "0", "0", "0", "0"},
    {"20", "20", "0,12", "63", "100", "0", "0", "0", "0"},
    {"abc", "20", "0,12", "63", "100", "0", "0", "0", "0"},
    {"200", "20", "0,12", "63", "0,001", "258,836", "4108,5", "749,0", "4313926,67"},
};

TEST(RollCalculation, TableForBothSeparators) {
    for (const char separator : {',', '.'}) {
        for (const RollCase& c : kRollCases) {
            SCOPED_TRACE(std::string(c.outer) + " " + c.inner + " " + c.thickness + " " + c.pitch +
                         " " + c.speed + " with '" + separator + "'");
            const RollResults got = CalculateRoll(
                Texts(c.outer, c.inner, c.thickness, c.pitch, c.speed, separator), separator);
            EXPECT_EQ(got.length, WithSeparator(c.length, separator));
            EXPECT_EQ(got.labels, WithSeparator(c.labels, separator));
            EXPECT_EQ(got.turns, WithSeparator(c.turns, separator));
            EXPECT_EQ(got.time, WithSeparator(c.time, separator));
            EXPECT_FALSE(got.neverEnds);
        }
    }
}

TEST(RollCalculation, TheOtherSeparatorIsNoNumber) {
    // With a point locale the default "0,12" is no number: thickness zero, all rejected.
    const RollResults got = CalculateRoll(Texts("200", "20", "0,12", "63", "100"), '.');
    EXPECT_EQ(got, (RollResults{"0", "0", "0", "0", false}));
    // A full stop in a comma locale likewise.
    EXPECT_EQ(CalculateRoll({"200", "20", "0.12", "63", "100"}, ','),
              (RollResults{"0", "0", "0", "0", false}));
    EXPECT_EQ(CalculateRoll({"200", "20", "0.12", "63", "100"}, '.'),
              (RollResults{"258.836", "4108.5", "749.0", "43.14", false}));
}

TEST(RollCalculation, OverflowEndsTheRun) {
    for (int field = 0; field < 5; ++field) {
        RollTexts texts = Texts("200", "20", "0,12", "63", "100");
        std::string* fields[] = {&texts.outer, &texts.inner, &texts.thickness, &texts.pitch,
                                 &texts.speed};
        *fields[field] = "1E309";
        EXPECT_THROW(CalculateRoll(texts, ','), EOverflow) << "field " << field;
    }
    // The first turn's diameter is -1E308; its circumference takes the sum out of range.
    EXPECT_THROW(CalculateRoll({"1E308", "-1E308", "1E308", "1", "1"}, ','), EOverflow);
    // The diameter itself leaves the double range.
    EXPECT_THROW(CalculateRoll({"-1E308", "-1E309", "1E308", "1", "1"}, ','), EOverflow);
}

TEST(RollCalculation, PlansThePassesExactly) {
    const RollCalculation defaults(Texts("200", "20", "0,12", "63", "100"), ',');
    EXPECT_EQ(defaults.LoopKind(), RollCalculation::Loop::Finite);
    EXPECT_EQ(defaults.LoopPasses(), 750u);
    const RollCalculation fine(Texts("200", "20", "0,0001", "63", "100"), ',');
    EXPECT_EQ(fine.LoopPasses(), 900000u);
    const RollCalculation rejected(Texts("10", "20", "0,12", "63", "100"), ',');
    EXPECT_EQ(rejected.LoopKind(), RollCalculation::Loop::None);
    EXPECT_EQ(rejected.PassCount(), 0u);
    // Billions of passes are counted without walking them.
    const RollCalculation huge(Texts("999999", "0", "0,0001", "63", "100"), ',');
    EXPECT_EQ(huge.LoopKind(), RollCalculation::Loop::Finite);
    EXPECT_GT(huge.LoopPasses(), 4'999'000'000u);
    EXPECT_LT(huge.LoopPasses(), 5'001'000'000u);
    EXPECT_EQ(huge.PassCount(), huge.LoopPasses());
}

struct EndlessCase {
    const char* outer;
    const char* inner;
    const char* thickness;
    bool overflows;
    std::uint64_t minimumPasses;  // passes in which the diameter still moves, at least
};

TEST(RollCalculation, EndlessLoopsAreSettledAtOnce) {
    const EndlessCase cases[] = {
        // twice the thickness is below half the spacing of doubles at 200 mm
        {"200", "20", "1E-15", false, 0},
        // the diameter falls past zero and sticks near 2^51 mm, long before -1E300
        {"200", "-1E300", "0,12", false, 9'000'000'000'000'000u},
        // stuck at once, and 3.14159E300 per pass takes the sum past the double range
        {"1E300", "20", "0,12", true, 0},
        // stuck after about 4e16 passes near -1.8e301; long before, the circumferences of
        // the positive diameters alone add up to about 1e314
        {"1E300", "-1E308", "1E285", true, 10'000'000'000'000'000u},
        // stuck at once near 1e250: the sum grows by 3e250 a pass but sticks near 1e266
        {"1E250", "20", "1E200", false, 0},
    };
    for (const EndlessCase& c : cases) {
        SCOPED_TRACE(std::string(c.outer) + " " + c.inner + " " + c.thickness);
        const RollCalculation calculation(Texts(c.outer, c.inner, c.thickness, "63", "100"), ',');
        EXPECT_EQ(calculation.LoopKind(), RollCalculation::Loop::Endless);
        EXPECT_GE(calculation.LoopPasses(), c.minimumPasses);
        EXPECT_EQ(calculation.PassCount(), 0u);
        if (c.overflows) {
            EXPECT_THROW(calculation.Run(), EOverflow);
        } else {
            const RollResults got = calculation.Run();
            EXPECT_TRUE(got.neverEnds);
            EXPECT_EQ(got.length, kInfinityText);
            EXPECT_EQ(got.time, kInfinityText);
        }
    }
}

TEST(RollCalculation, ReportsProgressAndStops) {
    const RollCalculation calculation(Texts("200", "20", "0,00001", "63", "100"), ',');
    ASSERT_EQ(calculation.PassCount(), calculation.LoopPasses());
    std::vector<std::uint64_t> reported;
    const RollResults got =
        calculation.Run(nullptr, [&](std::uint64_t done) { reported.push_back(done); });
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.back(), calculation.PassCount());
    EXPECT_EQ(got.turns, "8999999,0");

    std::atomic<bool> stop{false};
    EXPECT_THROW(calculation.Run(&stop, [&](std::uint64_t) { stop = true; }), EAbort);
}

}  // namespace
}  // namespace tuvek
