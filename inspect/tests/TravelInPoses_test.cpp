// quarnel-info's travel-in-poses warning on walks quarnel converted: a rig whose travelling bone
// quarnel does not take for the root keeps the travel in its poses and stores no root movement, and
// only the warning says so. A rig with "Bip01", the name given with root, or a walk too short for
// quarnel to take out, has nothing to warn about.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "ScratchFolder.h"

namespace {

// data/small.skl with its top bone named topName, the whole model carried `travel` along x in
// its second frame (the first frame stands at x = 0); with topStands, all but the top bone, as a
// scene's armature stands still above the bone that walks.
std::string WalkSkl(const std::string& topName, const std::string& travel, bool topStands) {
  std::string skl = ReadFileContents(INSPECT_TEST_DATA "/small.skl");
  const std::string top = "Bone 0 -1 root";
  skl.replace(skl.find(top), top.size(), "Bone 0 -1 " + topName);
  const std::string stepped = "Offset 0.500000";
  for (std::size_t at = skl.find("Frame 1"); (at = skl.find(stepped, at)) != std::string::npos;) {
    skl.replace(at, stepped.size(), "Offset " + travel);
  }
  if (topStands) {
    const std::string top1 = "Offset " + travel + " 0.000000 0.000000";
    skl.replace(skl.find(top1, skl.find("Frame 1")), top1.size(),
                "Offset 0.000000 0.000000 0.000000");
  }
  return skl;
}

struct Walk {
  const char* what;
  const char* topName;
  const char* travel;
  bool topStands;
  std::vector<std::string> words;  // quarnel's, after the base name
  const char* warned;              // the bone warned of, "" for none
  const char* moved = "6";         // how far it moves, as the warning writes it
};

const Walk kWalks[] = {
    {"a top bone quarnel does not take for the root",
     "Hips",
     "6.000000",
     false,
     {},
     "bone 0 \"Hips\""},
    {"the same with the root named", "Hips", "6.000000", false, {"root", "hips"}, ""},
    {"a root named Bip01", "Bip01", "6.000000", false, {}, ""},
    {"a walk shorter than quarnel takes out", "Hips", "3.900000", false, {}, ""},
    {"a top bone that stands above the bone that walks",
     "Armature",
     "6.000000",
     true,
     {},
     "bone 1 \"upper arm\"",
     "5.99999952"},  // composed through its parent's pose
};

// The root movements stand after 2 frames of 3 bones' poses: 28 + 28 * 3 * 2.
std::string Warning(const std::string& bone, const std::string& moved) {
  const std::string name = bone.substr(bone.find('"'));
  return "warning: walk.mda: byte 196: root movement = 0 0 0: in every frame, while " + bone +
         ", the topmost bone that travels, moves " + moved +
         " from the first frame to the last in the poses: the travel "
         "stayed in the poses, where the game does not move the character with it (quarnel takes "
         "it out when "
         "given root " +
         name + ")\n";
}

// A program run in the folder, as a user in it types the words.
CommandRun RunIn(const ScratchFolder& folder, const std::vector<std::string>& command) {
  CommandOptions inFolder;
  inFolder.workingFolder = folder.Path();
  return RunCommand(command, inFolder);
}

TEST(TravelInPoses, OnlyAWalkLeftInItsPosesIsWarnedOf) {
  for (const Walk& walk : kWalks) {
    SCOPED_TRACE(walk.what);
    ScratchFolder folder;
    folder.Write("walk.skl", WalkSkl(walk.topName, walk.travel, walk.topStands));
    std::vector<std::string> conversion = {QUARNEL_EXE, "walk"};
    conversion.insert(conversion.end(), walk.words.begin(), walk.words.end());
    const CommandRun converted = RunIn(folder, conversion);
    ASSERT_EQ(converted.status, 0) << converted.out << converted.err;

    const CommandRun check = RunIn(folder, {QUARNEL_INFO_EXE, "--check", "walk"});
    EXPECT_EQ(check.status, 0) << check.err;  // a warning: the files are sound
    const bool warned = *walk.warned != '\0';
    EXPECT_EQ(check.out, warned ? Warning(walk.warned, walk.moved) : "");

    const CommandRun json = RunIn(folder, {QUARNEL_INFO_EXE, "--check", "--json", "walk"});
    EXPECT_EQ(json.status, 0) << json.err;
    const nlohmann::json document = nlohmann::json::parse(json.out);
    EXPECT_EQ(document["warnings"], warned ? 1 : 0);
    EXPECT_EQ(document["faults"], 0);
    if (warned) {
      ASSERT_EQ(document["findings"].size(), 1u);
      EXPECT_EQ(document["findings"][0]["kind"], "travel-in-poses");
      EXPECT_EQ(document["findings"][0]["severity"], "warning");
      EXPECT_EQ(document["findings"][0]["offset"], 196);
    }
  }
}

}  // namespace
