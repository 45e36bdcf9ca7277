// The 128-bit helpers of the loop engine against the compiler's own 128-bit arithmetic.
#include <gtest/gtest.h>

#include <cstdint>

#include "TestRandom.h"
#include "extended/WideInteger.h"

namespace tuvek {
namespace {

using internal::UWide;

UWide Wide(TestRandom& random, int bits) {
    const UWide wide = (UWide{random.Next()} << 64) | random.Next();
    return bits >= 128 ? wide : wide & (internal::Bit(bits) - 1);
}

TEST(WideInteger, BitLength) {
    EXPECT_EQ(internal::BitLength(0), 0);
    EXPECT_EQ(internal::BitLength(1), 1);
    EXPECT_EQ(internal::BitLength(255), 8);
    EXPECT_EQ(internal::BitLength(internal::Bit(64)), 65);
    EXPECT_EQ(internal::BitLength(internal::Bit(100) | 5), 101);
}

// Quotients of every size, exact multiples among them, where the floating-point estimate
// may fall just short of the quotient and one step of correction has to raise it.
TEST(WideInteger, DivideAgreesWithTheDivisionOfTheCompiler) {
    TestRandom random(51);
    int raised = 0;
    for (int i = 0; i < 200000; ++i) {
        const UWide divisor = Wide(random, random.Between(1, 100)) | 1;
        const UWide quotient = Wide(random, random.Between(0, 44));
        const int shape = random.Between(0, 2);
        UWide numerator = divisor * quotient;
        if (shape == 1) {
            numerator += divisor - 1;
        } else if (shape == 2) {
            numerator += Wide(random, 120) % divisor;
        }
        if (numerator >> 120 != 0) {
            continue;
        }
        const internal::Quotient got = internal::Divide(numerator, divisor);
        ASSERT_TRUE(got.quotient == numerator / divisor && got.remainder == numerator % divisor)
            << "numerator " << static_cast<double>(numerator) << ", divisor "
            << static_cast<double>(divisor);
        const double estimate = static_cast<double>(numerator) / static_cast<double>(divisor);
        raised += shape == 0 && numerator >> 64 != 0 && estimate < 0x1p40 &&
                          static_cast<UWide>(estimate) < got.quotient
                      ? 1
                      : 0;
    }
    // the correction upwards was needed
    EXPECT_GT(raised, 0);
}

}  // namespace
}  // namespace tuvek
