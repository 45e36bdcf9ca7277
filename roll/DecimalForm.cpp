/*
 * Turns an extended-precision binary value into decimal digits and a power of ten, read as
 * 0.digits × 10^exponent. The value is first expanded exactly into a big integer, whose decimal
 * string is rounded to 18 digits, ties to even. The second rounding cuts those 18 digits to the
 * requested precision and decimals, ties away from zero. Since it sees only the 18-digit result,
 * the two steps must keep this order.
 */
#include "DecimalForm.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tuvek {
namespace {

// Just enough of an unsigned big integer for exact binary-to-decimal conversion: the
// largest extended value has 4933 decimal digits, the smallest denormal needs 5^16445.
class BigNatural {
public:
    explicit BigNatural(std::uint64_t value) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        limbs_.push_back(static_cast<std::uint32_t>(value >> 32));
        Trim();
    }

    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            // Cannot overflow: (2^32 − 1)^2 plus a carry of at most 2^32 − 1 is still below 2^64.
            const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        }
    }

    void MultiplyByPowerOfFive(int exponent) {
        constexpr std::uint32_t kFiveTo13 = 1220703125;  // the largest power of 5 in 32 bits
        for (; exponent >= 13; exponent -= 13) {
            MultiplyBy(kFiveTo13);
        }
        // At most 12 factors remain, and 5^12 = 244140625 fits in 32 bits.
        std::uint32_t rest = 1;
        for (; exponent > 0; --exponent) {
            rest *= 5;
        }
        MultiplyBy(rest);
    }

    void ShiftLeft(int bits) {
        const int wholeLimbs = bits / 32;
        const int partBits = bits % 32;
        if (partBits != 0) {
            MultiplyBy(std::uint32_t{1} << partBits);
        }
        // Whole limbs go in at the low end, after the multiplication, which then has fewer limbs
        // to walk. A shift by 70 multiplies by 2^6 and inserts two zero limbs.
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(wholeLimbs), 0);
    }

    // All decimal digits, most significant first.
    std::string ToDecimal() const {
        std::vector<std::uint32_t> rest = limbs_;
        std::string reversed;
        // Each round divides the number by 10^9 and emits the remainder as nine digits, lowest
        // first. The remainder stays below 10^9, so each quotient limb fits in 32 bits.
        while (!rest.empty()) {
            std::uint64_t remainder = 0;
            for (std::size_t i = rest.size(); i-- > 0;) {
                const std::uint64_t current = (remainder << 32) | rest[i];
                rest[i] = static_cast<std::uint32_t>(current / 1000000000);
                remainder = current % 1000000000;
            }
            while (!rest.empty() && rest.back() == 0) {
                rest.pop_back();
            }
            for (int i = 0; i < 9; ++i) {
                reversed.push_back(static_cast<char>('0' + remainder % 10));
                remainder /= 10;
            }
        }
        // The last group is padded to nine digits; its leading zeros go, but zero itself keeps one
        // "0".
        while (reversed.size() > 1 && reversed.back() == '0') {
            reversed.pop_back();
        }
        return {reversed.rbegin(), reversed.rend()};
    }

private:
    void Trim() {
        while (limbs_.size() > 1 && limbs_.back() == 0) {
            limbs_.pop_back();
        }
    }

    std::vector<std::uint32_t> limbs_;  // least significant first
};

// Adds one to the last digit of a digit string, carrying to the left. Returns false when
// the carry runs past the first digit (the string is then all zeros).
bool IncrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

void StripTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
}

}  // namespace

Digits18 RoundTo18Digits(const ExtendedBits& value) {
    // value = significand × 2^binaryExponent, exactly.
    const int biased = value.exponent == 0 ? 1 : value.exponent;
    const int binaryExponent = biased - ExtendedBits::kBias - 63;

    BigNatural natural(value.significand);
    int decimalShift = 0;  // value = natural × 10^decimalShift
    if (binaryExponent >= 0) {
        natural.ShiftLeft(binaryExponent);
    } else {
        // m / 2^k = m × 5^k / 10^k
        natural.MultiplyByPowerOfFive(-binaryExponent);
        decimalShift = binaryExponent;
    }
    const std::string all = natural.ToDecimal();

    Digits18 result;
    // Places the decimal point before the first digit. For 1.5, 3·2^62 with binaryExponent −63
    // becomes 15 followed by 62 zeros: 64 digits − 63 = 1, so 0.15 × 10^1.
    result.exponent = static_cast<int>(all.size()) + decimalShift;
    if (all.size() <= 18) {
        result.digits = all + std::string(18 - all.size(), '0');
        return result;
    }
    result.digits = all.substr(0, 18);
    const char next = all[18];
    const bool restIsZero = all.find_first_not_of('0', 19) == std::string::npos;
    const bool lastIsOdd = (result.digits.back() - '0') % 2 != 0;
    // An exact tie goes to the even digit: a last digit 2 followed by just 5 stays 2, while 3
    // becomes 4.
    const bool roundUp = next > '5' || (next == '5' && (!restIsZero || lastIsOdd));
    if (roundUp && !IncrementDigits(result.digits)) {
        // Eighteen nines carried over, so the value is now the next power of ten.
        result.digits = "1" + std::string(17, '0');
        ++result.exponent;
    }
    return result;
}

DecimalForm ToDecimalForm(const ExtendedBits& value, int precision, int decimals) {
    DecimalForm form;
    if (value.significand == 0) {
        return form;
    }
    const Digits18 rounded = RoundTo18Digits(value);
    // Counts the digits kept up to the last wanted decimal: 1234.567 has exponent 4, so two
    // decimals keep 6 digits and give 123457. A negative count means the value is below a tenth of
    // the last decimal's unit and rounds to zero.
    const long long wantedCut = static_cast<long long>(rounded.exponent) + decimals;
    if (wantedCut < 0) {
        return form;
    }
    const int cut = static_cast<int>(std::min<long long>(wantedCut, precision));
    form.exponent = rounded.exponent;

    if (cut >= 18) {
        form.digits = rounded.digits;
    } else if (rounded.digits[static_cast<std::size_t>(cut)] >= '5') {
        form.digits = rounded.digits.substr(0, static_cast<std::size_t>(cut));
        if (!IncrementDigits(form.digits)) {
            // Also reached with cut 0, where the string is empty: 0.006 to two decimals has
            // exponent −2 and becomes "1" with exponent −1, that is 0.01.
            form.digits = "1";
            ++form.exponent;
        }
    } else {
        form.digits = rounded.digits.substr(0, static_cast<std::size_t>(cut));
    }
    StripTrailingZeros(form.digits);
    // A value rounded away to nothing loses its sign and exponent, so no negative zero comes out.
    form.negative = value.negative && !form.digits.empty();
    if (form.digits.empty()) {
        form.exponent = 0;
    }
    return form;
}

}  // namespace tuvek
