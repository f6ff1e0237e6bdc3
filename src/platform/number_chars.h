// Doubles to and from their shortest round-trip text. Where the standard library has no
// floating-point to_chars/from_chars (the browser build's libc++), fmt and fast_float stand in
// with the same round trip.
#pragma once

#include <charconv>
#include <system_error>

#if !defined(__cpp_lib_to_chars)
#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>
#endif

namespace tamsovar {

// Writes v into [first, last); returns the end, or nullptr if it does not fit.
inline char* shortest_chars(char* first, char* last, double v) {
#if defined(__cpp_lib_to_chars)
  const auto r = std::to_chars(first, last, v);
  return r.ec == std::errc() ? r.ptr : nullptr;
#else
  const auto r = fmt::format_to_n(first, static_cast<size_t>(last - first), "{}", v);
  return r.size <= static_cast<size_t>(last - first) ? r.out : nullptr;
#endif
}

// Reads a plain decimal double (no hex, no leading '+'); returns where it stopped, or
// nullptr when nothing could be read.
inline const char* double_from_chars(const char* first, const char* last, double& out) {
#if defined(__cpp_lib_to_chars)
  const auto r = std::from_chars(first, last, out);
#else
  const auto r = fast_float::from_chars(first, last, out);
#endif
  return r.ec == std::errc() ? r.ptr : nullptr;
}

}  // namespace tamsovar
