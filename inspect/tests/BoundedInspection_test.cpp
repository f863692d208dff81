// The inspector on game files made to be costly (testsupport/HostileGameFiles.h): what it
// prints grows with the files, not with the square of them, findings past a thousand of a kind
// are counted and not kept, and the placement check past its budget takes an even sample of
// the frames and says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CharacterFiles.h"
#include "CharacterReader.h"
#include "CommandRun.h"
#include "ConvertedSample.h"
#include "HostileGameFiles.h"
#include "ScratchFolder.h"
#include "check/CharacterChecks.h"
#include "info/SummaryJson.h"
#include "info/SummaryText.h"

namespace inspect {
namespace {

using inspect_test::ConvertedFiles;

// The model converted by the quarnel program, once per model and size.
const ConvertedFiles& Converted(HostileShape shape, int count) {
  static std::map<std::pair<HostileShape, int>, std::unique_ptr<ScratchFolder>> folders;
  std::unique_ptr<ScratchFolder>& folder = folders[{shape, count}];
  if (folder == nullptr) {
    folder = std::make_unique<ScratchFolder>();
    const std::string text = HostileSkl(shape, count);
    WriteFileContents(folder->Path() + "/model.skl",
                      std::vector<unsigned char>(text.begin(), text.end()));
  }
  return inspect_test::ConvertedSkl(folder->Path() + "/model.skl");
}

// The files written as FOLDER/model.*.
std::string WriteModel(const ScratchFolder& folder, const ConvertedFiles& files,
                       const std::vector<unsigned char>& animation) {
  const std::string base = folder.Path() + "/model";
  WriteFileContents(base + ".mds", files.skeleton);
  WriteFileContents(base + ".mdm", files.mesh);
  WriteFileContents(base + ".mda", animation);
  return base;
}

CommandRun Info(std::vector<std::string> words, const CommandOptions& options = {}) {
  words.insert(words.begin(), QUARNEL_INFO_EXE);
  return RunCommand(words, options);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// In a chain bone b hangs at depth b. Each line is indented by its depth as far as a fixed
// depth and no further, so that the tree grows with the bone count alone.
TEST(BoundedInspection, TheBoneTreeOfALongChainIsIndentedAsFarAsAFixedDepth) {
  for (const int bones : {30, 400}) {
    const ConvertedFiles& chain = Converted(HostileShape::kLongBoneChain, bones);
    const CommandRun run = Info({chain.baseName});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    const auto first = std::find(lines.begin(), lines.end(), "Bones:");
    ASSERT_NE(first, lines.end());
    std::size_t widestIndent = 0;
    for (int bone = 0; bone < bones; ++bone) {
      const std::string& line = first[1 + bone];
      const std::string label = std::to_string(bone) + " b" + std::to_string(bone);
      ASSERT_GE(line.size(), label.size()) << line;
      EXPECT_EQ(line.substr(line.size() - label.size()), label);
      const std::size_t indent = line.find_first_not_of(' ');
      widestIndent = std::max(widestIndent, indent);
      const std::string depth = "(depth " + std::to_string(bone) + ") ";
      if (indent == 2 + 2 * static_cast<std::size_t>(bone)) {
        EXPECT_EQ(line.find("(depth"), std::string::npos) << line;
      } else {
        EXPECT_EQ(line.substr(indent, depth.size()), depth) << line;
      }
    }
    EXPECT_LE(widestIndent, 2u + 2u * 16u) << bones << " bones";
  }
}

// Every float of a 60-frame animation is NaN: 1440 faults of one kind, of which the first
// thousand are kept, and all are counted, in the text, the JSON and the exit status.
TEST(BoundedInspection, FindingsPastAThousandOfAKindAreCountedNotKept) {
  const ConvertedFiles& model = Converted(HostileShape::kManyFrames, 60);
  std::vector<unsigned char> animation = model.animation;
  FillAnimationWithNaN(animation);
  const uint64_t floats = (animation.size() - 28) / 4;
  ASSERT_GT(floats, kKeptFindingsPerKind);
  ScratchFolder folder;
  const std::string base = WriteModel(folder, model, animation);

  const LoadedGameModel loaded = ReadGameFiles(base);
  uint64_t keptNonFinite = 0;
  for (const Finding& finding : loaded.findings) {
    keptNonFinite += finding.kind == FindingKind::kNonFinite ? 1 : 0;
  }
  EXPECT_EQ(keptNonFinite, kKeptFindingsPerKind);
  EXPECT_EQ(loaded.findings.notKept().at("non-finite"), floats - kKeptFindingsPerKind);

  const CommandRun json = Info({"--check", "--json", base});
  EXPECT_EQ(json.status, 1);
  const nlohmann::json document = nlohmann::json::parse(json.out);
  std::map<std::string, uint64_t> listed;
  for (const auto& finding : document["findings"]) {
    ++listed[finding["kind"].get<std::string>()];
  }
  EXPECT_EQ(listed["non-finite"], kKeptFindingsPerKind);
  EXPECT_EQ(document["findingsNotListed"]["non-finite"].get<uint64_t>(),
            floats - kKeptFindingsPerKind);
  uint64_t total = 0;
  for (const auto& [kind, count] : listed) {
    total += count + document["findingsNotListed"].value(kind, uint64_t{0});
  }
  EXPECT_EQ(document["faults"].get<uint64_t>() + document["warnings"].get<uint64_t>(), total);

  const CommandRun text = Info({"--check", base});
  const std::vector<std::string> lines = Lines(text.out);
  const auto shown = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find(": not a finite number") != std::string::npos;
  });
  EXPECT_EQ(static_cast<uint64_t>(shown), kMaxFindingsPerKind);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "... and " + std::to_string(floats - kMaxFindingsPerKind) +
                          " more of kind non-finite"),
            lines.end())
      << text.out;
}

// Every frame's stored box shrunk to the origin, so that every frame checked has a bounds
// warning, and frame 5's first rotation doubled in length, a warning outside the placement.
std::vector<unsigned char> ShrunkBoxes(const Animation& animation,
                                       std::vector<unsigned char> bytes) {
  const uint64_t frames = animation.frames.size();
  const uint64_t bones = static_cast<uint64_t>(animation.numBones);
  const uint64_t boundsBlock = 28 + 28 * bones * frames + 12 * frames;
  for (uint64_t at = boundsBlock; at < bytes.size(); ++at) {
    bytes[at] = 0;
  }
  const float doubled = 2.0f;
  std::memcpy(&bytes[28 + 28 * bones * 5 + 12], &doubled, sizeof doubled);
  return bytes;
}

// A character of two clips of 40 frames each. Past its budget the placement check takes frames
// spread evenly over both clips taken one after the other, warns about those only and says
// which share of each clip it checked; the checks that are not placement run in full.
TEST(BoundedInspection, PlacementPastItsBudgetChecksAnEvenSampleAndSaysSo) {
  const ConvertedFiles& converted = Converted(HostileShape::kManyFrames, 40);
  ScratchFolder folder;
  const std::string base = WriteModel(folder, converted, converted.animation);
  const std::vector<unsigned char> shrunk =
      ShrunkBoxes(ReadGameFiles(base).model.animation, converted.animation);
  WriteFileContents(base + ".mda", shrunk);
  WriteFileContents(base + "_run.mda", shrunk);
  CharacterFiles files;
  std::string error;
  ASSERT_TRUE(FindCharacterFiles(base, {}, files, error)) << error;

  LoadedCharacter character = ReadCharacter(files);
  ASSERT_EQ(character.clips.size(), 2u);
  const uint64_t frames = character.clips[0].animation.frames.size();
  for (const LoadedClip& clip : character.clips) {
    EXPECT_EQ(clip.placement.framesChecked, frames)
        << "within the commands' budget every frame is checked";
  }
  const uint64_t perFrame = PlacementStepsPerFrame(character.skeleton, character.mesh);
  for (const uint64_t budget : {perFrame * 7, perFrame * 7 + perFrame / 2, perFrame / 2}) {
    character.findings = Findings();
    CheckCharacter(character, budget);
    const uint64_t checked = std::max<uint64_t>(budget / perFrame, 1);
    EXPECT_EQ(
        character.clips[0].placement.framesChecked + character.clips[1].placement.framesChecked,
        checked);

    // The frames warned about, counted over both clips one after the other: the ones checked,
    // from 0, their gaps differing by one at most.
    std::vector<uint64_t> warned;
    int rotationsFound = 0;
    for (const Finding& finding : character.findings) {
      const uint64_t clipStart = finding.file == character.clips[1].file.path ? frames : 0;
      if (finding.kind == FindingKind::kBounds) {
        warned.push_back(clipStart + std::stoull(finding.field.substr(6)));
      }
      rotationsFound += finding.field == "frame 5 bone 0 rotation length" ? 1 : 0;
    }
    EXPECT_EQ(rotationsFound, 2);
    std::sort(warned.begin(), warned.end());
    ASSERT_EQ(warned.size(), checked);
    EXPECT_EQ(warned.front(), 0u);
    for (std::size_t i = 1; i < warned.size(); ++i) {
      const uint64_t gap = warned[i] - warned[i - 1];
      EXPECT_TRUE(gap == 2 * frames / checked || gap == 2 * frames / checked + 1) << "gap " << gap;
    }

    std::FILE* text = std::tmpfile();
    PrintCheckResult(character, text);
    std::rewind(text);
    const nlohmann::ordered_json json = SummaryJson(character, GatherFacts(character), false);
    for (std::size_t c = 0; c < 2; ++c) {
      const LoadedClip& clip = character.clips[c];
      char line[512] = {};
      ASSERT_NE(std::fgets(line, sizeof line, text), nullptr);
      EXPECT_EQ(std::string(line).rfind(clip.file.path + ": placement checked in " +
                                            std::to_string(clip.placement.framesChecked) + " of " +
                                            std::to_string(frames) + " frames",
                                        0),
                0u)
          << line;
      EXPECT_EQ(json["clips"][c]["placementCheck"]["framesChecked"].get<uint64_t>(),
                clip.placement.framesChecked);
      EXPECT_EQ(json["clips"][c]["placementCheck"]["frames"].get<uint64_t>(), frames);
    }
    std::fclose(text);
  }
}

// A real 2 GB mesh file (sparse: its bytes are all zero) cannot be read into a 400 MB address
// space; the command says so instead of aborting.
TEST(BoundedInspection, RunningOutOfMemoryIsAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit a small address space";
#endif
  const ConvertedFiles& small = inspect_test::SmallFiles();
  ScratchFolder folder;
  const std::string base = WriteModel(folder, small, small.animation);
  std::filesystem::resize_file(base + ".mdm", uint64_t{2} << 30);
  CommandOptions in400Megabytes;
  in400Megabytes.addressSpaceLimit = uint64_t{400000} << 10;
  const CommandRun run = Info({base}, in400Megabytes);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "quarnel-info: Out of memory\n");
  EXPECT_EQ(run.out, "");
}

// A skeleton of count bones in a chain, named b0000000, b0000001, ...: 17 bytes a bone.
std::vector<unsigned char> ChainSkeletonFile(uint32_t count) {
  std::vector<unsigned char> bytes;
  const auto put = [&bytes](uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<unsigned char>(value >> shift));
  };
  put(0x12121212u);
  put(1);
  put(count);
  uint32_t name = 12 + 8 * count;
  for (uint32_t bone = 0; bone < count; ++bone, name += 9) {
    put(bone == 0 ? 0xFFFFFFFFu : bone - 1);
    put(name);
  }
  char text[16];
  for (uint32_t bone = 0; bone < count; ++bone) {
    std::snprintf(text, sizeof text, "b%07u", bone);
    bytes.insert(bytes.end(), text, text + 9);  // with its zero byte
  }
  return bytes;
}

// --json on a skeleton of half a million bones (8.5 MB) is written as it is made: it fits an
// address space of the program's own 16 MB and two and a half times the file (whole, the
// document took some 28 times the file).
TEST(BoundedInspection, JsonOfALargeSkeletonStaysWithinTwiceItsFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit a small address space";
#endif
  constexpr uint32_t kBones = 500000;
  ScratchFolder folder;
  const std::vector<unsigned char> skeleton = ChainSkeletonFile(kBones);
  WriteFileContents(folder.Path("chain.mds"), skeleton);
  CommandOptions bounded;
  bounded.addressSpaceLimit = (uint64_t{16} << 20) + skeleton.size() * 5 / 2;
  const CommandRun run = Info({"--json", "--alone", folder.Path("chain.mds")}, bounded);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::size_t bones = 0;
  for (std::size_t at = run.out.find("\"parent\": "); at != std::string::npos;
       at = run.out.find("\"parent\": ", at + 1)) {
    ++bones;
  }
  EXPECT_EQ(bones, kBones);
  EXPECT_NE(run.out.find("\"name\": \"b0499999\",\n        \"parent\": 499998\n"),
            std::string::npos);
}

}  // namespace
}  // namespace inspect
