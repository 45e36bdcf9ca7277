#include "text/SeparatorRule.h"

#include <gtest/gtest.h>

#include <string>

#include "SeparatorCases.h"
#include "text/NumberText.h"

namespace tuvek {
namespace {

using test::SeparatorCase;

class SeparatorRuleTable : public testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorRuleTable, GivesTheSeparatorOrNothing) {
    const SeparatorCase& testCase = GetParam();
    EXPECT_EQ(DecimalSeparatorOf(testCase.decimalPoint), testCase.separator);
    if (testCase.decimalPoint.size() == 1) {
        EXPECT_EQ(IsDecimalSeparator(testCase.decimalPoint.front()),
                  testCase.separator.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SeparatorRuleTable, testing::ValuesIn(test::kSeparatorCases),
                         [](const testing::TestParamInfo<SeparatorCase>& info) {
                             return std::string(info.param.name);
                         });

// Every separator that the rule lets through keeps the number texts unambiguous: what
// FormatGeneral writes reads back as the same number, in both layouts.
TEST(SeparatorRule, EverySeparatorReadsBackWhatIsWritten) {
    int separators = 0;
    for (int code = 0; code < 256; ++code) {
        const char separator = static_cast<char>(code);
        if (!IsDecimalSeparator(separator)) {
            continue;
        }
        ++separators;
        for (const double value : {0.12, -2.5, 1.5e-5, -1.25e20, 1000.0}) {
            const std::string text = FormatGeneral(value, separator);
            EXPECT_EQ(ParseNumber(text, separator), value) << "separator " << code << ", " << text;
        }
    }
    // 94 printable characters less ten digits, two signs and two exponent letters.
    EXPECT_EQ(separators, 80);
}

}  // namespace
}  // namespace tuvek
