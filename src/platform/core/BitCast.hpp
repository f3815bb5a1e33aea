#pragma once
// std::bit_cast, which the browser build's standard library (libc++ 13) lacks; the compiler's
// builtin, which std::bit_cast is made of, stands in for it there.

#include <bit>
#include <type_traits>

namespace sp {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
    [[nodiscard]] constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

} // namespace sp
