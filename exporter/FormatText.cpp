#include "FormatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

std::string FormatText(const char* format, ...) {
  // Measure first, then format into a buffer of exactly that size.
  va_list arguments;
  va_start(arguments, format);
  va_list measuring;
  va_copy(measuring, arguments);
  int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (length <= 0) {
    va_end(arguments);
    return std::string();
  }
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
  va_end(arguments);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

namespace {

// Below this magnitude a float times a million is an exact double (24 bits of mantissa times a
// number of 20 bits), and its rounded value fits 64 bits.
constexpr double kExactMillionthsBelow = 1e12;

// The value in millionths, rounded to the nearest and halfway cases to even as printf rounds
// them (the default rounding mode), written as digits, a point and six decimals.
char* FormatMillionths(char* out, double value) {
  const double millionths = std::nearbyint(std::fabs(value) * 1e6);
  const auto whole = static_cast<std::uint64_t>(millionths);
  if (std::signbit(value)) *out++ = '-';  // -0.0000001 is "-0.000000" as printf writes it
  out = std::to_chars(out, out + 20, whole / 1000000u).ptr;
  *out++ = '.';
  std::uint32_t decimals = static_cast<std::uint32_t>(whole % 1000000u);
  for (int digit = 5; digit >= 0; --digit) {
    out[digit] = static_cast<char>('0' + decimals % 10u);
    decimals /= 10u;
  }
  return out + 6;
}

}  // namespace

// Exact in both ways, as glibc's printf is: by millionths for the magnitudes an export holds,
// by std::to_chars (which never looks at the locale) beyond; only the names of the values
// that are not numbers differ between printf and to_chars.
char* FormatFixed(char* out, float value) {
  const double promoted = value;  // printf takes a float as a double
  if (std::fabs(promoted) < kExactMillionthsBelow) return FormatMillionths(out, promoted);
  if (std::isnan(promoted)) {
    const char* name = std::signbit(promoted) ? "-nan" : "nan";
    return std::copy(name, name + std::strlen(name), out);
  }
  return std::to_chars(out, out + kFixedTextMax, promoted, std::chars_format::fixed, 6).ptr;
}

char* FormatInteger(char* out, int value) {
  return std::to_chars(out, out + 11, value).ptr;
}
