#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Extended.h"

namespace tuvek {

// The five field texts, in the order they are read.
struct RollTexts {
    std::string outer;      // outer diameter of the roll, mm
    std::string inner;      // inner diameter (the core), mm
    std::string thickness;  // thickness of the label web, mm
    std::string pitch;      // pitch of the labels along the web, mm
    std::string speed;      // print speed, mm/s
};

// The four result texts, in the order they are written.
struct RollResults {
    std::string length;  // web length, m, "0.000"
    std::string labels;  // number of labels, "0.0"
    std::string turns;   // number of turns, "0.0"
    std::string time;    // time to print, min, "0.00"
    // The loop would never end: the thickness no longer changes the diameter before it
    // reaches the core. All four texts are then kInfinityText.
    bool neverEnds = false;

    friend bool operator==(const RollResults&, const RollResults&) = default;
};

// What all four results show when the roll never ends (U+221E, in UTF-8).
inline constexpr std::string_view kInfinityText = "\xE2\x88\x9E";

// One recalculation: the five texts read and tested, the roll walked turn by turn from the
// outer diameter in, the four results written.
//
// Every pass takes twice the thickness off the diameter (rounded to a double); a pass
// whose diameter is still at least the inner diameter counts a turn and adds the
// diameter times 3.14159 to the length (rounded to a double). Inputs are rejected, and
// all four results read "0", when 2 x thickness + inner > outer or the thickness, pitch
// or speed is not above zero. Texts that are no numbers count as 0.
//
// The constructor plans the loop exactly without walking it: how many passes it takes,
// or that it never ends because the diameter stops changing. Run() then walks the passes
// one by one, exactly as written, in chunks between which it reports its progress and
// looks at a stop flag. A loop that never ends is not walked when a bound settles its
// outcome: the results are then "∞", or EOverflow when the length must leave the double
// range.
//
//   "200", "20", "0,12", "63", "100", ','   750 passes: "258,836" "4108,5" "749,0" "43,14"
//   "200", "20", "0,0001", "63", "100", ',' 900000 passes: "311017,064" ... "51836,18"
//   "200", "20", "1E-15", "63", "100", ','  never ends, settled at once: "∞" four times
//   "1E309", ...                            the constructor throws EOverflow
template <class X>
class BasicRollCalculation {
public:
    enum class Loop {
        None,     // inputs rejected: no loop
        Finite,   // the loop ends after LoopPasses() passes
        Endless,  // the diameter stops changing after LoopPasses() passes
    };

    // Reads and tests the texts and plans the loop. Throws EOverflow when a text's number
    // lies beyond the double range.
    BasicRollCalculation(const RollTexts& texts, char separator);

    Loop LoopKind() const noexcept { return loop_; }
    // Finite: the exact number of passes, the last of which leaves the loop (turns + 1)
    // or overflows. Endless: the passes in which the diameter still changes.
    std::uint64_t LoopPasses() const noexcept { return loopPasses_; }
    // The passes that Run() walks one by one: 0 when the results follow without walking.
    std::uint64_t PassCount() const noexcept { return walkPasses_; }

    using ProgressFunction = std::function<void(std::uint64_t passesDone)>;

    // The four result texts. Throws EOverflow when the diameter or the length leaves the
    // double range (results are then not written), and EAbort when *stop reads true; it
    // looks at the flag and calls progress about every 2^20 passes.
    RollResults Run(const std::atomic<bool>* stop = nullptr,
                    const ProgressFunction& progress = {}) const;

    // Inputs as read (0 for a text that is no number).
    double Outer() const noexcept { return outer_; }
    double Inner() const noexcept { return inner_; }
    double Thickness() const noexcept { return thickness_; }
    double Pitch() const noexcept { return pitch_; }
    double Speed() const noexcept { return speed_; }

private:
    void Plan();
    // An endless loop: whether its walk can be skipped, and how it then ends.
    void SettleEndless(const X& positiveDiameters, const X& negativeDiameters);
    RollResults Results(double lengthSum, double turnCount) const;

    char separator_;
    double outer_ = 0, inner_ = 0, thickness_ = 0, pitch_ = 0, speed_ = 0;
    Loop loop_ = Loop::None;
    std::uint64_t loopPasses_ = 0;
    std::uint64_t walkPasses_ = 0;
    // Endless loops: how the walk ends once the diameter is stuck.
    bool endlessOverflows_ = false;
    double stuckDiameter_ = 0;
};

using RollCalculation = BasicRollCalculation<Extended>;

// The whole recalculation at once: texts in, texts out. Throws EOverflow.
RollResults CalculateRoll(const RollTexts& texts, char separator);

// Whether the length sum leaves the double range once the diameter has stuck at
// `stuckDiameter`, starting from `lengthSum`: every pass then adds the same product
// p = stuckDiameter x 3.14159 (64 bits) to the sum, which is rounded to 64 bits and then
// stored as a double. The sum moves towards p's sign until a pass no longer changes it
// (false) or a store leaves the double range (true). The passes are followed exactly,
// both roundings included, but a run of passes inside one binade of the sum is taken at
// once, so the answer comes after a few passes per binade.
//
//   StuckPhaseOverflows<X>(200, 0)                           false
//   StuckPhaseOverflows<X>(3.177e291, 0)                     false: the sum stops at 2^1023
//   StuckPhaseOverflows<X>(3.177e291, 1.7976931348623157e308) true: the sum is the largest
//                                                            double, and the tie goes up
//   StuckPhaseOverflows<X>(1e300, 0)                         true
template <class X>
bool StuckPhaseOverflows(double stuckDiameter, double lengthSum);

}  // namespace tuvek
