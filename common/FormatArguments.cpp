#include "FormatArguments.h"

#include <cstdio>
#include <vector>

std::string FormatArguments(const char* format, va_list arguments) {
  // Most texts are short: try a fixed working buffer first, and format again into a buffer
  // of the exact size when the result does not fit.
  char buffer[1024];
  va_list retry;
  va_copy(retry, arguments);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  std::string result;
  if (length < 0) {
    va_end(retry);
    return result;
  }
  if (static_cast<std::size_t>(length) < sizeof buffer) {
    result.assign(buffer, static_cast<std::size_t>(length));
  } else {
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, retry);
    result.assign(large.data(), static_cast<std::size_t>(length));
  }
  va_end(retry);
  return result;
}
