#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "calculation/RollFields.h"
#include "extended/Extended.h"
#include "loop/RollLoop.h"

namespace tuvek {

// Where the calculation finds each input: its field's place in kRollFields.
namespace field {
inline constexpr std::size_t kOuter = FieldIndex("Vnejsi").value();        // mm
inline constexpr std::size_t kInner = FieldIndex("Vnitrni").value();       // the core, mm
inline constexpr std::size_t kThickness = FieldIndex("Tloustka").value();  // of the web, mm
inline constexpr std::size_t kPitch = FieldIndex("Roztec").value();        // of the labels, mm
inline constexpr std::size_t kSpeed = FieldIndex("Rychlost").value();      // print speed, mm/s
}  // namespace field

// Where each result goes: its place in kRollResults.
namespace result {
inline constexpr std::size_t kLength = ResultIndex("Delka").value();
inline constexpr std::size_t kLabels = ResultIndex("Etiket").value();
inline constexpr std::size_t kTurns = ResultIndex("Otacek").value();
inline constexpr std::size_t kTime = ResultIndex("Cas").value();
}  // namespace result

// The field texts, one for each row of kRollFields and in its order, which is the order
// in which they are read.
//
//   RollTexts texts{"200", "20", "0,12", "63", "100"};
//   texts[field::kThickness]   "0,12"
using RollTexts = std::array<std::string, kFieldCount>;

// The inputs as numbers, in the order of kRollFields.
struct RollNumbers {
    double outer = 0;
    double inner = 0;
    double thickness = 0;
    double pitch = 0;
    double speed = 0;
};

// The four result texts.
struct RollResults {
    std::string length;  // web length, m, "0.000"
    std::string labels;  // number of labels, "0.0"
    std::string turns;   // number of turns, "0.0"
    std::string time;    // time to print, min, "0.00"
    // The loop would never end: the thickness no longer changes the diameter before it
    // reaches the core. All four texts are then kInfinityText.
    bool neverEnds = false;

    // The texts in the order of kRollResults, the order in which they are written and shown.
    //
    //   RollResults{"258,836", "4108,5", "749,0", "43,14"}.Texts()[result::kTurns]   "749,0"
    std::array<std::string, kResultCount> Texts() const {
        std::array<std::string, kResultCount> texts;
        texts[result::kLength] = length;
        texts[result::kLabels] = labels;
        texts[result::kTurns] = turns;
        texts[result::kTime] = time;
        return texts;
    }

    friend bool operator==(const RollResults&, const RollResults&) = default;
};

// What all four results show when the roll never ends (U+221E, in UTF-8).
inline constexpr std::string_view kInfinityText = "\xE2\x88\x9E";

// One recalculation: the field texts read in the order of kRollFields and tested, the
// roll's loop run from the outer diameter in, the four results written.
//
// Every pass takes twice the thickness off the diameter (rounded to a double); a pass
// whose diameter is still at least the inner diameter counts a turn and adds the
// diameter times 3.14159 to the length (rounded to a double). Inputs are rejected, and
// all four results read "0", when 2 x thickness + inner > outer or the thickness, pitch
// or speed is not above zero. Texts that are no numbers count as 0.
//
// The loop's outcome is found exactly without walking its passes (RollLoop.h), so the
// whole calculation takes a few microseconds, at most about a millisecond for the loops
// of most passes. A loop that never ends, because the diameter stops changing before it
// reaches the core, gives "∞" in all four results, or EOverflow when the length leaves the
// double range on its way to settling.
//
//   "200", "20", "0,12", "63", "100", ','   750 passes: "258,836" "4108,5" "749,0" "43,14"
//   "200", "20", "0,0001", "63", "100", ',' 900000 passes: "311017,064" ... "51836,18"
//   "200", "20", "1E-15", "63", "100", ','  never ends: "∞" four times
//   "1E309", ...                            the constructor throws EOverflow
template <class X>
class BasicRollCalculation {
public:
    // Reads and tests the texts and runs the loop. Throws EOverflow when a text's number
    // lies beyond the double range.
    BasicRollCalculation(const RollTexts& texts, char separator);
    // Tests the numbers and runs the loop: what texts that read as these numbers give.
    // The separator is that of the result texts.
    //   BasicRollCalculation<X>({200, 20, 0.12, 63, 100}, ',').Results().labels   "4108,5"
    BasicRollCalculation(const RollNumbers& numbers, char separator);

    // The inputs do not describe a roll: no loop.
    bool Rejected() const noexcept { return rejected_; }
    // How the loop ended, with its passes and working values; for accepted inputs.
    const LoopOutcome& Loop() const noexcept { return loop_; }

    // The four result texts. Throws EOverflow when the diameter or the length left the
    // double range in the loop.
    RollResults Results() const;

    // Inputs as read (0 for a text that is no number).
    double Outer() const noexcept { return inputs_[field::kOuter]; }
    double Inner() const noexcept { return inputs_[field::kInner]; }
    double Thickness() const noexcept { return inputs_[field::kThickness]; }
    double Pitch() const noexcept { return inputs_[field::kPitch]; }
    double Speed() const noexcept { return inputs_[field::kSpeed]; }

private:
    char separator_;
    std::array<double, kFieldCount> inputs_{};  // by field
    bool rejected_ = true;
    LoopOutcome loop_;
};

using RollCalculation = BasicRollCalculation<Extended>;

// The five texts read as the calculation reads them, in their order: 0 for a text that is
// no number. Throws EOverflow for the first number beyond the double range.
//   ReadRollNumbers<X>({"200", "", "0,12", "abc", "1E2"}, ',')   {200, 0, 0.12, 0, 100}
template <class X>
RollNumbers ReadRollNumbers(const RollTexts& texts, char separator);

// The four result texts of a loop that left with this length sum and turn count:
// 0.001 x length, length / pitch, turns, length / speed x 1/60, each in X.
template <class X>
RollResults ResultTexts(double lengthSum, double turnCount, double pitch, double speed,
                        char separator);

// The whole recalculation at once: texts in, texts out. Throws EOverflow.
RollResults CalculateRoll(const RollTexts& texts, char separator);

}  // namespace tuvek
