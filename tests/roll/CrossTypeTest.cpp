// The whole calculation in the software extended type against the x87, over many random
// and edge inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "TestRandom.h"
#include "calculation/RollCalculation.h"
#include "extended/SoftExtended.h"
#include "text/NumberText.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {
namespace {

#if TUVEK_NATIVE_EXTENDED
// Five field texts as a user might type them, and some no user could.
std::string RandomText(TestRandom& random, char separator) {
    // One draw in ten gives an empty text, one an odd text and one a number with an exponent. The
    // other seven give plain decimals, so five fields together still have a fair chance to
    // calculate.
    switch (random.Between(0, 9)) {
        case 0:
            return "";
        case 1: {
            const char* odd[] = {"abc", " ", "-", ",", ".", "1e", "E5", "-0", "+", "1 2", "0,0,1"};
            // The upper bound is the last index of the list; a text added to the list is drawn
            // only after the bound is raised with it.
            return odd[random.Between(0, 10)];
        }
        case 2: {
            char buffer[32];
            // Exponents to 330 either way pass both ends of the double range, so overflow and
            // numbers read as subnormals or zero come up. The longest text, "-9E-330", fits the
            // buffer easily.
            std::snprintf(buffer, sizeof buffer, "%dE%d", random.Between(-9, 9),
                          random.Between(-330, 330));
            return buffer;
        }
        default: {
            std::string text = std::to_string(random.Between(0, 999));
            if (random.Chance(70)) {
                text += separator;
                // Zero decimals leave a bare separator at the end, as in "12,".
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

// The texts for a message: "200|20|0,12|63|100".
std::string Joined(const RollTexts& texts) {
    std::string joined = texts[0];
    for (std::size_t i = 1; i < texts.size(); ++i) {
        joined += "|" + texts[i];
    }
    return joined;
}

// What one type made of the texts: either the results with the number of passes in `error`, or no
// results and the exception's message. The defaulted comparison takes in both members, so two
// outcomes are equal only if the types also agree on whether and how the input fails.
struct Outcome {
    std::optional<RollResults> results;
    std::string error;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

template <class X>
Outcome Calculate(const RollTexts& texts, char separator) {
    try {
        const BasicRollCalculation<X> calculation(texts, separator);
        // The pass count is compared too, so that a loop ending one pass later shows even where
        // the result texts come out the same.
        const std::string passes = std::to_string(calculation.Loop().passes);
        return {calculation.Results(), passes};
    } catch (const Exception& error) {
        return {std::nullopt, error.Message()};
    }
}

TEST(CrossType, SoftwareAndX87GiveTheSameTexts) {
    TestRandom random(3);
    int calculated = 0;
    for (int i = 0; i < 4000; ++i) {
        const char separator = random.Chance(50) ? ',' : '.';
        // A braced list is evaluated from left to right, so the five fields take their random
        // draws in a fixed order; function arguments would not promise that.
        RollTexts texts{RandomText(random, separator), RandomText(random, separator),
                        RandomText(random, separator), RandomText(random, separator),
                        RandomText(random, separator)};
        if (random.Chance(50)) {  // mostly rolls, so that the loop runs
            // The two ranges do not meet: the outer value is at least 50 and the inner at most 49.
            texts[field::kOuter] = std::to_string(random.Between(50, 999));
            texts[field::kInner] = std::to_string(random.Between(-50, 49));
        }
        SCOPED_TRACE(Joined(texts));
        const Outcome native = Calculate<NativeExtended>(texts, separator);
        const Outcome soft = Calculate<SoftExtended>(texts, separator);
        ASSERT_EQ(soft, native);
        calculated += native.results.has_value() ? 1 : 0;
    }
    // Equal error messages also pass the comparison above, so this makes sure that more than a
    // quarter of the 4000 inputs really gave results.
    EXPECT_GT(calculated, 1000);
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
        {"999999", "0", "0,0001", "63", "100"},
        {"200", "20", "1E-9", "63", "100"},
        {"3,177E291", "0", "0,12", "63", "100"},
        {"1E300", "-1E300", "1E290", "1", "1"},
    };
    for (const RollTexts& texts : cases) {
        SCOPED_TRACE(Joined(texts));
        ASSERT_EQ(Calculate<SoftExtended>(texts, ','), Calculate<NativeExtended>(texts, ','));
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
        // Gives the double's bits as a number text, or the message if the parse throws, so one
        // comparison covers both. Bits tell 0 from -0, which == on doubles would not.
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
