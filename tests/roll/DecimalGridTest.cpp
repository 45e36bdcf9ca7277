// The grids of planning's answers: which steps are read, how points are written, and that
// the points' numbers are what a field reads from their texts and grow with the index.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "TestRandom.h"
#include "extended/SoftExtended.h"
#include "planning/DecimalGrid.h"
#include "text/NumberText.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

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

template <class X>
class DecimalGridPoints : public testing::Test {};

#if TUVEK_NATIVE_EXTENDED
using ExtendedTypes = testing::Types<SoftExtended, NativeExtended>;
#else
using ExtendedTypes = testing::Types<SoftExtended>;
#endif
TYPED_TEST_SUITE(DecimalGridPoints, ExtendedTypes);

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

}  // namespace
}  // namespace tuvek
