// The roll's tables, on which every front end builds its fields, captions, help and
// element names: each name is found at its own place, each default is a number that the
// user could type again, each operand is its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "calculation/RollFields.h"
#include "text/NumberText.h"

namespace tuvek {
namespace {

TEST(RollFields, EachNameIsFoundAtItsOwnPlace) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const std::string_view name = kRollFields[i].identifier;
        EXPECT_EQ(FieldIndex(name), std::optional<std::size_t>(i)) << name;
        // The components and the page's elements are named after fields and results alike.
        EXPECT_EQ(ResultIndex(name), std::nullopt) << name;
    }
    for (std::size_t i = 0; i < kResultCount; ++i) {
        const std::string_view name = kRollResults[i].identifier;
        EXPECT_EQ(ResultIndex(name), std::optional<std::size_t>(i)) << name;
        EXPECT_EQ(FieldIndex(name), std::nullopt) << name;
    }
    EXPECT_EQ(FieldIndex("vnejsi"), std::nullopt);
    EXPECT_EQ(FieldIndex(""), std::nullopt);
}

TEST(RollFields, DefaultsAreNumbersThatFitTheirField) {
    for (const FieldDescription& field : kRollFields) {
        const std::string text(field.defaultText);
        EXPECT_LE(text.size(), field.typedLimit) << text;
        // Written with a decimal comma, whatever the user's separator.
        EXPECT_NO_THROW(ParseNumber(text, ',')) << text;
        EXPECT_GT(field.step, 0) << field.identifier;
    }
}

TEST(RollFields, EachFieldHasAnOperandOfItsOwn) {
    std::set<std::string_view> operands;
    for (const FieldDescription& field : kRollFields) {
        EXPECT_FALSE(field.operand.empty()) << field.identifier;
        EXPECT_TRUE(operands.insert(field.operand).second) << field.operand;
    }
}

}  // namespace
}  // namespace tuvek
