#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/NumberText.h"
#include "text/UnitText.h"
#include "text/Units.h"

namespace tuvek {

// The points of a grid: the whole multiples k × step of a decimal step, k = 0, 1, 2, …,
// each written with the step's decimals ("201,37" on a step of "0,01"), and each read as
// the roll's fields read the text typed. Planning answers with such points, so that the
// answer, typed back in, is the very number that was checked.
//
// A grid is in a unit of a length (mm, in, mil, µm): its points are multiples of the step
// in that unit, each text converted exactly to millimetres before it is read, as the
// same text typed in that unit is (BaseUnitText); "8,67" in inches reads as "220,218" mm.
//
// A point's text has at most 19 digits, and its digits times those of the unit's factor
// (254 for in and mil) stay below 2^64: all are read exactly and scaled by one exact power
// of ten, so the points' numbers never fall as k grows: ParseNumber rounds M × factor /
// 10^decimals, M = k × the step's digits, monotonically (docs/planning.md, claims 4, 15).
//
//   DecimalGrid::Read("0,01", ',')->PointText(20137, ',')   "201,37"
//   DecimalGrid::Read("0,5", ',')->PointText(3, '.')        "1.5"
//   DecimalGrid::Read("5", ',')->PointText(4, ',')          "20"
//   DecimalGrid::Read("0,01", ',')->MaxIndex()             9999999999999999999
//   DecimalGrid::Read("0,01", ',', Unit::Inch)->MaxIndex()  72624976668147841
//   DecimalGrid::Read("0,01", ',', Unit::Inch)->Point<X>(867)   220.218 (the double nearest)
class DecimalGrid {
public:
    // The most decimals a step may have, and the most digits in millimetres.
    static constexpr int kMaxDecimals = 9;
    static constexpr int kMaxDigits = 18;
    // The most digits in a unit: kMaxDigits less those that the unit's factor adds (16
    // for in and mil, whose factor has the digits 254).
    static int MaxDigits(Unit unit);

    // A step as typed in `unit`, a unit of a length whose factor is a decimal: blanks
    // (character 32), digits with at most one decimal separator, blanks; no sign and no
    // exponent; above zero, with at most kMaxDecimals decimals and MaxDigits(unit) digits
    // after leading zeros. Nothing for any other text.
    //   Read(" 0,010 ", ',')                a step of 0.01 written with three decimals
    //   Read("0,0", ',')                    nothing (zero)
    //   Read("1E-2", ',')                   nothing
    //   Read("12345678901234567", ',', in)  nothing (17 digits)
    static std::optional<DecimalGrid> Read(std::string_view text, char separator,
                                           Unit unit = Unit::Millimetre);

    // The largest k whose point's text still has at most 19 digits, and whose digits times
    // the unit's factor stay below 2^64.
    std::uint64_t MaxIndex() const noexcept { return maxIndex_; }

    // The point k (at most MaxIndex()) as text in the grid's unit, with its separator.
    std::string PointText(std::uint64_t k, char separator) const;

    // The point k in millimetres: its text in the grid's unit read as a field's text in
    // that unit is read.
    template <class X>
    double Point(std::uint64_t k) const {
        if (unit_ == Unit::Millimetre) {
            return BasicParseNumber<X>(PointText(k, '.'), '.');
        }
        return BasicParseNumberIn<X>(PointText(k, '.'), unit_, '.');
    }

    // The step in millimetres as the nearest double, for estimates.
    double Step() const noexcept { return step_; }

    Unit GridUnit() const noexcept { return unit_; }

private:
    DecimalGrid(std::uint64_t digits, int decimals, Unit unit);

    std::uint64_t digits_;  // the step is digits_ × 10^-decimals_ in unit_
    int decimals_;
    Unit unit_;
    double step_;
    std::uint64_t maxIndex_;
};

}  // namespace tuvek
