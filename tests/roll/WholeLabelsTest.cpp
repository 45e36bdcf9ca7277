// Whole labels, labels per lane and rolls for an order: floors and ceilings at exact
// multiples and just below them, also where the extended quotient rounds up onto the whole
// number that the exact one does not reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "PlanningPrinters.h"
#include "TestRandom.h"
#include "calculation/RollCalculation.h"
#include "extended/SoftExtended.h"
#include "extended/WideInteger.h"
#include "planning/WholeLabels.h"
#include "text/ExactDecimal.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

using internal::SWide;

// n × pitch − length, worked out in 128-bit integers on the doubles' significands (an
// oracle apart from DyadicNumber, for a length and a pitch of nearby magnitudes), then
// rounded to a double.
double Excess(std::uint64_t n, double pitch, double length) {
    int pitchExponent = 0;
    int lengthExponent = 0;
    const auto pitchUnits = static_cast<SWide>(std::ldexp(std::frexp(pitch, &pitchExponent), 53));
    const auto lengthUnits =
        static_cast<SWide>(std::ldexp(std::frexp(length, &lengthExponent), 53));
    const int shift = pitchExponent - lengthExponent;  // from pitch units to length units
    const SWide product = pitchUnits * static_cast<SWide>(n);
    const SWide excess =
        shift >= 0 ? (product << shift) - lengthUnits : product - (lengthUnits << -shift);
    return std::ldexp(static_cast<double>(excess), std::min(lengthExponent, pitchExponent) - 53);
}

struct NearCase {
    double length;
    double pitch;
    std::uint64_t integer;  // the quotient lies just below it
};

// Quotients below a whole number by less than 1e-12, which the extended quotient rounds
// onto it (found by a search over random lengths from 2^6 to 2^35 mm).
const NearCase kNearIntegers[] = {
    {0x1.4121c76261ce6p+8, 0x1.23f42562f151fp-15, 9226977},
    {0x1.15699601f90ep+18, 0x1.d32fcd211e82ap-6, 9962202},
    {0x1.f41b9c8bdaeeep+26, 0x1.9beaee6b21bd5p+4, 5092290},
    {0x1.2496ee3360fe4p+34, 0x1.018964e328b59p+11, 9530367},
    {0x1.5d8febf7c02e6p+28, 0x1.3dca09df50fa2p+8, 1153414},
    {0x1.3fc79d4325a98p+29, 0x1.edaaada2f1987p+6, 5433842},
    {0x1.20e0e22e4a0c8p+27, 0x1.1ae578d909a6fp+7, 1070749},
    {0x1.371d8ebdade4p+13, 0x1.a96678f0d0b83p-9, 3067494},
};

template <class X>
void ExpectExtendedQuotientRoundsUp(const NearCase& c) {
    EXPECT_TRUE(X(c.length) / X(c.pitch) == X::FromUint64(c.integer));
}

TEST(WholeLabels, QuotientsJustBelowAWholeNumber) {
    for (const NearCase& c : kNearIntegers) {
        SCOPED_TRACE(std::to_string(c.integer));
        // Below the whole number, by less than 1e-12: 0 < n × pitch − length < 1e-12 × pitch.
        const double excess = Excess(c.integer, c.pitch, c.length);
        ASSERT_GT(excess, 0);
        ASSERT_LT(excess, 1e-12 * c.pitch);
        ExpectExtendedQuotientRoundsUp<SoftExtended>(c);
#if TUVEK_NATIVE_EXTENDED
        ExpectExtendedQuotientRoundsUp<NativeExtended>(c);
#endif
        EXPECT_EQ(WholeLabels(c.length, 0, 0, c.pitch).DecimalText(),
                  std::to_string(c.integer - 1));
        // The roll's own figure of labels shows the whole number.
        EXPECT_EQ(ResultTexts<SoftExtended>(c.length, 1, c.pitch, 1, '.').labels,
                  std::to_string(c.integer) + ".0");
    }
}

TEST(WholeLabels, FloorsAtExactMultiplesAndJustBelow) {
    struct Case {
        double length;
        double leader;
        double trailer;
        double pitch;
        const char* labels;
    };
    const double below630 = std::nextafter(630.0, 0.0);
    const Case cases[] = {
        // the roll of "200", "20", "0,12": 258835.60009999643 mm
        {258835.60009999643, 0, 0, 63, "4108"},
        // "62,993": the quotient is 4108.958…, which the roll's figure shows as 4109,0
        {258835.60009999643, 0, 0, 62.993, "4108"},
        {630, 0, 0, 63, "10"},
        {below630, 0, 0, 63, "9"},
        {630, 30, 0, 60, "10"},
        {630, 0, 30, 60, "10"},
        {630, 15, 15, 60, "10"},
        {630, 15, std::nextafter(15.0, 16.0), 60, "9"},
        {630, 630, 0, 1, "0"},
        {630, 700, 0, 1, "0"},
        {630, 0, 0, 700, "0"},
        {0, 0, 0, 1, "0"},
        // a negative length sum (a core below zero) holds no label
        {-65339.86, 0, 0, 63, "0"},
        {0.30000000000000004, 0, 0, 0.1, "3"},
        {0.3, 0, 0, 0.1, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " - " + std::to_string(c.leader) + " - " +
                     std::to_string(c.trailer) + " / " + std::to_string(c.pitch));
        EXPECT_EQ(WholeLabels(c.length, c.leader, c.trailer, c.pitch).DecimalText(), c.labels);
    }
    // Absurd rolls get their count in full.
    const std::string huge = WholeLabels(1e300, 0, 0, 1e-300).DecimalText();
    EXPECT_EQ(huge.size(), 601u);
    EXPECT_EQ(huge.substr(0, 30), "100000000000000002744566841999");
}

TEST(WholeLabels, LengthForLabelsIsTheLeastThatGivesThem) {
    TestRandom random(4108);
    for (int i = 0; i < 3000; ++i) {
        const auto labels = static_cast<std::uint64_t>(random.Next() >> random.Between(1, 63)) + 1;
        const double pitch = std::ldexp(0.5 + random.Unit() / 2, random.Between(-1070, 60));
        const double leader =
            random.Chance(30) ? 0 : std::ldexp(random.Unit(), random.Between(-5, 20));
        const double trailer = random.Chance(30) ? 0 : random.Unit() * 1000;
        const double least = LengthForLabels(labels, leader, trailer, pitch);
        SCOPED_TRACE(std::to_string(labels) + " x " + std::to_string(pitch));
        if (std::isinf(least)) {
            EXPECT_GT(static_cast<double>(labels) * pitch, 1e308);
            continue;
        }
        EXPECT_GE(WholeLabels(least, leader, trailer, pitch), BigNatural::FromUint64(labels));
        const double below = std::nextafter(least, 0.0);
        EXPECT_LT(WholeLabels(below, leader, trailer, pitch), BigNatural::FromUint64(labels));
    }
    EXPECT_EQ(LengthForLabels(4108, 0, 0, 63), 258804);
    EXPECT_EQ(LengthForLabels(3, 0, 0, 0.1), 0.30000000000000004);
    EXPECT_EQ(LengthForLabels(10, 15, 15, 60), 630);
    EXPECT_EQ(LengthForLabels(999'999'999'999'999'999u, 0, 0, 1e300),
              std::numeric_limits<double>::infinity());
}

TEST(WholeLabels, LanesAndRollsForAnOrder) {
    struct Case {
        std::uint64_t a;
        std::uint64_t b;
        std::uint64_t ceiling;
    };
    const Case lanes[] = {
        {5000, 1, 5000}, {5000, 2, 2500},
        {5001, 2, 2501}, {5000, 3, 1667},
        {1, 7, 1},       {6, 3, 2},
        {7, 3, 3},       {999'999'999'999'999'999u, 1000, 1'000'000'000'000'000u},
    };
    for (const Case& c : lanes) {
        EXPECT_EQ(LabelsPerLane(c.a, c.b), c.ceiling) << c.a << " / " << c.b;
    }
    const Case rolls[] = {
        {100000, 4108, 25},
        {8216, 4108, 2},
        {8217, 4108, 3},
        {4108, 4108, 1},
        {4107, 4108, 1},
        {1, 1, 1},
        {999'999'999'999'999'999u, 2, 500'000'000'000'000'000u},
    };
    for (const Case& c : rolls) {
        EXPECT_EQ(PiecesForOrder(c.a, BigNatural::FromUint64(c.b)), c.ceiling)
            << c.a << " / " << c.b;
    }
    EXPECT_EQ(PiecesForOrder(5, BigNatural()), std::nullopt);
    // A roll of more labels than 64 bits count fills any order.
    EXPECT_EQ(PiecesForOrder(999'999'999'999'999'999u, BigNatural::FromUint64(1).ShiftedLeft(80)),
              1u);
}

// Labels on a ribbon: the floor of the exact quotient of two decimals, at exact multiples,
// a hair below them and with exponents far apart.
TEST(WholeLabels, OfDecimals) {
    struct Case {
        const char* length;
        const char* pitch;
        std::string floor;
    };
    const Case cases[] = {
        {"450000", "63", "7142"},
        {"300000", "30", "10000"},
        {"299999,999999999", "30", "9999"},
        {"300000,000000001", "30", "10000"},
        {"304800", "101,6", "3000"},
        {"304799,9999999999999999999999", "101,6", "2999"},
        {"300", "0,1", "3000"},
        {"0,3", "0,1", "3"},
        {"62,9", "63", "0"},
        {"63", "63", "1"},
        {"1E303", "1E-300", "1" + std::string(603, '0')},
        {"1", "3E20", "0"},
        {"6,0E20", "3", "2" + std::string(20, '0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.length) + " / " + c.pitch);
        EXPECT_EQ(WholeLabels(*ExactDecimal::Read(c.length, ','), *ExactDecimal::Read(c.pitch, ','))
                      .DecimalText(),
                  c.floor);
    }
}

}  // namespace
}  // namespace tuvek
