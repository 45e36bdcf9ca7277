#include <gtest/gtest.h>

#include <cstddef>

#include "CrossPlatformTable.h"

namespace tuvek {
namespace {

// The recorded table holds well over a thousand rows; a few dozen would mean that the
// file was cut short or read wrongly.
constexpr std::size_t kLeastRows = 1000;
// Enough reported mismatches to see a pattern, not so many that they bury it.
constexpr int kReportedMismatches = 20;

TEST(CrossPlatformTableTest, EveryRowGivesTheRecordedTexts) {
    const std::vector<CrossPlatformRow>& table = CrossPlatformTable();
    ASSERT_GE(table.size(), kLeastRows);
    int mismatches = 0;
    for (const CrossPlatformRow& row : table) {
        const std::vector<std::string> actual = CalculateRow(row);
        if (actual != row.expected && ++mismatches <= kReportedMismatches) {
            ADD_FAILURE() << Compare(row, actual);
        }
    }
    EXPECT_EQ(mismatches, 0) << "rows that differ, of " << table.size();
}

}  // namespace
}  // namespace tuvek
