#include "text/BigNatural.h"

#include <algorithm>
#include <bit>

namespace tuvek::internal {

BigNatural::BigNatural(std::uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

BigNatural BigNatural::FromDecimal(std::string_view digits) {
    // Nine digits at a time: 10^9 still fits in a limb.
    constexpr std::size_t kChunk = 9;
    BigNatural result;
    std::size_t i = 0;
    std::size_t first = digits.size() % kChunk;
    if (first == 0) {
        first = kChunk;
    }
    for (std::size_t take = first; i < digits.size(); i += take, take = kChunk) {
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (const char digit : digits.substr(i, take)) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digit - '0');
            scale *= 10;
        }
        result.MultiplyBy(scale);
        // + chunk, which is below one limb
        std::uint64_t carry = chunk;
        for (std::size_t limb = 0; carry != 0; ++limb) {
            if (limb == result.limbs_.size()) {
                result.limbs_.push_back(0);
            }
            carry += result.limbs_[limb];
            result.limbs_[limb] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
    }
    return result;
}

BigNatural BigNatural::PowerOf(std::uint32_t base, unsigned exponent) {
    BigNatural result(1);
    // The largest power of the base that fits in a limb, taken as often as it goes.
    std::uint32_t step = base;
    unsigned stepExponent = 1;
    while (static_cast<std::uint64_t>(step) * base <= 0xFFFFFFFFu) {
        step *= base;
        ++stepExponent;
    }
    for (; exponent >= stepExponent; exponent -= stepExponent) {
        result.MultiplyBy(step);
    }
    for (; exponent > 0; --exponent) {
        result.MultiplyBy(base);
    }
    return result;
}

unsigned BigNatural::BitLength() const noexcept {
    if (limbs_.empty()) {
        return 0;
    }
    return static_cast<unsigned>(32 * limbs_.size()) -
           static_cast<unsigned>(std::countl_zero(limbs_.back()));
}

std::string BigNatural::ToDecimal() const {
    if (IsZero()) {
        return "0";
    }
    BigNatural rest = *this;
    std::string reversed;
    while (!rest.IsZero()) {
        std::uint32_t chunk = rest.DivideBy(1000000000u);
        for (int i = 0; i < 9 && (chunk != 0 || !rest.IsZero()); ++i) {
            reversed += static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
    }
    return {reversed.rbegin(), reversed.rend()};
}

BigNatural& BigNatural::MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        carry += static_cast<std::uint64_t>(limb) * factor;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    Trim();
    return *this;
}

BigNatural& BigNatural::ShiftLeft(unsigned bits) {
    if (IsZero()) {
        return *this;
    }
    const unsigned whole = bits / 32;
    const unsigned part = bits % 32;
    if (part != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0) {
            limbs_.push_back(carry);
        }
    }
    limbs_.insert(limbs_.begin(), whole, 0);
    return *this;
}

BigNatural& BigNatural::Subtract(const BigNatural& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::int64_t difference = static_cast<std::int64_t>(limbs_[i]) - borrow -
                                  (i < other.limbs_.size() ? other.limbs_[i] : 0);
        borrow = difference < 0 ? 1 : 0;
        limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    Trim();
    return *this;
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
            carry += static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[j] + product.limbs_[i + j];
            product.limbs_[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    product.Trim();
    return product;
}

std::strong_ordering operator<=>(const BigNatural& a, const BigNatural& b) noexcept {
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

std::uint64_t BigNatural::DivideSmallQuotient(BigNatural& numerator, const BigNatural& divisor) {
    std::uint64_t quotient = 0;
    const unsigned top = numerator.BitLength();
    const unsigned bottom = divisor.BitLength();
    if (top < bottom) {
        return 0;
    }
    // Long division, one bit of the quotient at a time from the highest it can have.
    for (unsigned bit = std::min(top - bottom, 63u) + 1; bit-- > 0;) {
        BigNatural shifted = divisor;
        shifted.ShiftLeft(bit);
        if (shifted <= numerator) {
            numerator.Subtract(shifted);
            quotient |= std::uint64_t{1} << bit;
        }
    }
    return quotient;
}

void BigNatural::Trim() noexcept {
    while (!limbs_.empty() && limbs_.back() == 0) {
        limbs_.pop_back();
    }
}

std::uint32_t BigNatural::DivideBy(std::uint32_t divisor) noexcept {
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        const std::uint64_t current = (remainder << 32) | limbs_[i];
        limbs_[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
}

}  // namespace tuvek::internal
