#include <gtest/gtest.h>

#include <cfloat>
#include <type_traits>

#include "extended/Extended.h"

namespace tuvek {
namespace {

#if (defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)) && \
    LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
constexpr bool kLongDoubleIsX87 = true;
#else
constexpr bool kLongDoubleIsX87 = false;
#endif

// The x87 type only where long double is that format: elsewhere (64-bit Arm's 128-bit
// IEEE long double, MSVC's 64-bit one) its operations would round elsewhere.
TEST(PlatformTest, NativeExtendedTypeOnlyWhereLongDoubleIsX87) {
    EXPECT_EQ(TUVEK_NATIVE_EXTENDED != 0, kLongDoubleIsX87);
    if (!kLongDoubleIsX87) {
        EXPECT_TRUE((std::is_same_v<Extended, SoftExtended>));
    }
    RecordProperty("long_double_significand_bits", LDBL_MANT_DIG);
    RecordProperty("extended_type", std::is_same_v<Extended, SoftExtended> ? "software" : "x87");
}

// Operands on which two roundings and a fused multiply-add differ: a * b = 1 - 2^-60
// exactly, which rounds to 1 as a double, so a * b - 1 is 0 with two roundings and -2^-60
// when fused. The operands are read through volatile so that the compiler cannot fold the
// expression; it may still contract it, unless -ffp-contract=off reached this file.
TEST(PlatformTest, MultiplyAddIsRoundedTwice) {
    volatile double left = 1 + 0x1p-30;
    volatile double right = 1 - 0x1p-30;
    volatile double addend = -1;
    const double a = left;
    const double b = right;
    const double c = addend;
    EXPECT_EQ(a * b + c, 0.0);
}

}  // namespace
}  // namespace tuvek
