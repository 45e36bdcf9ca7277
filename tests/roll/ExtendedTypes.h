#pragma once

// The extended types that the core's tests run through, for typed tests: the software type
// everywhere, the x87 long double where the build has it. Their tests are named after them,
// e.g. RollLoop/Software.RandomRolls and RollLoop/X87.RandomRolls.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "extended/SoftExtended.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek::test {

#if TUVEK_NATIVE_EXTENDED
using ExtendedTypes = testing::Types<SoftExtended, NativeExtended>;
#else
using ExtendedTypes = testing::Types<SoftExtended>;
#endif

struct ExtendedTypeNames {
    template <class X>
    static std::string GetName(int) {
        return std::is_same_v<X, SoftExtended> ? "Software" : "X87";
    }
};

// A value chosen by the type: the software type, several times slower, takes smaller sweeps
// (and, so that the two together cover more, other seeds).
//   ByType<SoftExtended>(1000, 8000)    1000
template <class X, class T>
constexpr T ByType(T software, T x87) {
    return std::is_same_v<X, SoftExtended> ? software : x87;
}

}  // namespace tuvek::test
