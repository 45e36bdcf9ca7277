#pragma once

#include <cstdint>

namespace tuvek {

// The fields of an 80-bit extended-precision number, as the x87 stores it: a sign, a
// 15-bit exponent biased by 16383 and a 64-bit significand whose top bit is the integer
// bit (explicit, unlike in a double).
//
//   1.0      {false, 0x3FFF, 0x8000'0000'0000'0000}
//   -3.0     {true,  0x4000, 0xC000'0000'0000'0000}
//   +0       {false, 0, 0}
//   +inf     {false, 0x7FFF, 0x8000'0000'0000'0000}
//   smallest denormal 2^-16445 {false, 0, 1}
struct ExtendedBits {
    bool negative = false;
    std::uint16_t exponent = 0;
    std::uint64_t significand = 0;

    static constexpr std::uint16_t kBias = 16383;
    static constexpr std::uint16_t kMaxExponent = 0x7FFF;

    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

}  // namespace tuvek
