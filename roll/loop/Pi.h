#pragma once

namespace tuvek {

// The roll's π, as the program has always used it: the double nearest 3.14159. Each pass
// adds the diameter times it to the length; the engine counts in units of its significand.
inline constexpr double kPi = 3.14159;

}  // namespace tuvek
