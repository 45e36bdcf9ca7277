// The grids of planning's answers: which steps are read, how points are written, and that
// the points' numbers are what a field reads from their texts and grow with the index.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ExtendedTypes.h"
#include "TestRandom.h"
#include "planning/DecimalGrid.h"
#include "text/NumberText.h"
#include "text/UnitText.h"

namespace tuvek {
namespace {

TEST(DecimalGrid, ReadsPlainPositiveSteps) {
    struct Case {
        const char* text;
        std::uint64_t index;
        const char* point;  // the point `index`, written with ','; nullptr: not a step
        std::uint64_t maxIndex;
    };
    const Case cases[] = {
        {"0,01", 20137, "201,37", 9'999'999'999'999'999'999u},
        {"0,01", 0, "0,00", 9'999'999'999'999'999'999u},
        {"0,01", 5, "0,05", 9'999'999'999'999'999'999u},
        {" 0,010 ", 3, "0,030", 999'999'999'999'999'999u},
        {"0,5", 3, "1,5", 1'999'999'999'999'999'999u},
        {",25", 4, "1,00", 399'999'999'999'999'999u},
        {"5", 4, "20", 1'999'999'999'999'999'999u},
        {"5,", 4, "20", 1'999'999'999'999'999'999u},
        {"0005", 4, "20", 1'999'999'999'999'999'999u},
        {"0,000000001", 123, "0,000000123", 9'999'999'999'999'999'999u},
        {"999999999999999999", 10, "9999999999999999990", 10},
        {"0,001", 120, "0,120", 9'999'999'999'999'999'999u},
        {"0,0000000001", 0, nullptr, 0},         // ten decimals
        {"1234567890123456789", 0, nullptr, 0},  // nineteen digits
        {"0", 0, nullptr, 0},
        {"0,00", 0, nullptr, 0},
        {",", 0, nullptr, 0},
        {"", 0, nullptr, 0},
        {"   ", 0, nullptr, 0},
        {"-1", 0, nullptr, 0},
        {"+1", 0, nullptr, 0},
        {"1E-2", 0, nullptr, 0},
        {"0.01", 0, nullptr, 0},  // the other separator
        {"0,0,1", 0, nullptr, 0},
        {"1 0", 0, nullptr, 0},
        {"\t1", 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        const std::optional<DecimalGrid> grid = DecimalGrid::Read(c.text, ',');
        ASSERT_EQ(grid.has_value(), c.point != nullptr);
        if (grid.has_value()) {
            EXPECT_EQ(grid->PointText(c.index, ','), c.point);
            EXPECT_EQ(grid->MaxIndex(), c.maxIndex);
            EXPECT_EQ(grid->PointText(c.index, '.').find(','), std::string::npos);
        }
    }
    EXPECT_EQ(DecimalGrid::Read("0.01", '.')->PointText(20137, '.'), "201.37");
}

// In inches and mils the digits of a point times 254 stay below 2^64: two digits fewer for
// a step, and a largest point below.
TEST(DecimalGrid, StepsInOtherUnits) {
    struct Case {
        const char* text;
        Unit unit;
        std::uint64_t maxIndex;  // 0: not a step in the unit
    };
    const Case cases[] = {
        {"0,01", Unit::Inch, 72'624'976'668'147'841u},  // (2^64 - 1) / 254
        {"0,01", Unit::Mil, 72'624'976'668'147'841u},
        {"0,01", Unit::Micrometre, 9'999'999'999'999'999'999u},
        {"7", Unit::Inch, 10'374'996'666'878'263u},
        {"9999999999999999", Unit::Inch, 7},
        {"12345678901234567", Unit::Inch, 0},
        {"123456789012345678", Unit::Micrometre, 81},
        {"1", Unit::InchPerSecond, 0},
        {"1", Unit::Foot, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::string(Describe(c.unit).identifier));
        const std::optional<DecimalGrid> grid = DecimalGrid::Read(c.text, ',', c.unit);
        ASSERT_EQ(grid.has_value(), c.maxIndex != 0);
        if (grid.has_value()) {
            EXPECT_EQ(grid->MaxIndex(), c.maxIndex);
            EXPECT_EQ(grid->GridUnit(), c.unit);
        }
    }
    EXPECT_EQ(DecimalGrid::MaxDigits(Unit::Millimetre), 18);
    EXPECT_EQ(DecimalGrid::MaxDigits(Unit::Mil), 16);
}

template <class X>
class DecimalGridPoints : public testing::Test {};

TYPED_TEST_SUITE(DecimalGridPoints, test::ExtendedTypes, test::ExtendedTypeNames);

// A point's number is what its text reads as, and the numbers grow with the index, also
// near the largest point and where the points lie closer than the doubles.
TYPED_TEST(DecimalGridPoints, ReadAsTheirTextsAndInOrder) {
    using X = TypeParam;
    TestRandom random(2013);
    for (const char* step : {"0,01", "0,001", "0,5", "7", "0,000000003", "999999999999999999"}) {
        const DecimalGrid grid = *DecimalGrid::Read(step, ',');
        for (int i = 0; i < 300; ++i) {
            const std::uint64_t k = random.Chance(20) ? grid.MaxIndex() - random.Between(1, 9)
                                                      : random.Next() % grid.MaxIndex();
            SCOPED_TRACE(std::string(step) + " at " + std::to_string(k));
            const double point = grid.template Point<X>(k);
            EXPECT_EQ(point, BasicParseNumber<X>(grid.PointText(k, ','), ','));
            EXPECT_LE(point, grid.template Point<X>(k + 1));
        }
    }
}

// A point in another unit is what its text typed in that unit reads as, in millimetres,
// and the points grow with the index up to the largest.
TYPED_TEST(DecimalGridPoints, InOtherUnitsReadAsTheirTextsTypedInTheUnit) {
    using X = TypeParam;
    TestRandom random(2214);
    for (const Unit unit : {Unit::Inch, Unit::Mil, Unit::Micrometre}) {
        for (const char* step : {"0,01", "0,0001", "0,000001", "3", "9999999999999999"}) {
            const DecimalGrid grid = *DecimalGrid::Read(step, ',', unit);
            for (int i = 0; i < 200; ++i) {
                const std::uint64_t k = random.Chance(20) ? grid.MaxIndex() - random.Between(1, 6)
                                                          : random.Next() % grid.MaxIndex();
                SCOPED_TRACE(std::string(step) + " " + std::string(Describe(unit).identifier) +
                             " at " + std::to_string(k));
                const std::string text = grid.PointText(k, ',');
                const double point = grid.template Point<X>(k);
                EXPECT_EQ(point,
                          BasicParseNumber<X>(
                              BasicBaseUnitText<X>(text, unit, ',', NoNumber::IsAnError), ','));
                EXPECT_LE(point, grid.template Point<X>(k + 1));
            }
        }
    }
    // 8,67 in is 220,218 mm, the text a user types in millimetres.
    const DecimalGrid inches = *DecimalGrid::Read("0,01", ',', Unit::Inch);
    EXPECT_EQ(inches.PointText(867, '.'), "8.67");
    EXPECT_EQ(inches.template Point<X>(867), BasicParseNumber<X>("220,218", ','));
    EXPECT_EQ(inches.Step(), BasicParseNumber<X>("0,254", ','));
}

}  // namespace
}  // namespace tuvek
