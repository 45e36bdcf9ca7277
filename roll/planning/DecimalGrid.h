#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/NumberText.h"

namespace tuvek {

// The points of a grid: the whole multiples k × step of a decimal step, k = 0, 1, 2, …,
// each written with the step's decimals ("201,37" on a step of "0,01"), and each read as
// the roll's fields read the text typed. Planning answers with such points, so that the
// answer, typed back in, is the very number that was checked.
//
// A point's text has at most 19 digits, all read exactly (below 2^64) and scaled by one
// exact power of ten, so the points' numbers never fall as k grows: ParseNumber rounds
// M / 10^decimals, M = k × the step's digits, monotonically (docs/planning.md, claim 4).
//
//   DecimalGrid::Read("0,01", ',')->PointText(20137, ',')   "201,37"
//   DecimalGrid::Read("0,5", ',')->PointText(3, '.')        "1.5"
//   DecimalGrid::Read("5", ',')->PointText(4, ',')          "20"
//   DecimalGrid::Read("0,01", ',')->MaxIndex()             9999999999999999999
class DecimalGrid {
public:
    // The most decimals and digits a step may have.
    static constexpr int kMaxDecimals = 9;
    static constexpr int kMaxDigits = 18;

    // A step as typed: blanks (character 32), digits with at most one decimal separator,
    // blanks; no sign and no exponent; above zero, with at most kMaxDecimals decimals and
    // kMaxDigits digits after leading zeros. Nothing for any other text.
    //   Read(" 0,010 ", ',')   a step of 0.01 written with three decimals
    //   Read("0,0", ',')       nothing (zero)
    //   Read("1E-2", ',')      nothing
    static std::optional<DecimalGrid> Read(std::string_view text, char separator);

    // The largest k whose point's text still has at most 19 digits.
    std::uint64_t MaxIndex() const noexcept { return maxIndex_; }

    // The point k (at most MaxIndex()) as text, with its separator.
    std::string PointText(std::uint64_t k, char separator) const;

    // The point k read as a field's text is read.
    template <class X>
    double Point(std::uint64_t k) const {
        return BasicParseNumber<X>(PointText(k, '.'), '.');
    }

    // The step as the nearest double, for estimates.
    double Step() const noexcept { return step_; }

private:
    DecimalGrid(std::uint64_t digits, int decimals, double step);

    std::uint64_t digits_;  // the step is digits_ × 10^-decimals_
    int decimals_;
    double step_;
    std::uint64_t maxIndex_;
};

}  // namespace tuvek
