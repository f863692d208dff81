#include "core/NumberParsing.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "-"? digits, nothing else: at most nine digits, so the value always fits in an int32.
bool IsPlainShortInteger(const char* text, std::size_t length) {
  std::size_t i = (length > 0 && text[0] == '-') ? 1 : 0;
  const std::size_t digits = length - i;
  if (digits == 0 || digits > 9) {
    return false;
  }
  for (; i < length; ++i) {
    if (!IsDigit(text[i])) {
      return false;
    }
  }
  return true;
}

// Texts that begin with a digit, or a minus and a digit or point, and end in a digit: no sign
// from_chars refuses, no "inf" or "nan", no hexadecimal (from_chars stops at its "x"). Where
// from_chars takes such a text whole, it is a decimal number that both it and strtod round
// correctly to the nearest double, so the results agree.
bool MayTakeFastPath(const char* text, std::size_t length) {
  if (length == 0 || !IsDigit(text[length - 1])) {
    return false;
  }
  return IsDigit(text[0]) || (text[0] == '-' && length > 1 && (IsDigit(text[1]) || text[1] == '.'));
}

}  // namespace

IntReading ReadIntLikeAtoi(const char* text, std::size_t length) {
  if (IsPlainShortInteger(text, length)) {
    const bool negative = text[0] == '-';
    int32_t value = 0;
    for (std::size_t i = negative ? 1 : 0; i < length; ++i) {
      value = value * 10 + (text[i] - '0');
    }
    return IntReading{negative ? -value : value, true};
  }
  const std::string terminated(text, length);
  errno = 0;
  const long value = std::strtol(terminated.c_str(), nullptr, 10);
  const bool inRange = errno != ERANGE && value >= std::numeric_limits<int32_t>::min() &&
                       value <= std::numeric_limits<int32_t>::max();
  return IntReading{static_cast<int32_t>(value), inRange};
}

int32_t ParseIntLikeAtoi(const char* text, std::size_t length) {
  return ReadIntLikeAtoi(text, length).value;
}

float ParseFloatLikeAtof(const char* text, std::size_t length) {
  if (MayTakeFastPath(text, length)) {
    double value = 0.0;
    const char* end = text + length;
    const auto result = std::from_chars(text, end, value);
    if (result.ec == std::errc() && result.ptr == end) {
      return static_cast<float>(value);
    }
  }
  const std::string terminated(text, length);
  return static_cast<float>(std::strtod(terminated.c_str(), nullptr));
}
