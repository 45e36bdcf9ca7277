#pragma once

#include <cstdint>

namespace tuvek {

// The roll's π, as the program has always used it: the double nearest 3.14159.
inline constexpr double kPi = 3.14159;

// What a walk did.
struct FastWalkResult {
    std::uint64_t passes = 0;  // passes walked, the one that left the loop included
    bool left = false;         // the diameter fell below the inner diameter
};

// Walks up to `passes` passes of the roll's loop from the state (diameter, lengthSum,
// turnCount) and leaves that state as the last pass walked left it. Each pass, with
// T = X(thickness) * X(2.0) and π the double nearest 3.14159:
//
//   diameter  = (X(diameter) - T).ToDouble();      the loop is left when diameter < inner
//   lengthSum = (X(diameter) * X(π) + X(lengthSum)).ToDouble();
//   turnCount = (X(turnCount) + X(1)).ToDouble();
//
// The result is that loop's bit for bit, overflows to infinity and subnormal values
// included; nothing is thrown, so the caller checks for infinities when it is done.
//
// Most passes are not done in X. Within one binade of the diameter, with the exact
// difference diameter - T in that binade too, every pass after the first takes the same
// number of units off the diameter, so the diameter, and with it the diameter times π,
// steps by a constant integer; the length sum then stays on one fixed grid until it
// reaches the next binade, and each of its two roundings is a shift and a comparison of
// integers. The passes where that does not hold, a few at each binade of the diameter or
// the sum, are walked in X.
//
// X is SoftExtended, or NativeExtended where TUVEK_NATIVE_EXTENDED; both give the same bits.
//
//   double d = 200, s = 0, n = 0;
//   WalkPassesFast<SoftExtended>(d, s, n, 1000, 0.12, 20)   {750, true}, n == 749
template <class X>
FastWalkResult WalkPassesFast(double& diameter, double& lengthSum, double& turnCount,
                              std::uint64_t passes, double thickness, double inner);

}  // namespace tuvek
