#include "core/NumberParsing.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

// The short-decimal path below relies on each double operation rounding once, to double.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must not carry excess precision");

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Nine digits always fit in an int32, so the value needs no range check.
constexpr std::ptrdiff_t kMostShortIntegerDigits = 9;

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

// A decimal of at most this many digits has a mantissa below 10^15 < 2^53: exact as a double.
constexpr std::size_t kMostExactDigits = 15;

constexpr double kPowersOfTen[kMostExactDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Adds the run of digits at text to mantissa; the end of the run.
const char* AccumulateDigits(const char* text, const char* end, uint64_t& mantissa) {
  for (; text < end && IsDigit(*text); ++text) {
    mantissa = mantissa * 10 + static_cast<uint64_t>(*text - '0');  // wraps only past 19 digits
  }
  return text;
}

// Where the run of digits at text ends.
const char* SkipDigits(const char* text, const char* end) {
  while (text < end && IsDigit(*text)) {
    ++text;
  }
  return text;
}

const char* SkipSign(const char* text, const char* end) {
  return text < end && (*text == '+' || *text == '-') ? text + 1 : text;
}

// [+-]? (digits ("." digits?)? | "." digits) ([eE] [+-]? digits)? as the whole text.
bool IsWholeDecimal(const char* text, const char* end) {
  const char* at = SkipSign(text, end);
  const char* const integerEnd = SkipDigits(at, end);
  bool digits = integerEnd != at;
  at = integerEnd;
  if (at < end && *at == '.') {
    const char* const fractionEnd = SkipDigits(at + 1, end);
    digits = digits || fractionEnd != at + 1;
    at = fractionEnd;
  }
  if (!digits) {
    return false;
  }
  if (at < end && (*at == 'e' || *at == 'E')) {
    const char* const exponent = SkipSign(at + 1, end);
    at = SkipDigits(exponent, end);
    if (at == exponent) {
      return false;
    }
  }
  return at == end;
}

}  // namespace

// The digits as an integer m and the count k after the point make the value m / 10^k; with at
// most 15 digits both are exact doubles, so the one division rounds the exact decimal value to
// the nearest double, which is what strtod returns.
const char* ScanShortDecimal(const char* text, const char* end, double& value) {
  const bool negative = text < end && *text == '-';
  const char* at = negative ? text + 1 : text;
  uint64_t mantissa = 0;
  const char* const integerBegin = at;
  at = AccumulateDigits(at, end, mantissa);
  auto digits = static_cast<std::size_t>(at - integerBegin);
  std::size_t fractionDigits = 0;
  if (at < end && *at == '.') {
    const char* const fractionBegin = ++at;
    at = AccumulateDigits(at, end, mantissa);
    fractionDigits = static_cast<std::size_t>(at - fractionBegin);
    digits += fractionDigits;
  }
  if (digits == 0 || digits > kMostExactDigits) {
    return nullptr;
  }
  const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
  value = negative ? -magnitude : magnitude;
  return at;
}

bool ParseShortDecimal(const char* text, std::size_t length, double& value) {
  double parsed = 0.0;
  if (ScanShortDecimal(text, text + length, parsed) != text + length) {
    return false;
  }
  value = parsed;
  return true;
}

const char* ScanShortInteger(const char* text, const char* end, int32_t& value) {
  const bool negative = text < end && *text == '-';
  const char* const digitsBegin = negative ? text + 1 : text;
  const char* at = digitsBegin;
  int32_t magnitude = 0;
  for (; at < end && IsDigit(*at); ++at) {
    if (at - digitsBegin == kMostShortIntegerDigits) {
      return nullptr;
    }
    magnitude = magnitude * 10 + (*at - '0');
  }
  if (at == digitsBegin) {
    return nullptr;
  }
  value = negative ? -magnitude : magnitude;
  return at;
}

IntReading ReadIntLikeAtoi(const char* text, std::size_t length) {
  int32_t shortValue = 0;
  if (ScanShortInteger(text, text + length, shortValue) == text + length) {
    return IntReading{shortValue, true};
  }
  const std::string terminated(text, length);
  errno = 0;
  const long value = std::strtol(terminated.c_str(), nullptr, 10);
  const bool inRange = errno != ERANGE && value >= std::numeric_limits<int32_t>::min() &&
                       value <= std::numeric_limits<int32_t>::max();
  return IntReading{static_cast<int32_t>(value), inRange};
}

float ParseFloatLikeAtof(const char* text, std::size_t length) {
  double value = 0.0;
  if (ParseShortDecimal(text, length, value)) {
    return static_cast<float>(value);
  }
  if (MayTakeFastPath(text, length)) {
    const char* end = text + length;
    const auto result = std::from_chars(text, end, value);
    if (result.ec == std::errc() && result.ptr == end) {
      return static_cast<float>(value);
    }
  }
  const std::string terminated(text, length);
  return static_cast<float>(std::strtod(terminated.c_str(), nullptr));
}

NumberReading ReadWholeInteger(const char* text, std::size_t length, int32_t& value) {
  const char* const end = text + length;
  const char* const digits = SkipSign(text, end);
  if (digits == end || SkipDigits(digits, end) != end) {
    return NumberReading::kNotANumber;
  }
  const IntReading reading = ReadIntLikeAtoi(text, length);
  if (!reading.inRange) {
    return NumberReading::kOutOfRange;
  }
  value = reading.value;
  return NumberReading::kNumber;
}

NumberReading ReadWholeDecimal(const char* text, std::size_t length, float& value) {
  if (!IsWholeDecimal(text, text + length)) {
    return NumberReading::kNotANumber;
  }
  const float read = ParseFloatLikeAtof(text, length);
  if (!std::isfinite(read)) {
    return NumberReading::kOutOfRange;
  }
  value = read;
  return NumberReading::kNumber;
}
