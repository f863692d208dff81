#include "core/NumberParsing.h"

#include <charconv>
#include <cstdlib>

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "-"? digits, nothing else: at most nine digits, so the value always fits in an int32.
bool IsPlainShortInteger(const std::string& text) {
  std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  const std::size_t digits = text.size() - i;
  if (digits == 0 || digits > 9) {
    return false;
  }
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) {
      return false;
    }
  }
  return true;
}

// "-"? digits ("." digits)?, nothing else. For these, from_chars and strtod agree exactly:
// both round the decimal value correctly to the nearest double.
bool IsPlainDecimal(const std::string& text) {
  std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  const std::size_t firstDigit = i;
  while (i < text.size() && IsDigit(text[i])) {
    ++i;
  }
  if (i == firstDigit) {
    return false;
  }
  if (i == text.size()) {
    return true;
  }
  if (text[i] != '.') {
    return false;
  }
  const std::size_t firstFractionDigit = ++i;
  while (i < text.size() && IsDigit(text[i])) {
    ++i;
  }
  return i == text.size() && i > firstFractionDigit;
}

}  // namespace

int32_t ParseIntLikeAtoi(const std::string& text) {
  if (IsPlainShortInteger(text)) {
    const bool negative = text[0] == '-';
    int32_t value = 0;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
      value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
  }
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

float ParseFloatLikeAtof(const std::string& text) {
  if (IsPlainDecimal(text)) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec == std::errc() && result.ptr == end) {
      return static_cast<float>(value);
    }
  }
  return static_cast<float>(std::strtod(text.c_str(), nullptr));
}
