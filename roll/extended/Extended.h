#pragma once

#include "extended/Exception.h"
#include "extended/SoftExtended.h"
#if TUVEK_NATIVE_EXTENDED
#include "extended/NativeExtended.h"
#endif

namespace tuvek {

// The extended-precision type of this build: the x87 long double where it exists and is
// not overridden (option TUVEK_SOFT_EXTENDED), the software type everywhere else. Both
// give the same bits for every operation.
#if TUVEK_NATIVE_EXTENDED && !TUVEK_SOFT_EXTENDED
using Extended = NativeExtended;
#else
using Extended = SoftExtended;
#endif

// The store of an extended value into a double: rounded to nearest, ties to even; a value
// beyond the largest double raises EOverflow instead of giving an infinity. Values below
// the double range become subnormal or zero silently.
//
//   StoreDouble(SoftExtended(0.5))                                      0.5
//   StoreDouble(SoftExtended(1e308) * SoftExtended(10.0))               throws EOverflow
//   StoreDouble(SoftExtended(1e-300) * SoftExtended(1e-300))            0.0
template <class X>
inline double StoreDouble(const X& value) {
    const double rounded = value.ToDouble();
    if (rounded - rounded != 0 && rounded == rounded) [[unlikely]] {
        ThrowOverflow();
    }
    return rounded;
}

}  // namespace tuvek
