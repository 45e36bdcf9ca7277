#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "calculation/RollCalculation.h"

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
    // 9 million passes (the texts from the loop walked literally)
    {"200", "20", "0,00001", "63", "100", "3110173,754", "49367837,4", "8999999,0", "518362,29"},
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
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        RollTexts texts = Texts("200", "20", "0,12", "63", "100");
        texts[field] = "1E309";
        EXPECT_THROW(CalculateRoll(texts, ','), EOverflow) << "field " << field;
    }
    // The first turn's diameter is -1E308; its circumference takes the sum out of range.
    EXPECT_THROW(CalculateRoll({"1E308", "-1E308", "1E308", "1", "1"}, ','), EOverflow);
    // A core beyond the double range.
    EXPECT_THROW(CalculateRoll({"-1E308", "-1E309", "1E308", "1", "1"}, ','), EOverflow);
    // The diameter itself leaves the double range, with the second pass: the first leaves it
    // at -5.4E307, whose circumference the length still holds.
    const RollCalculation diameter({"8,09E307", "-1,7976931348623157E308", "6,74E307", "1", "1"},
                                   ',');
    EXPECT_EQ(diameter.Loop().end, LoopEnd::Overflow);
    EXPECT_EQ(diameter.Loop().passes, 2u);
    EXPECT_LT(diameter.Loop().state.lengthSum, -1.69e308);
    EXPECT_THROW(diameter.Results(), EOverflow);
}

TEST(RollCalculation, CountsThePassesExactly) {
    const RollCalculation defaults(Texts("200", "20", "0,12", "63", "100"), ',');
    EXPECT_FALSE(defaults.Rejected());
    EXPECT_EQ(defaults.Loop().end, LoopEnd::Left);
    EXPECT_EQ(defaults.Loop().passes, 750u);
    const RollCalculation fine(Texts("200", "20", "0,0001", "63", "100"), ',');
    EXPECT_EQ(fine.Loop().passes, 900000u);
    const RollCalculation rejected(Texts("10", "20", "0,12", "63", "100"), ',');
    EXPECT_TRUE(rejected.Rejected());
    // Billions of passes are counted without walking them.
    const RollCalculation huge(Texts("999999", "0", "0,0001", "63", "100"), ',');
    EXPECT_EQ(huge.Loop().end, LoopEnd::Left);
    EXPECT_GT(huge.Loop().passes, 4'999'000'000u);
    EXPECT_LT(huge.Loop().passes, 5'001'000'000u);
}

struct EndlessCase {
    const char* outer;
    const char* inner;
    const char* thickness;
    LoopEnd end;
    // the passes after which the diameter no longer changes, or none
    std::optional<std::uint64_t> stuckAfterAtLeast;
    std::uint64_t passesAtLeast;
};

TEST(RollCalculation, EndlessLoopsAreSettledAtOnce) {
    const auto never = std::nullopt;
    const EndlessCase cases[] = {
        // twice the thickness is below half the spacing of doubles at 200 mm; the sum of
        // 628 mm a pass settles at about 2^60 mm after some 2^51 passes
        {"200", "20", "1E-15", LoopEnd::NeverEnds, 0, std::uint64_t{1} << 50},
        // the diameter falls past zero and sticks near 2^51 mm, long before -1E300
        {"200", "-1E300", "0,12", LoopEnd::NeverEnds, 9'000'000'000'000'000u,
         9'000'000'000'000'000u},
        // stuck at once, and 3.14159E300 per pass takes the sum past the double range
        {"1E300", "20", "0,12", LoopEnd::Overflow, 0, 1'000'000},
        // the diameter would stick after about 4e16 passes near -1.8e301, but the sum of the
        // first circumferences, about 3e300 each, leaves the double range after some 6e7
        {"1E300", "-1E308", "1E285", LoopEnd::Overflow, never, 50'000'000},
        // stuck at once near 1e250: the sum grows by 3e250 a pass but settles near 1e266
        {"1E250", "20", "1E200", LoopEnd::NeverEnds, 0, 1'000'000'000'000'000u},
    };
    for (const EndlessCase& c : cases) {
        SCOPED_TRACE(std::string(c.outer) + " " + c.inner + " " + c.thickness);
        const RollCalculation calculation(Texts(c.outer, c.inner, c.thickness, "63", "100"), ',');
        const LoopOutcome& loop = calculation.Loop();
        EXPECT_EQ(loop.end, c.end);
        EXPECT_GE(loop.passes, c.passesAtLeast);
        if (c.stuckAfterAtLeast.has_value()) {
            EXPECT_GE(loop.stuckAfter, *c.stuckAfterAtLeast);
            EXPECT_LT(loop.stuckAfter, loop.passes + 1);
        } else {
            EXPECT_EQ(loop.stuckAfter, std::numeric_limits<std::uint64_t>::max());
        }
        if (c.end == LoopEnd::Overflow) {
            EXPECT_THROW(calculation.Results(), EOverflow);
        } else {
            const RollResults got = calculation.Results();
            EXPECT_TRUE(got.neverEnds);
            EXPECT_EQ(got.length, kInfinityText);
            EXPECT_EQ(got.time, kInfinityText);
        }
    }
}

}  // namespace
}  // namespace tuvek
