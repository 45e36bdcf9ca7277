/*
 * Does exact arithmetic on naturals held as 64-bit limbs, lowest first, with carries passed
 * through 128-bit UWide values. The results keep one invariant: the highest limb is never zero,
 * and zero has no limbs. Operations that may leave high zero limbs end in Trim; the others show by
 * their carry that none can arise. IsZero, BitLength and the comparisons read the limb count
 * directly and would give wrong answers without it. Decimal text goes in and out in chunks of
 * nineteen digits through Times and the one-limb DividedBy.
 */
#include "text/BigNatural.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>

#include "extended/WideInteger.h"

namespace tuvek {

using internal::UWide;

BigNatural BigNatural::FromUint64(std::uint64_t value) {
    BigNatural number;
    if (value != 0) {
        number.limbs_.push_back(value);
    }
    return number;
}

BigNatural BigNatural::FromDecimal(std::string_view digits) {
    // Nineteen digits at a time: 10^19 is the largest power of ten below 2^64.
    constexpr std::size_t kChunk = 19;
    BigNatural number;
    // The odd digits go first, so that each later chunk has the full nineteen: 20 digits are read
    // as 1 and then 19. An empty text never enters the loop and stays zero.
    std::size_t take = digits.size() % kChunk == 0 ? kChunk : digits.size() % kChunk;
    for (std::size_t i = 0; i < digits.size(); i += take, take = kChunk) {
        std::uint64_t chunk = 0;
        // Ends as 10^(digits in this chunk), at most 10^19, so neither it nor chunk overflows.
        std::uint64_t scale = 1;
        for (const char digit : digits.substr(i, take)) {
            chunk = chunk * 10 + static_cast<std::uint64_t>(digit - '0');
            scale *= 10;
        }
        number = number.Times(scale) + FromUint64(chunk);
    }
    return number;
}

// Takes a base of at least 2, since only then does step grow until the loop below ends. For base
// 10 step becomes 10^19, so PowerOf(10, 20) takes one multiplication by step and one by the base.
BigNatural BigNatural::PowerOf(std::uint32_t base, unsigned exponent) {
    // The largest power of the base that fits in a limb, taken as often as it goes.
    std::uint64_t step = base;
    unsigned stepExponent = 1;
    // Compared by division, because step * base itself could already have wrapped.
    while (step <= std::numeric_limits<std::uint64_t>::max() / base) {
        step *= base;
        ++stepExponent;
    }
    BigNatural power = FromUint64(1);
    for (; exponent >= stepExponent; exponent -= stepExponent) {
        power = power.Times(step);
    }
    for (; exponent > 0; --exponent) {
        power = power.Times(base);
    }
    return power;
}

// Gives each value a single representation, which the defaulted == and the size-first ordering
// depend on.
void BigNatural::Trim() noexcept {
    while (!limbs_.empty() && limbs_.back() == 0) {
        limbs_.pop_back();
    }
}

int BigNatural::BitLength() const noexcept {
    if (limbs_.empty()) {
        return 0;
    }
    // The highest limb is not zero, so countl_zero is at most 63. 2^64 has limbs {0, 1}: 64 + 64 −
    // 63 = 65.
    return static_cast<int>(limbs_.size() - 1) * 64 + 64 - std::countl_zero(limbs_.back());
}

bool BigNatural::AnyBitBelow(int place) const noexcept {
    // Capped at the limb count: a place above the number's top examines all its limbs.
    const auto whole = std::min(static_cast<std::size_t>(place / 64), limbs_.size());
    for (std::size_t i = 0; i < whole; ++i) {
        if (limbs_[i] != 0) {
            return true;
        }
    }
    const int rest = place % 64;
    // The left shift pushes out the bits at or above the place. For place 3, 8 << 61 leaves 0 and
    // 4 << 61 does not. A rest of 0 is excluded because a shift by 64 is undefined.
    return whole < limbs_.size() && rest != 0 && (limbs_[whole] << (64 - rest)) != 0;
}

std::optional<std::uint64_t> BigNatural::ToUint64() const noexcept {
    if (limbs_.size() > 1) {
        return std::nullopt;
    }
    return limbs_.empty() ? 0 : limbs_[0];
}

BigNatural BigNatural::ShiftedLeft(int count) const {
    if (limbs_.empty()) {
        return {};
    }
    const auto whole = static_cast<std::size_t>(count / 64);
    const int rest = count % 64;
    BigNatural shifted;
    // The extra limb takes the bits pushed out of the highest one; Trim drops it when none were.
    shifted.limbs_.assign(whole + limbs_.size() + 1, 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        // Or-ed in, since the pass before has already put its overflow into this limb.
        shifted.limbs_[whole + i] |= limbs_[i] << rest;
        if (rest != 0) {
            shifted.limbs_[whole + i + 1] = limbs_[i] >> (64 - rest);
        }
    }
    shifted.Trim();
    return shifted;
}

BigNatural BigNatural::ShiftedRight(int count) const {
    const auto whole = static_cast<std::size_t>(count / 64);
    if (whole >= limbs_.size()) {
        return {};
    }
    const int rest = count % 64;
    BigNatural shifted;
    shifted.limbs_.assign(limbs_.size() - whole, 0);
    for (std::size_t i = 0; i < shifted.limbs_.size(); ++i) {
        shifted.limbs_[i] = limbs_[whole + i] >> rest;
        // The next higher limb supplies the vacated top bits. Bits below the lowest kept limb fall
        // away, which makes the result the floor.
        if (rest != 0 && whole + i + 1 < limbs_.size()) {
            shifted.limbs_[i] |= limbs_[whole + i + 1] << (64 - rest);
        }
    }
    shifted.Trim();
    return shifted;
}

BigNatural operator+(const BigNatural& a, const BigNatural& b) {
    const BigNatural& longer = a.limbs_.size() >= b.limbs_.size() ? a : b;
    const BigNatural& shorter = a.limbs_.size() >= b.limbs_.size() ? b : a;
    BigNatural sum = longer;
    std::uint64_t carry = 0;
    // Stops once the shorter number is used up and no carry is left, as the remaining limbs are
    // already right in the copy. No Trim is needed: if the highest limb wraps to zero, the carry
    // is appended above it.
    for (std::size_t i = 0; i < sum.limbs_.size() && (i < shorter.limbs_.size() || carry != 0);
         ++i) {
        const UWide wide =
            UWide{sum.limbs_[i]} + (i < shorter.limbs_.size() ? shorter.limbs_[i] : 0) + carry;
        sum.limbs_[i] = static_cast<std::uint64_t>(wide);
        carry = static_cast<std::uint64_t>(wide >> 64);
    }
    if (carry != 0) {
        sum.limbs_.push_back(carry);
    }
    return sum;
}

BigNatural operator-(const BigNatural& a, const BigNatural& b) {
    BigNatural difference = a;
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < difference.limbs_.size() && (i < b.limbs_.size() || borrow != 0);
         ++i) {
        const std::uint64_t subtrahend = i < b.limbs_.size() ? b.limbs_[i] : 0;
        const std::uint64_t limb = difference.limbs_[i];
        difference.limbs_[i] = limb - subtrahend - borrow;
        // A borrow arises when the limb is smaller than the subtrahend, or equal to it with a
        // borrow pending: 5 − 5 − 1 wraps to 2^64 − 1 and borrows again.
        borrow = (limb < subtrahend || limb - subtrahend < borrow) ? 1 : 0;
    }
    difference.Trim();
    return difference;
}

BigNatural operator*(const BigNatural& a, const BigNatural& b) {
    BigNatural product;
    if (a.IsZero() || b.IsZero()) {
        return product;
    }
    product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
            // Cannot overflow: at the largest, (2^64 − 1)^2 + 2 × (2^64 − 1) = 2^128 − 1.
            const UWide wide = UWide{a.limbs_[i]} * b.limbs_[j] + product.limbs_[i + j] + carry;
            product.limbs_[i + j] = static_cast<std::uint64_t>(wide);
            carry = static_cast<std::uint64_t>(wide >> 64);
        }
        // Assigned, not added, because no earlier row has reached this limb.
        product.limbs_[i + b.limbs_.size()] = carry;
    }
    product.Trim();
    return product;
}

BigNatural BigNatural::Times(std::uint64_t factor) const {
    BigNatural product;
    // With zero handled here, the highest limb of the product or its carry is nonzero, so no Trim
    // follows.
    if (factor == 0 || limbs_.empty()) {
        return product;
    }
    product.limbs_.reserve(limbs_.size() + 1);
    std::uint64_t carry = 0;
    for (const std::uint64_t limb : limbs_) {
        const UWide wide = UWide{limb} * factor + carry;
        product.limbs_.push_back(static_cast<std::uint64_t>(wide));
        carry = static_cast<std::uint64_t>(wide >> 64);
    }
    if (carry != 0) {
        product.limbs_.push_back(carry);
    }
    return product;
}

BigNatural::Division BigNatural::DividedBy(std::uint64_t divisor) const {
    Division division;
    division.quotient.limbs_.assign(limbs_.size(), 0);
    UWide remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        // The remainder is below the divisor, so each partial quotient fits in one limb. For 2^64
        // / 10 the high limb leaves remainder 1, and the low one then gives 1844674407370955161,
        // remainder 6.
        const UWide part = (remainder << 64) | limbs_[i];
        division.quotient.limbs_[i] = static_cast<std::uint64_t>(part / divisor);
        remainder = part % divisor;
    }
    division.quotient.Trim();
    division.remainder = static_cast<std::uint64_t>(remainder);
    return division;
}

BigNatural::LongDivision BigNatural::DividedBy(const BigNatural& divisor) const {
    LongDivision division{{}, *this};
    // The quotient has at most bits + 1 bits. When bits is negative the divisor is the larger, so
    // the quotient is 0 and the remainder the whole value.
    const int bits = BitLength() - divisor.BitLength();
    if (bits < 0) {
        return division;
    }
    // One bit of the quotient at a time, from the highest it can have.
    division.quotient.limbs_.assign(static_cast<std::size_t>(bits / 64 + 1), 0);
    BigNatural shifted = divisor.ShiftedLeft(bits);
    // For 100 / 7, bits is 4: 112 does not fit, 56, 28 and 14 do and leave 44, 16 and 2, and 7
    // does not fit. The bits set are 8 + 4 + 2 = 14, with remainder 2.
    for (int bit = bits; bit >= 0; --bit) {
        if (shifted <= division.remainder) {
            division.remainder = division.remainder - shifted;
            division.quotient.limbs_[static_cast<std::size_t>(bit / 64)] |= std::uint64_t{1}
                                                                            << (bit % 64);
        }
        shifted = shifted.ShiftedRight(1);
    }
    division.quotient.Trim();
    return division;
}

std::string BigNatural::DecimalText() const {
    if (limbs_.empty()) {
        return "0";
    }
    // Nineteen digits at a time: 10^19 is the largest power of ten below 2^64.
    constexpr std::uint64_t kChunk = 10'000'000'000'000'000'000u;
    std::vector<std::uint64_t> chunks;
    BigNatural rest = *this;
    while (!rest.IsZero()) {
        Division division = rest.DividedBy(kChunk);
        chunks.push_back(division.remainder);
        rest = std::move(division.quotient);
    }
    // Zero returned earlier, so there is at least one chunk. The highest is written without
    // padding.
    std::string text = std::to_string(chunks.back());
    for (std::size_t i = chunks.size() - 1; i-- > 0;) {
        const std::string digits = std::to_string(chunks[i]);
        // Lower chunks need their leading zeros: 10^20 splits into 10 and 0, and the 0 must appear
        // as nineteen zeros.
        text.append(19 - digits.size(), '0');
        text += digits;
    }
    return text;
}

std::strong_ordering operator<=>(const BigNatural& a, const BigNatural& b) noexcept {
    // With no high zero limbs, more limbs means a larger number.
    if (a.limbs_.size() != b.limbs_.size()) {
        return a.limbs_.size() <=> b.limbs_.size();
    }
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) {
            return a.limbs_[i] <=> b.limbs_[i];
        }
    }
    return std::strong_ordering::equal;
}

}  // namespace tuvek
