#include "FormatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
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

// std::to_chars gives the exactly rounded decimal of the double, as glibc's printf does, and
// never looks at the locale; only the names of the values that are not numbers differ.
char* FormatFixed(char* out, float value) {
  const double promoted = value;  // printf takes a float as a double
  if (std::isnan(promoted)) {
    const char* name = std::signbit(promoted) ? "-nan" : "nan";
    return std::copy(name, name + std::strlen(name), out);
  }
  return std::to_chars(out, out + kFixedTextMax, promoted, std::chars_format::fixed, 6).ptr;
}

char* FormatInteger(char* out, int value) {
  return std::to_chars(out, out + 11, value).ptr;
}
