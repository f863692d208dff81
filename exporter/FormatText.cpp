/*
 * Formats in two passes over the same arguments, one for the length and one for the text.
 */
#include "FormatText.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string FormatText(const char* format, ...) {
  // Measure first, then format into a buffer of exactly that size.
  va_list arguments;
  va_start(arguments, format);
  va_list measuring;
  // The first vsnprintf uses up the list it is given, so measuring works on a copy.
  va_copy(measuring, arguments);
  int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (length <= 0) {
    va_end(arguments);
    return std::string();
  }
  // One more than the length, for the terminator vsnprintf writes.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
  va_end(arguments);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}
