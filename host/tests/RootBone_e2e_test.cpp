// A motion-capture walk whose root bone is named neither "origin" nor "Bip01" ("Hips"): its
// travel is taken out of the poses and stored as root movement only when quarnel is given the
// root's name. The movements are held against the hips' own positions in the file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CharacterReader.h"
#include "CommandRun.h"
#include "ScratchFolder.h"

namespace {

const std::string kWalk = std::string(ASSIMP_TEST_MODELS) + "/BVH/01_01.bvh";
// The export's frames 1 to 601: five seconds of the 120 a second file, sampled 20 a second,
// so that sample k shows the file's frame 6k.
constexpr int kFileFramesPerSample = 6;

struct Point {
  double x, y, z;
};

double Distance(const Point& a, const Point& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

double Length(const inspect::Float3& v) {
  return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
}

// The hips' position in each frame of the file: the first three channels of each motion line.
std::vector<Point> HipsPositions(const std::string& path) {
  std::ifstream in(path);
  std::vector<Point> positions;
  std::string line;
  while (std::getline(in, line) && line.rfind("Frame Time:", 0) != 0) {
  }
  while (std::getline(in, line)) {
    std::istringstream values(line);
    Point p{};
    if (values >> p.x >> p.y >> p.z) positions.push_back(p);
  }
  return positions;
}

class RootBoneWord : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new ScratchFolder;
    exported = RunCommand({BRANTWICK_EXE, kWalk, Base() + ".skl", "--end", "601"});
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  void SetUp() override {
    if (!std::filesystem::exists(kWalk)) GTEST_SKIP() << "assimp's test models are not installed";
    ASSERT_EQ(exported.status, 0) << exported.err;
  }

  static std::string Base() { return folder->Path() + "/walk"; }
  // Converts the export with the words given; the three files' bytes, joined.
  static std::string Convert(const std::vector<std::string>& words, CommandRun* run = nullptr) {
    std::vector<std::string> command{QUARNEL_EXE, Base()};
    command.insert(command.end(), words.begin(), words.end());
    CommandRun result = RunCommand(command);
    if (run != nullptr) *run = result;
    std::string bytes;
    for (const char* extension : {".mds", ".mdm", ".mda"})
      bytes += ReadFileContents(Base() + extension);
    return bytes;
  }

  static ScratchFolder* folder;
  static CommandRun exported;
};

ScratchFolder* RootBoneWord::folder = nullptr;
CommandRun RootBoneWord::exported;

TEST_F(RootBoneWord, TheExportSaysTheTravelStaysInThePoses) {
  EXPECT_NE(
      exported.err.find(
          "brantwick: no bone is named \"origin\" or \"Bip01\": quarnel keeps the root's travel "
          "in the poses unless given root NAME (the topmost bone that travels here is \"Hips\")\n"),
      std::string::npos)
      << exported.err;
}

TEST_F(RootBoneWord, WithoutItNoMovementIsStored) {
  CommandRun run;
  Convert({}, &run);
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const inspect::LoadedGameModel files = inspect::ReadGameFiles(Base());
  ASSERT_GT(files.model.animation.frames.size(), 1u);
  for (const inspect::AnimationFrame& frame : files.model.animation.frames)
    EXPECT_EQ(Length(frame.rootDelta), 0.0);
}

// Each frame's movement is the hips' step between the file's frames it shows, however the
// axes were turned on the way; the hips then stay at the origin and the bounds around them.
TEST_F(RootBoneWord, NamingTheRootStoresTheHipsTravelAndKeepsThemAtTheOrigin) {
  CommandRun run;
  const std::string named = Convert({"root", "Hips"}, &run);
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const inspect::LoadedGameModel files = inspect::ReadGameFiles(Base());
  const std::vector<inspect::AnimationFrame>& frames = files.model.animation.frames;
  const std::vector<Point> hips = HipsPositions(kWalk);
  ASSERT_GT(frames.size(), 1u);
  ASSERT_GE(hips.size(), (frames.size() - 1) * kFileFramesPerSample + 1);
  const std::vector<inspect::SkeletonBone>& bones = files.model.skeleton.bones;
  ASSERT_FALSE(bones.empty());
  ASSERT_EQ(files.model.skeleton.Name(0), "Hips");
  inspect::Float3 sum;
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const Point& here = hips[k * kFileFramesPerSample];
    const Point& before = hips[k == 0 ? 0 : (k - 1) * kFileFramesPerSample];
    EXPECT_NEAR(Length(frames[k].rootDelta), Distance(here, before),
                1e-3 * (1.0 + Distance(here, before)))
        << k;
    sum.x += frames[k].rootDelta.x;
    sum.y += frames[k].rootDelta.y;
    sum.z += frames[k].rootDelta.z;
    EXPECT_EQ(Length(frames[k].poses[0].position), 0.0) << k;
    const inspect::FrameBounds& bounds = frames[k].bounds;
    EXPECT_TRUE(bounds.min.x <= 0 && bounds.max.x >= 0 && bounds.min.y <= 0 && bounds.max.y >= 0)
        << k;
  }
  const double travel = Distance(hips[(frames.size() - 1) * kFileFramesPerSample], hips[0]);
  EXPECT_GT(travel, 4.0);  // far enough that the travel is taken out without removeMovement
  EXPECT_NEAR(Length(sum), travel, 1e-3 * travel);

  // The name in any letter case, and the last of two, name the same bone.
  EXPECT_TRUE(Convert({"root", "hIPS"}) == named);
  EXPECT_TRUE(Convert({"root", "Spine", "ROOT", "HIPS"}) == named);
}

TEST_F(RootBoneWord, ANameNoBoneHasIsRefusedBeforeAnythingIsWritten) {
  ScratchFolder scratch;
  WriteFileContents(scratch.Path() + "/walk.skl", ReadFileContents(Base() + ".skl"));
  CommandRun run = RunCommand({QUARNEL_EXE, scratch.Path() + "/walk", "root", "Hps"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("quarnel: " + scratch.Path() +
                              "/walk.skl: no bone named \"Hps\"; the closest are \"Hips\", ",
                          0),
            0u)
      << run.err;
  EXPECT_EQ(scratch.FileNames(), std::vector<std::string>{"walk.skl"});
}

}  // namespace
