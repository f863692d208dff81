#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/FatalError.h"
#include "core/TextTokenizer.h"

namespace {

struct Tokens {
  std::vector<std::string> found;
};

// Every token the file yields when each read may look past line ends.
std::vector<std::string> AllTokens(const std::string& text) {
  TextTokenizer tokenizer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  std::vector<std::string> tokens;
  std::string token;
  while (tokenizer.nextToken(token, true)) {
    tokens.push_back(token);
    if (tokens.size() > 100) {
      break;  // a scan that stops making progress
    }
  }
  return tokens;
}

struct TokenCase {
  const char* name;
  std::string text;
  std::vector<std::string> expected;
};

class TokenizerBytes : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerBytes, YieldsExpectedTokens) {
  EXPECT_EQ(AllTokens(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TokenizerBytes,
    ::testing::Values(
        TokenCase{"spaces_and_tabs", "a  b\t\tc", {"a", "b", "c"}},
        TokenCase{"line_feeds_and_carriage_returns", "a\r\nb\rc\n\nd", {"a", "b", "c", "d"}},
        TokenCase{"quoted_name_keeps_spaces", "Bone 1 \"Bip01 Spine\" x", {"Bone", "1", "Bip01 Spine", "x"}},
        TokenCase{"empty_quotes_are_a_token", "\"\" x", {"", "x"}},
        TokenCase{"line_comment", "a // b c\nd", {"a", "d"}},
        TokenCase{"line_comment_ends_token", "a//b\nc", {"a", "c"}},
        TokenCase{"block_comment_across_lines", "a /* b\nc */ d", {"a", "d"}},
        TokenCase{"block_comment_ends_token", "a/*b*/c", {"a", "c"}},
        TokenCase{"single_slash_is_text", "a/b /", {"a/b", "/"}},
        TokenCase{"slash_star_slash_closes", "/*/ a", {"a"}},
        TokenCase{"comment_marks_inside_quotes", "\"a//b\" c", {"a//b", "c"}},
        TokenCase{"xff_ends_all_reading", std::string("ab\xff" "cd e"), {"ab"}},
        TokenCase{"xff_inside_comment_is_skipped", std::string("a /*\xff*/ b"), {"a", "b"}},
        TokenCase{"only_whitespace", " \t\r\n", {}},
        TokenCase{"comment_at_end", "a //", {"a"}},
        TokenCase{"unterminated_block_comment", "a /* b", {"a"}},
        TokenCase{"nul_bytes_are_token_bytes", std::string("a\0b c", 5), {std::string("a\0b", 3), "c"}}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(TokenizerLines, ValueReadsStayOnTheirLine) {
  const std::string text = "Ver\n1 2\n";
  TextTokenizer tokenizer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  EXPECT_EQ(tokenizer.readString(true), "Ver");
  // Nothing more on the header line: reads as 0 and leaves the line end in place.
  EXPECT_EQ(tokenizer.readInt(false), 0);
  EXPECT_EQ(tokenizer.readString(false), "");
  EXPECT_EQ(tokenizer.readInt(true), 1);
  EXPECT_EQ(tokenizer.readInt(false), 2);
  EXPECT_EQ(tokenizer.readInt(false), 0);
  EXPECT_FALSE(tokenizer.exhausted());  // still on the final line feed
  EXPECT_EQ(tokenizer.readInt(true), 0);
  EXPECT_TRUE(tokenizer.exhausted());
}

TEST(TokenizerLines, NumbersConvertAndMissingValuesReadAsZero) {
  const std::string text = "K -3 0.5 abc\nK";
  TextTokenizer tokenizer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  EXPECT_TRUE(tokenizer.expectKeyword("K", true));
  EXPECT_EQ(tokenizer.readInt(false), -3);
  EXPECT_EQ(tokenizer.readFloat(false), 0.5f);
  EXPECT_EQ(tokenizer.readFloat(false), 0.0f);  // not a number
  const Vec3 missing = tokenizer.readVec3();
  EXPECT_EQ(missing.x, 0.0f);
  EXPECT_EQ(missing.z, 0.0f);
  EXPECT_FALSE(tokenizer.expectKeyword("k", true));  // case counts
}

// The quote state belongs to the tokenizer: a quoted token cut by a line end leaves it set.
TEST(TokenizerLines, QuoteStateCarriesToTheNextRead) {
  const std::string text = "\"ab\ncd\" e";
  TextTokenizer tokenizer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  EXPECT_EQ(tokenizer.readString(true), "ab");
  EXPECT_EQ(tokenizer.readString(true), "cd");
  EXPECT_EQ(tokenizer.readString(true), "e");
}

TEST(TokenizerLines, NoBufferFindsNothing) {
  TextTokenizer tokenizer(nullptr, 10);
  std::string token = "stale";
  EXPECT_FALSE(tokenizer.nextToken(token, true));
  EXPECT_EQ(token, "");
  EXPECT_TRUE(tokenizer.exhausted());
}

uint32_t BitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// An integer past the 32-bit range stops the run; here it throws instead, so that both
// tokenizers can be seen to stop at the same read.
struct StopsByThrowing {
  StopsByThrowing() {
    SetFatalErrorHandler([](const std::string& message) { throw std::runtime_error(message); });
  }
  ~StopsByThrowing() { SetFatalErrorHandler(nullptr); }
};

std::string IntOrStop(TextTokenizer& tokenizer, bool acrossLines) {
  try {
    return std::to_string(tokenizer.readInt(acrossLines));
  } catch (const std::runtime_error& stop) {
    return stop.what();
  }
}

// The short scans must leave every read as the general scan alone leaves it: same tokens and
// numbers, same found flags, same quote state and position (seen through the reads that
// follow). Random texts over the bytes the rules treat specially and those numbers are made
// of, read as words or as numbers with random line rules.
TEST(TokenizerPaths, FastPathsAgreeWithTheGeneralScan) {
  const char alphabet[] = {' ', '\t', '\n', '\r', '"', '/', '*', 'a', 'e',  '1',
                           '5', '0', '-', '.', '.',  '7', '3', ' ', '\xff', '\0'};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> letters(0, sizeof alphabet - 1);
  std::uniform_int_distribution<int> lengths(0, 40);
  std::bernoulli_distribution coin;
  std::uniform_int_distribution<int> reads(0, 2);  // a number, an integer, a word
  const StopsByThrowing stops;
  for (int i = 0; i < 30000; ++i) {
    std::string text(static_cast<std::size_t>(lengths(random)), ' ');
    for (char& c : text) {
      c = alphabet[letters(random)];
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    TextTokenizer fast(bytes, text.size());
    TextTokenizer general(bytes, text.size(), TextTokenizer::ScanPaths::kGeneralOnly);
    for (int read = 0; read < 60 && !(fast.exhausted() && general.exhausted()); ++read) {
      const bool across = coin(random);
      const int kind = reads(random);
      if (kind == 0) {
        ASSERT_EQ(BitsOf(fast.readFloat(across)), BitsOf(general.readFloat(across)))
            << "text #" << i << ", read " << read;
      } else if (kind == 1) {
        ASSERT_EQ(IntOrStop(fast, across), IntOrStop(general, across))
            << "text #" << i << ", read " << read;
      } else {
        std::string fastToken;
        std::string generalToken;
        const bool fastFound = fast.nextToken(fastToken, across);
        ASSERT_EQ(fastFound, general.nextToken(generalToken, across)) << "text #" << i;
        ASSERT_EQ(fastToken, generalToken) << "text #" << i << ", read " << read;
      }
      ASSERT_EQ(fast.exhausted(), general.exhausted()) << "text #" << i << ", read " << read;
    }
  }
}

}  // namespace
