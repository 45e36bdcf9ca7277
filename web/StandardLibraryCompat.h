#pragma once

// Debian 12's emscripten comes with libc++ 13, which lacks std::bit_cast (C++20, in libc++
// from version 14 on); the core uses it. The web build includes this header before every
// source (-include), so that the missing function is there with the standard's own
// definition, on the compiler's builtin. Newer libraries have it and skip this.
#include <bit>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <type_traits>

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
