#pragma once
// SPDX-License-Identifier: MIT
// What the game needs from the C++20 library and the web build's older library lacks.
// Included ahead of every source of the web build; elsewhere the real library has it all.

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// Floating-point std::to_chars came with libc++ 14; before it, the fixed notation (the only
// one the game asks for) is made here: the fewest decimals that read back as the same value.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
namespace std {
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  if (format != chars_format::fixed || !std::isfinite(value)) return {last, errc::invalid_argument};
  static char text[1536];  // the longest fixed form of a double, with room to spare
  int length = 0;
  for (int decimals = 0; decimals <= 1100; ++decimals) {
    length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  std::memcpy(first, text, static_cast<std::size_t>(length));
  return {first + length, errc{}};
}
}  // namespace std
#endif
