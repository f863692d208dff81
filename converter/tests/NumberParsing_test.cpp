#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include "core/NumberParsing.h"

namespace {

uint32_t BitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

int32_t AtoiOf(const std::string& text) { return ReadIntLikeAtoi(text.data(), text.size()).value; }
float AtofOf(const std::string& text) { return ParseFloatLikeAtof(text.data(), text.size()); }

// The C library defines the results; every form it treats specially is in the table.
const char* const kTexts[] = {
    "0",          "12",          "-7",           "+1",        "-0",         "007",
    "1e",         "1e5",         "1.5e-3",       "0x1p3",     "0x10",       "inf",
    "-INF",       "infinity",    "nan",          "NaN(1)",    "abc",        "12abc",
    "-",          ".",           ".5",           "-.5",       "5.",         "1.000000",
    "-0.000000",  "0.1",         "3.4028236e38", "1e400",     "-1e-50",     "2147483647",
    "2147483648", "-2147483649", "99999999999",  "123456789", "1234567890", "  4",
    "\v7",        "1,5",         "1..2",
};

TEST(NumberParsing, MatchesTheCLibraryOnEveryForm) {
  for (const char* text : kTexts) {
    EXPECT_EQ(AtoiOf(text), std::atoi(text)) << text;
    const float expected = static_cast<float>(std::atof(text));
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(AtofOf(text))) << text;
    } else {
      EXPECT_EQ(BitsOf(AtofOf(text)), BitsOf(expected)) << text;
    }
  }
}

TEST(NumberParsing, KnownValues) {
  EXPECT_EQ(AtoiOf("+1"), 1);
  EXPECT_EQ(AtoiOf("1e"), 1);
  EXPECT_EQ(AtoiOf("abc"), 0);
  EXPECT_EQ(AtofOf("0x1p3"), 8.0f);
  EXPECT_EQ(AtofOf("1e"), 1.0f);
  EXPECT_TRUE(std::isinf(AtofOf("inf")));
  EXPECT_TRUE(std::signbit(AtofOf("-0.000000")));
  // Parsed as a double, then narrowed: not the float nearest to the text in one step.
  EXPECT_EQ(AtofOf("0.1"), static_cast<float>(0.1));
}

// Whether the leading integer fits is judged on the number the text holds, not on what atoi
// makes of it: 4294967295 wraps to -1 and must not pass.
TEST(NumberParsing, TellsWhetherTheIntegerFitsIn32Bits) {
  const std::pair<const char*, bool> cases[] = {
      {"2147483647", true},   {"-2147483648", true},
      {"2147483648", false},  {"-2147483649", false},
      {"4294967295", false},  {"+4294967296", false},
      {" 4294967296", false}, {"99999999999999999999999", false},
      {"12abc", true},        {"4294967296abc", false},
      {"abc", true},          {"1e20", true},
  };
  for (const auto& [text, fits] : cases) {
    const IntReading reading = ReadIntLikeAtoi(text, std::strlen(text));
    EXPECT_EQ(reading.inRange, fits) << text;
    EXPECT_EQ(reading.value, std::atoi(text)) << text;
  }
}

// The exporter writes "%f" of float values: the fast path must agree with atof on all of them.
TEST(NumberParsing, FixedPointTextsRoundLikeAtof) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> magnitudes(-1e6f, 1e6f);
  std::uniform_int_distribution<int> digits(0, 9);
  char text[64];
  for (int i = 0; i < 20000; ++i) {
    const float value = magnitudes(random) / static_cast<float>(1 << digits(random));
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    ASSERT_EQ(BitsOf(AtofOf(text)), BitsOf(static_cast<float>(std::atof(text)))) << text;
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value) * (1 << digits(random)));
    ASSERT_EQ(AtoiOf(text), std::atoi(text)) << text;
  }
}

// The exact-division path must give strtod's double itself, not only the same float: random
// decimals of 1 to 17 digits with the point anywhere, on both sides of the 15-digit limit.
TEST(NumberParsing, ShortDecimalsAreStrtodsDouble) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> lengths(1, 17);
  std::uniform_int_distribution<int> digits(0, 9);
  std::bernoulli_distribution coin;
  int taken = 0;
  for (int i = 0; i < 200000; ++i) {
    std::string text = coin(random) ? "-" : "";
    const int length = lengths(random);
    const int point = std::uniform_int_distribution<int>(0, length)(random);
    for (int d = 0; d < length; ++d) {
      if (d == point && coin(random)) {
        text += '.';
      }
      text += static_cast<char>('0' + digits(random));
    }
    double value = -1.0;
    if (ParseShortDecimal(text.data(), text.size(), value)) {
      ++taken;
      const double expected = std::strtod(text.c_str(), nullptr);
      ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
    }
    EXPECT_EQ(BitsOf(AtofOf(text)), BitsOf(static_cast<float>(std::atof(text.c_str())))) << text;
  }
  EXPECT_GT(taken, 100000);
}

TEST(NumberParsing, ShortDecimalTakesOnlyWholePlainDecimals) {
  const std::pair<const char*, bool> cases[] = {
      {"5.", true},
      {".5", true},
      {"-.5", true},
      {"-0.000000", true},
      {"123456789012345", true},
      {"1234567890123456", false},
      {"0.0000000000000001", false},
      {"", false},
      {"-", false},
      {".", false},
      {"-.", false},
      {"1.2.3", false},
      {"+1", false},
      {"1e5", false},
      {"12abc", false},
      {" 1", false},
      {"1 ", false},
      {"--1", false},
  };
  for (const auto& [text, taken] : cases) {
    double value = 0.0;
    EXPECT_EQ(ParseShortDecimal(text, std::strlen(text), value), taken) << text;
    if (taken) {
      EXPECT_EQ(value, std::strtod(text, nullptr)) << text;
    }
  }
  double negativeZero = 0.0;
  ASSERT_TRUE(ParseShortDecimal("-0.0", 4, negativeZero));
  EXPECT_TRUE(std::signbit(negativeZero));
}

}  // namespace
