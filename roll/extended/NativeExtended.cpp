#if TUVEK_NATIVE_EXTENDED

#include "extended/NativeExtended.h"

#include <cstring>

namespace tuvek {

// The x87 memory layout, little-endian: 8 bytes of significand, then 2 bytes of sign and
// exponent; a long double is padded beyond those 10 bytes.
static_assert(sizeof(long double) >= 10);

NativeExtended NativeExtended::FromBits(const ExtendedBits& bits) noexcept {
    const auto signAndExponent =
        static_cast<std::uint16_t>((bits.negative ? 0x8000 : 0) | (bits.exponent & 0x7FFF));
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &bits.significand, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    long double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return NativeExtended(value);
}

ExtendedBits NativeExtended::Bits() const noexcept {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value_, sizeof value_);
    ExtendedBits bits;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&bits.significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    bits.negative = (signAndExponent & 0x8000) != 0;
    bits.exponent = static_cast<std::uint16_t>(signAndExponent & 0x7FFF);
    return bits;
}

}  // namespace tuvek

#endif
