#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CommandLine.h"

namespace {

struct Options {
  bool parsed = false;
  Converter converter;
};

std::unique_ptr<Options> Parse(std::vector<const char*> words) {
  words.insert(words.begin(), "quarnel");
  auto options = std::make_unique<Options>();
  options->parsed = ParseCommandLine(options->converter, static_cast<int>(words.size()), words.data());
  return options;
}

TEST(CommandLine, NoUsableBaseName) {
  EXPECT_FALSE(Parse({})->parsed);
  EXPECT_FALSE(Parse({""})->parsed);
  EXPECT_FALSE(Parse({"", "scale", "2"})->parsed);
}

TEST(CommandLine, BaseNameIsUsedAsItStands) {
  const auto walk = Parse({"walk"});
  ASSERT_TRUE(walk->parsed);
  EXPECT_EQ(walk->converter.baseName, "walk");
  EXPECT_EQ(walk->converter.inputFileName, "walk.skl");
  EXPECT_EQ(Parse({"dir/walk.skl"})->converter.inputFileName, "dir/walk.skl.skl");
  // An option word in the first place is the base name.
  const auto scale = Parse({"scale", "2"});
  EXPECT_EQ(scale->converter.baseName, "scale");
  EXPECT_EQ(scale->converter.scale, 1.0f);
}

struct OptionCase {
  const char* name;
  std::vector<const char*> words;  // after the base name
  bool writeMds, writeMdm, writeMda, keepMovement, removeMovement;
  float scale;
  bool offsetGiven;
  Vec3 offset;
};

class CommandLineOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLineOptions, SetTheirFields) {
  const OptionCase& expected = GetParam();
  std::vector<const char*> words = {"walk"};
  words.insert(words.end(), expected.words.begin(), expected.words.end());
  const auto options = Parse(words);
  ASSERT_TRUE(options->parsed);
  const Converter& c = options->converter;
  EXPECT_EQ(c.writeMds, expected.writeMds);
  EXPECT_EQ(c.writeMdm, expected.writeMdm);
  EXPECT_EQ(c.writeMda, expected.writeMda);
  EXPECT_EQ(c.keepMovement, expected.keepMovement);
  EXPECT_EQ(c.removeMovement, expected.removeMovement);
  EXPECT_EQ(c.scale, expected.scale);
  EXPECT_EQ(c.offsetGiven, expected.offsetGiven);
  EXPECT_EQ(c.offset.x, expected.offset.x);
  EXPECT_EQ(c.offset.y, expected.offset.y);
  EXPECT_EQ(c.offset.z, expected.offset.z);
  EXPECT_EQ(c.movementThreshold, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineOptions,
    ::testing::Values(
        OptionCase{"none", {}, true, true, true, false, false, 1.0f, false, {}},
        OptionCase{"anim_only", {"animOnly"}, false, false, true, false, false, 1.0f, false, {}},
        OptionCase{"base_only", {"baseOnly"}, true, true, false, false, false, 1.0f, false, {}},
        OptionCase{"both_only_words", {"baseOnly", "ANIMONLY"}, false, false, false, false, false, 1.0f, false, {}},
        OptionCase{"movement_words_any_case", {"KEEPMOVEMENT", "removemovement"}, true, true, true, true, true, 1.0f,
                   false, {}},
        OptionCase{"scale_last_wins", {"scale", "2.5", "Scale", "3"}, true, true, true, false, false, 3.0f, false, {}},
        OptionCase{"scale_without_value", {"scale"}, true, true, true, false, false, 1.0f, false, {}},
        OptionCase{"scale_not_a_number", {"scale", "abc"}, true, true, true, false, false, 0.0f, false, {}},
        OptionCase{"scale_consumes_an_option_word", {"scale", "keepMovement"}, true, true, true, false, false, 0.0f,
                   false, {}},
        OptionCase{"scale_leading_number", {"scale", "1.5x"}, true, true, true, false, false, 1.5f, false, {}},
        OptionCase{"offset_then_option", {"offset", "1", "2", "3", "keepMovement"}, true, true, true, true, false,
                   1.0f, true, {1, 2, 3}},
        OptionCase{"offset_short", {"offset", "1", "2"}, true, true, true, false, false, 1.0f, false, {}},
        // Too few values: the words after "offset" are options in their own right.
        OptionCase{"offset_short_then_option", {"offset", "1", "animOnly"}, false, false, true, false, false, 1.0f,
                   false, {}},
        OptionCase{"unknown_words_ignored", {"fast", "-v", "1.5"}, true, true, true, false, false, 1.0f, false, {}}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

}  // namespace
