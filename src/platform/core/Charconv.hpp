#pragma once
// std::from_chars / std::to_chars for every arithmetic type. The browser build's standard
// library (libc++ 13) has no floating-point forms; there they are made from strtod and
// snprintf with the same contract: no leading blank or '+', the C locale, and the shortest
// text that reads back to the same value. Both forms are compiled everywhere, so the
// desktop's tests check the browser's against the standard library's.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace sp {

// from_chars for float and double on strtod.
template <class T>
std::from_chars_result StrtodFromChars(const char* first, const char* last, T& value) {
  static_assert(std::is_floating_point_v<T>);
  // strtod skips leading blanks and takes a sign '+', a hexadecimal form and "infinity"
  // spelled out; from_chars takes none of them. A hexadecimal number is read as its leading 0.
  if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
    return {first, std::errc::invalid_argument};
  std::string text(first, last); // strtod needs the terminating NUL
  if (const auto x = text.find_first_of("xX"); x != std::string::npos) text.resize(x);
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  // Past the largest float by half its last step or more, a number rounds to infinity.
  constexpr T kMax = std::numeric_limits<T>::max();
  const double limit =
      static_cast<double>(kMax) + 0.5 * (static_cast<double>(kMax) - static_cast<double>(std::nextafter(kMax, T(0))));
  const bool tooLarge = !std::is_same_v<T, double> && std::isfinite(parsed) && std::fabs(parsed) >= limit;
  const bool tooSmall = parsed != 0.0 && static_cast<T>(parsed) == T(0);
  if (errno == ERANGE || tooLarge || tooSmall) return {ptr, std::errc::result_out_of_range};
  value = static_cast<T>(parsed);
  return {ptr, std::errc()};
}

// to_chars for float and double on snprintf: the fewest significant digits that read back.
template <class T>
std::to_chars_result SnprintfToChars(char* first, char* last, T value) {
  static_assert(std::is_floating_point_v<T>);
  constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
  char buf[64];
  int length = 0;
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    length = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
  }
  if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
  for (int i = 0; i < length; ++i) first[i] = buf[i];
  return {first + length, std::errc()};
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(__EMSCRIPTEN__)
  if constexpr (std::is_floating_point_v<T>) return StrtodFromChars(first, last, value);
  else return std::from_chars(first, last, value);
#else
  return std::from_chars(first, last, value);
#endif
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
#if defined(__EMSCRIPTEN__)
  if constexpr (std::is_floating_point_v<T>) return SnprintfToChars(first, last, value);
  else return std::to_chars(first, last, value);
#else
  return std::to_chars(first, last, value);
#endif
}

} // namespace sp
