// Limits are written into messages from the constants the checks use, so the text must read as
// the source writes the limit: the fewest digits that give the same float back, and whole
// numbers in plain digits.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Finding.h"

namespace inspect {
namespace {

TEST(FindingText, ALimitReadsAsTheSourceWritesIt) {
  const struct {
    float limit;
    const char* text;
  } cases[] = {
      {0.02f, "0.02"}, {0.001f, "0.001"}, {1e-5f, "1e-05"},  {0.5f, "0.5"},
      {4.0f, "4"},     {64.0f, "64"},     {1000.0f, "1000"}, {0.0f, "0"},
  };
  for (const auto& c : cases) {
    const std::string text = LimitText(c.limit);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), c.limit) << text;
  }
}

TEST(FindingText, AValueShowsEveryDigitThatMatters) {
  EXPECT_EQ(FloatText(0.02f), "0.0199999996");
  EXPECT_EQ(FloatText(1000.0f), "1000");
}

}  // namespace
}  // namespace inspect
