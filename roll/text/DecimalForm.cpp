#include "text/DecimalForm.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "extended/WideInteger.h"
#include "text/BigNatural.h"

namespace tuvek {
namespace {

// Adds one to the last of the first `count` digits, carrying to the left. Returns false
// when the carry runs past the first digit (those digits are then all zeros).
bool IncrementDigits(char* digits, std::size_t count) {
    for (std::size_t i = count; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

// The 18 digits without a heap: what ToDecimalForm works from.
struct Rounded18 {
    std::array<char, 18> digits{};
    int exponent = 0;
};

// Rounds a digit string with no leading zero, `count` digits of it held and `restIsZero`
// telling whether nothing but zeros follows them, to 18 digits, ties to even; value =
// 0.all × 10^exponent.
Rounded18 RoundDigits(const char* all, std::size_t count, bool restIsZero, int exponent) {
    Rounded18 result;
    result.exponent = exponent;
    const std::size_t kept = std::min<std::size_t>(count, 18);
    std::copy(all, all + kept, result.digits.begin());
    std::fill(result.digits.begin() + static_cast<std::ptrdiff_t>(kept), result.digits.end(), '0');
    if (count <= 18) {
        return result;
    }
    const char next = all[18];
    restIsZero = restIsZero && std::all_of(all + 19, all + count, [](char c) { return c == '0'; });
    const bool lastIsOdd = (result.digits.back() - '0') % 2 != 0;
    const bool roundUp = next > '5' || (next == '5' && (!restIsZero || lastIsOdd));
    if (roundUp && !IncrementDigits(result.digits.data(), result.digits.size())) {
        result.digits[0] = '1';  // 999…9 rounded up: the next power of ten
        ++result.exponent;
    }
    return result;
}

// "00" to "99", for two digits a division.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the `count` decimal digits of value < 10^count, leading zeros included.
void WriteFixed(std::uint64_t value, int count, char* out) {
    int i = count;
    for (; i >= 2; i -= 2) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        out[i - 2] = kDigitPairs[pair];
        out[i - 1] = kDigitPairs[pair + 1];
    }
    if (i == 1) {
        out[0] = static_cast<char>('0' + value);
    }
}

constexpr std::uint64_t kTenTo19 = 10000000000000000000u;

// The 18 digits of significand x 2^binaryExponent from 128-bit integers, where they hold
// it: for binaryExponent >= -124 and a value below 2^128. The integer part W and the
// fraction F / 2^k (k = -binaryExponent, F < 2^64) are split; W is written in chunks of
// 19 digits, and F / 2^k gives its next c digits exactly as floor(F x 10^c / 2^k), the
// remainder F x 10^c mod 2^k going on as the new F. F x 10^c stays below 2^128: with
// F < 2^64 and c = 19 for k <= 64, and with F < 2^k and c = 1 for k <= 124. Digits are
// made until 19 significant ones are there (the 18 kept and the one that rounds) or F is
// 0; F != 0 then says that a nonzero digit follows. False where the range does not fit.
bool RoundExactly(std::uint64_t significand, int binaryExponent, Rounded18& result) {
    using internal::Bit;
    using internal::UWide;
    UWide whole = 0;
    UWide fraction = 0;
    int fractionBits = 0;
    if (binaryExponent >= 0) {
        if (internal::BitLength(significand) + binaryExponent > 128) {
            return false;
        }
        whole = UWide{significand} << binaryExponent;
    } else {
        fractionBits = -binaryExponent;
        if (fractionBits > 124) {
            return false;
        }
        whole = UWide{significand} >> fractionBits;
        fraction = UWide{significand} & (Bit(fractionBits) - 1);
    }

    // Enough for 39 digits of W, or up to 38 leading zeros of F and 19 + 18 more digits.
    std::array<char, 128> all;
    std::size_t count = 0;
    if (whole != 0) {
        std::array<std::uint64_t, 3> chunks{};  // least significant first, each below 10^19
        int chunkCount = 0;
        while (whole >= kTenTo19) {
            chunks[chunkCount++] = static_cast<std::uint64_t>(whole % kTenTo19);
            whole /= kTenTo19;
        }
        auto top = static_cast<std::uint64_t>(whole);
        int topDigits = 0;
        for (std::uint64_t rest = top; rest != 0; rest /= 10) {
            ++topDigits;
        }
        WriteFixed(top, topDigits, all.data());
        count = static_cast<std::size_t>(topDigits);
        while (chunkCount > 0) {
            WriteFixed(chunks[--chunkCount], 19, all.data() + count);
            count += 19;
        }
    }
    const int wholeDigits = static_cast<int>(count);
    std::size_t first = 0;  // the first significant digit: leading zeros of F are skipped
    while (fraction != 0 && count < first + 19) {
        if (fractionBits <= 64) {
            const UWide scaled = fraction * kTenTo19;
            WriteFixed(static_cast<std::uint64_t>(scaled >> fractionBits), 19, all.data() + count);
            count += 19;
            fraction = scaled & (Bit(fractionBits) - 1);
        } else {
            const UWide scaled = fraction * 10;
            all[count++] = static_cast<char>('0' + static_cast<int>(scaled >> fractionBits));
            fraction = scaled & (Bit(fractionBits) - 1);
        }
        while (first < count && all[first] == '0') {
            ++first;
        }
    }
    result = RoundDigits(all.data() + first, count - first, fraction == 0,
                         wholeDigits - static_cast<int>(first));
    return true;
}

// The same for any finite value, with a big integer: the largest extended value has 4933
// decimal digits, the smallest denormal needs 5^16445.
Rounded18 RoundWithBigNatural(std::uint64_t significand, int binaryExponent) {
    BigNatural natural = BigNatural::FromUint64(significand);
    int decimalShift = 0;  // value = natural × 10^decimalShift
    if (binaryExponent >= 0) {
        natural = natural.ShiftedLeft(binaryExponent);
    } else {
        // m / 2^k = m × 5^k / 10^k
        natural = natural * BigNatural::PowerOf(5, static_cast<unsigned>(-binaryExponent));
        decimalShift = binaryExponent;
    }
    const std::string all = natural.DecimalText();
    return RoundDigits(all.data(), all.size(), true, static_cast<int>(all.size()) + decimalShift);
}

Rounded18 Round(const ExtendedBits& value) {
    // value = significand × 2^binaryExponent, exactly.
    const int biased = value.exponent == 0 ? 1 : value.exponent;
    const int binaryExponent = biased - ExtendedBits::kBias - 63;
    Rounded18 result;
    if (!RoundExactly(value.significand, binaryExponent, result)) {
        result = RoundWithBigNatural(value.significand, binaryExponent);
    }
    return result;
}

}  // namespace

Digits18 RoundTo18Digits(const ExtendedBits& value) {
    const Rounded18 rounded = Round(value);
    return {std::string(rounded.digits.begin(), rounded.digits.end()), rounded.exponent};
}

DecimalForm ToDecimalForm(const ExtendedBits& value, int precision, int decimals) {
    DecimalForm form;
    if (value.significand == 0) {
        return form;
    }
    Rounded18 rounded = Round(value);
    const long long wantedCut = static_cast<long long>(rounded.exponent) + decimals;
    if (wantedCut < 0) {
        return form;
    }
    const auto cut = static_cast<std::size_t>(std::min<long long>(wantedCut, precision));
    form.exponent = rounded.exponent;

    std::size_t length = std::min<std::size_t>(cut, 18);
    if (cut < 18 && rounded.digits[cut] >= '5' && !IncrementDigits(rounded.digits.data(), cut)) {
        rounded.digits[0] = '1';  // all nines, or no digit kept: the next power of ten
        length = 1;
        ++form.exponent;
    }
    while (length > 0 && rounded.digits[length - 1] == '0') {
        --length;
    }
    form.digits.assign(rounded.digits.data(), length);
    form.negative = value.negative && length != 0;
    if (length == 0) {
        form.exponent = 0;
    }
    return form;
}

}  // namespace tuvek
