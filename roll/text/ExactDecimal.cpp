/*
 * Keeps decimal numbers as a sign, a digit string and a power of ten, so that sums and products
 * carry no binary rounding. The constructor brings results into one shape: no leading zeros, and
 * exponent 0 for zero, which may still carry a minus sign. Trailing zeros may stay, so one value
 * can have several forms. Arithmetic runs digit by digit as on paper, and Text chooses between
 * plain and E notation according to what ParseNumber can read back.
 */
#include "text/ExactDecimal.h"

#include <algorithm>

#include "text/NumberSyntax.h"

namespace tuvek {
namespace {

// Where ParseNumber reads a text exactly rounded: M below 2^64 is gathered without a
// rounding, and 10^|n| up to 10^27 is exact, so one multiplication or division rounds.
constexpr long long kExactPowers = 27;
constexpr std::string_view kTwoTo64 = "18446744073709551616";

// The most digits of a whole number written plainly: below 10^19 the integer and its
// power of ten are both exact in extended precision, so "25400" reads as 254E2 does.
constexpr long long kPlainWholeDigits = 19;
// The most zeros between the separator and the first digit of a plain fraction.
constexpr long long kPlainLeadingZeros = 4;
// ParseNumber reads an exponent's digits only until the value reaches 500, so it never
// reads one of 5000 or more.
constexpr long long kReadableExponent = 4999;

// A string of zeros becomes empty, which is how zero is held.
std::string_view WithoutLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// a + b, a − b (a not below b) and the order of two digit strings of the same alignment,
// without leading zeros.
std::string AddDigits(std::string_view a, std::string_view b) {
    // One place more than the longer number, for a last carry; it is stripped if unused.
    std::string sum(std::max(a.size(), b.size()) + 1, '0');
    int carry = 0;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        const int digit = x + y + carry;
        sum[sum.size() - 1 - i] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    return std::string(WithoutLeadingZeros(sum));
}

// Takes a at least as large as b, since a borrow out of the first place would be lost. 100 − 1
// gives "099", returned as "99".
std::string SubtractDigits(std::string_view a, std::string_view b) {
    std::string difference(a);
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        int digit = a[a.size() - 1 - i] - '0' - y - borrow;
        borrow = digit < 0 ? 1 : 0;
        digit += 10 * borrow;
        difference[a.size() - 1 - i] = static_cast<char>('0' + digit);
    }
    return std::string(WithoutLeadingZeros(difference));
}

// Without leading zeros, the longer string is the larger number, and equal lengths compare as
// text. Only the sign of the result has a meaning.
int CompareDigits(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b);
}

}  // namespace

ExactDecimal::ExactDecimal(bool negative, std::string_view digits, long long exponent)
    : negative_(negative), digits_(WithoutLeadingZeros(digits)), exponent_(exponent) {
    if (digits_.empty()) {
        exponent_ = 0;
    }
}

std::optional<ExactDecimal> ExactDecimal::Read(std::string_view text, char separator) {
    const std::optional<NumberParts> parts = ScanNumber(text, separator);
    if (!parts) {
        return std::nullopt;
    }
    std::string digits(parts->integerDigits);
    digits += parts->fractionDigits;
    // Joining the fraction digits scales the number up, and the exponent makes up for it: integer
    // digits 1, fraction digits 25 and exponent 3 become 125 × 10^1.
    return ExactDecimal(parts->negative, digits,
                        parts->exponent - static_cast<long long>(parts->fractionDigits.size()));
}

ExactDecimal ExactDecimal::Times(std::uint32_t factor, long long exponent) const {
    // A 32-bit factor has at most ten digits, so the product needs at most ten places more. Unused
    // ones are leading zeros, which the constructor strips.
    std::string product(digits_.size() + 10, '0');
    std::uint64_t carry = 0;
    std::size_t place = product.size();
    for (std::size_t i = digits_.size(); i-- > 0;) {
        carry += static_cast<std::uint64_t>(digits_[i] - '0') * factor;
        product[--place] = static_cast<char>('0' + carry % 10);
        carry /= 10;
    }
    for (; carry != 0; carry /= 10) {
        product[--place] = static_cast<char>('0' + carry % 10);
    }
    return ExactDecimal(negative_, product, exponent_ + exponent);
}

// Works on the digits alone, without sign or exponent, so the form matters: for divisor 7, 12 ×
// 10^2 gives 5 but 1200 × 10^0 gives 3.
std::uint32_t ExactDecimal::Remainder(std::uint32_t divisor) const noexcept {
    std::uint64_t remainder = 0;
    for (const char digit : digits_) {
        remainder = (remainder * 10 + static_cast<std::uint64_t>(digit - '0')) % divisor;
    }
    return static_cast<std::uint32_t>(remainder);
}

// Divides the digit string and keeps the exponent, dropping what is left after the last digit: 25
// by 4 gives 6. Remainder with the same divisor returns the dropped part.
ExactDecimal ExactDecimal::DividedBy(std::uint32_t divisor) const {
    std::string quotient(digits_.size(), '0');
    std::uint64_t remainder = 0;
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        remainder = remainder * 10 + static_cast<std::uint64_t>(digits_[i] - '0');
        // The remainder was below the divisor before the next digit came in, so this quotient
        // digit is at most 9.
        quotient[i] = static_cast<char>('0' + remainder / divisor);
        remainder %= divisor;
    }
    return ExactDecimal(negative_, quotient, exponent_);
}

ExactDecimal ExactDecimal::RoundedTo(std::size_t count) const {
    count = std::max<std::size_t>(count, 1);
    std::string kept = digits_;
    long long exponent = exponent_;
    if (kept.size() > count) {
        exponent += static_cast<long long>(kept.size() - count);
        const char first = kept[count];
        const bool beyondHalf = kept.find_first_not_of('0', count + 1) != std::string::npos;
        kept.resize(count);
        const bool odd = ((kept.back() - '0') & 1) != 0;
        // Ties go to the even digit: to two digits, 125 gives 12 and 135 gives 14, while 1251
        // gives 13 because a nonzero digit follows the 5.
        if (first > '5' || (first == '5' && (beyondHalf || odd))) {
            // Up by one in the last kept place; a carry out of the first makes "1" and
            // zeros, which go below.
            std::size_t i = kept.size();
            while (i > 0 && kept[i - 1] == '9') {
                kept[--i] = '0';
            }
            // 996 to two digits: 99 turns to 00, then to 100 with exponent 1, and stripping the
            // zeros below leaves 1 × 10^3.
            if (i == 0) {
                kept.insert(kept.begin(), '1');
            } else {
                ++kept[i - 1];
            }
        }
    }
    // Trailing zeros go even when nothing was rounded. No nonzero digit is found only when the
    // value is zero, which keeps its sign.
    const std::size_t last = kept.find_last_not_of('0');
    if (last == std::string::npos) {
        return ExactDecimal(negative_, "", 0);
    }
    exponent += static_cast<long long>(kept.size() - 1 - last);
    kept.resize(last + 1);
    return ExactDecimal(negative_, kept, exponent);
}

ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b) {
    // Zeros are handled before aligning, as their exponent 0 could otherwise force long padding
    // onto the other number. The sum of two zeros is negative only if both are.
    if (b.IsZero()) {
        return a.IsZero() ? ExactDecimal(a.negative_ && b.negative_, "", 0) : a;
    }
    if (a.IsZero()) {
        return b;
    }
    // Both are written out at the lower exponent: 25 × 10^1 and 3 × 10^-1 become 2500 and 3, with
    // sum 2503 × 10^-1.
    const long long exponent = std::min(a.exponent_, b.exponent_);
    const std::string alignedA =
        a.digits_ + std::string(static_cast<std::size_t>(a.exponent_ - exponent), '0');
    const std::string alignedB =
        b.digits_ + std::string(static_cast<std::size_t>(b.exponent_ - exponent), '0');
    if (a.negative_ == b.negative_) {
        return ExactDecimal(a.negative_, AddDigits(alignedA, alignedB), exponent);
    }
    // With unlike signs the larger magnitude gives the sign and goes first into SubtractDigits.
    const int order = CompareDigits(alignedA, alignedB);
    if (order == 0) {
        return ExactDecimal();
    }
    return order > 0 ? ExactDecimal(a.negative_, SubtractDigits(alignedA, alignedB), exponent)
                     : ExactDecimal(b.negative_, SubtractDigits(alignedB, alignedA), exponent);
}

std::string ExactDecimal::Text(char separator) const {
    std::string text = negative_ ? "-" : "";
    if (IsZero()) {
        return text + '0';
    }
    std::string_view digits = digits_;
    long long exponent = exponent_;
    // Strings of equal length order as the numbers do, so this tests for digits below 2^64 without
    // converting them.
    const bool exactlyRounded = (digits.size() < kTwoTo64.size() ||
                                 (digits.size() == kTwoTo64.size() && digits < kTwoTo64)) &&
                                exponent >= -kExactPowers && exponent <= kExactPowers;
    if (exactlyRounded) {
        // Stops at the highest exact power, so shortening never moves the number out of the
        // exactly rounded range. 25400 becomes 254 with exponent 2.
        while (digits.back() == '0' && exponent < kExactPowers) {
            digits.remove_suffix(1);
            ++exponent;
        }
    }
    const auto count = static_cast<long long>(digits.size());
    // The value lies in [10^(lead - 1), 10^lead).
    const long long lead = count + exponent;
    const bool plainWhole = exponent >= 0 && lead <= kPlainWholeDigits;
    // The digit 1 with exponent -5 has lead -4, and is still written plainly as 0,00001.
    const bool plainFraction = exponent < 0 && lead >= -kPlainLeadingZeros;
    const bool readableExponent = lead - 1 >= -kReadableExponent && lead - 1 <= kReadableExponent;
    // An exponent that ParseNumber would not read is avoided by writing out all the zeros, however
    // many.
    if (plainWhole || plainFraction || !readableExponent) {
        if (exponent >= 0) {
            text.append(digits);
            text.append(static_cast<std::size_t>(exponent), '0');
        } else if (lead <= 0) {
            text += '0';
            text += separator;
            text.append(static_cast<std::size_t>(-lead), '0');
            text.append(digits);
        } else {
            // The separator falls inside the digits: 1016 with exponent -1 has lead 3 and gives
            // 101,6.
            text.append(digits.substr(0, static_cast<std::size_t>(lead)));
            text += separator;
            text.append(digits.substr(static_cast<std::size_t>(lead)));
        }
        return text;
    }
    // One digit stands before the separator, so the exponent shown is lead − 1: 123 × 10^20 has
    // lead 23 and gives 1,23E22.
    text += digits[0];
    if (count > 1) {
        text += separator;
        text.append(digits.substr(1));
    }
    text += 'E';
    text += std::to_string(lead - 1);
    return text;
}

}  // namespace tuvek
