#pragma once

namespace tuvek {

// Puts the calling thread's floating-point unit into the state the calculation assumes:
// round to nearest with ties to even, every exception masked, and on x86 the x87
// precision control at 64 bits (some systems start it at 53). Call it at the start of
// every thread that calculates; it is cheap and may be called again at any time.
void SetUpFloatingPointEnvironment() noexcept;

// True when the calling thread is in that state. Tests use it.
bool FloatingPointEnvironmentIsSetUp() noexcept;

}  // namespace tuvek
