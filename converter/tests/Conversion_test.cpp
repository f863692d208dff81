// Whole runs of the quarnel program on small models: the bytes of the files it writes, and
// what it leaves behind when a file cannot be written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "RunQuarnel.h"
#include "WriterTesting.h"

namespace {

using namespace writer_testing;

// Two bones and nothing else: tag_head is kept for its name, hips as its parent.
const char* const kSkeletonOnly =
    "ExportedSkelAnim Ver 1\n"
    "NumSurfaces 0\n"
    "NumBones 2\n"
    "Bone 0 -1 hips\n"
    "Bone 1 0 tag_head\n"
    "NumVerts 0\n"
    "NumTris 0\n"
    "NumFrames 0\n";

// One bone with the unit axes at the origin; three vertices fully on it at (0, 0, 0),
// (1, 0, 0) and (0, 1, 0) in its axes; one triangle of surface 7 over them.
std::string OneTriangleModel(int frameCount) {
  std::string text =
      "ExportedSkelAnim Ver 1\n"
      "NumSurfaces 1\n"
      "Surface 7 surface7\n"
      "NumBones 1\n"
      "Bone 0 -1 root\n"
      "NumVerts 3\n"
      "Vert 0\nNumBones 1\nBone 0 1.000000 0.000000 0.000000 0.000000\n"
      "Vert 1\nNumBones 1\nBone 0 1.000000 1.000000 0.000000 0.000000\n"
      "Vert 2\nNumBones 1\nBone 0 1.000000 0.000000 1.000000 0.000000\n"
      "NumTris 1\n"
      "Tri 7 0 0.000000 0.000000 1 1.000000 0.000000 2 0.000000 0.500000\n";
  text += "NumFrames " + std::to_string(frameCount) + "\n";
  for (int f = 0; f < frameCount; ++f) {
    text += "Frame " + std::to_string(f) + "\nBone 0\nOffset 0 0 0\nX 1 0 0\nY 0 1 0\nZ 0 0 1\n";
  }
  return text;
}

class Conversion : public ::testing::Test {
 protected:
  std::string Convert(const std::string& model) {
    WriteFileContents(directory.Path("walk.skl"), model);
    const CommandRun run = RunQuarnel({directory.Path("walk")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    return directory.Path("walk");
  }

  ScratchFolder directory;
};

TEST_F(Conversion, SkeletonOnlyModelWritesTheFortyTwoByteSkeleton) {
  // An older, longer file of the same name is replaced as a whole.
  WriteFileContents(directory.Path("walk.mds"), std::string(100, 'x'));
  const std::string base = Convert(kSkeletonOnly);

  const Bytes expectedMds = {0x12, 0x12, 0x12, 0x12, 1,    0,    0,   0,   2,   0,   0,
                             0,    0xFF, 0xFF, 0xFF, 0xFF, 0x1C, 0,   0,   0,   0,   0,
                             0,    0,    0x21, 0,    0,    0,    'h', 'i', 'p', 's', 0,
                             't',  'a',  'g',  '_',  'h',  'e',  'a', 'd', 0};
  EXPECT_EQ(ReadFileContentBytes(base + ".mds"), expectedMds);
  const Bytes mdm = ReadFileContentBytes(base + ".mdm");
  ASSERT_EQ(mdm.size(), 36u);
  EXPECT_EQ(ReadInts(mdm, 8, 7), (std::vector<int32_t>{0, 0, 0, 36, 36, 36, 36}));
  const Bytes mda = ReadFileContentBytes(base + ".mda");
  ASSERT_EQ(mda.size(), 28u);
  EXPECT_EQ(ReadInts(mda, 8, 5), (std::vector<int32_t>{0, 2, 28, 28, 28}));
  EXPECT_EQ(directory.FileNames(),
            (std::vector<std::string>{"walk.mda", "walk.mdm", "walk.mds", "walk.skl"}));
}

TEST_F(Conversion, OneTriangleModelWritesTheTwoHundredTwelveByteMesh) {
  const std::string base = Convert(OneTriangleModel(1));

  const Bytes mdm = ReadFileContentBytes(base + ".mdm");
  ASSERT_EQ(mdm.size(), 212u);
  EXPECT_EQ(ReadInts(mdm, 4, 8), (std::vector<int32_t>{2, 1, 1, 3, 36, 56, 68, 152}));
  EXPECT_EQ(ReadInts(mdm, 36, 5), (std::vector<int32_t>{7, 3, 1, 68, 56}));
  EXPECT_EQ(ReadInts(mdm, 56, 3), (std::vector<int32_t>{2, 1, 0}));
  const std::vector<std::vector<float>> uvs = {{0, 0}, {1, 0}, {0, 0.5f}};
  for (int i = 0; i < 3; ++i) {
    const std::size_t vertex = 68 + 28 * static_cast<std::size_t>(i);
    EXPECT_EQ(ReadFloats(mdm, vertex, 2), uvs[i]);
    // In the bone's own axes the triangle faces -Z whatever the frame turned the bone to.
    const std::vector<float> normal = ReadFloats(mdm, vertex + 8, 3);
    EXPECT_NEAR(normal[0], 0.0f, 1e-6f);
    EXPECT_NEAR(normal[1], 0.0f, 1e-6f);
    EXPECT_NEAR(normal[2], -1.0f, 1e-6f);
    EXPECT_EQ(ReadInts(mdm, vertex + 20, 2), (std::vector<int32_t>{1, i}));
    const std::size_t weight = 152 + 20 * static_cast<std::size_t>(i);
    EXPECT_EQ(ReadInt32(mdm, weight), 0);
    EXPECT_EQ(ReadFloat(mdm, weight + 16), 1.0f);
  }

  // One frame, one bone: the root turned a quarter about Z on conversion, no movement, and
  // the bounds of the turned triangle (0, 0, 0), (0, 1, 0), (-1, 0, 0).
  const Bytes mda = ReadFileContentBytes(base + ".mda");
  ASSERT_EQ(mda.size(), 28u + 28u + 12u + 28u);
  EXPECT_EQ(ReadInts(mda, 8, 5), (std::vector<int32_t>{1, 1, 28, 56, 68}));
  const float h = std::sqrt(0.5f);
  EXPECT_EQ(ReadFloats(mda, 28, 7), (std::vector<float>{0, 0, -h, h, 0, 0, 0}));
  EXPECT_EQ(ReadFloats(mda, 56, 3), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(ReadFloats(mda, 68, 7), (std::vector<float>{-1, 0, 0, 0, 1, 0, h}));
}

TEST_F(Conversion, TrianglesWithoutFramesStopWithoutWriting) {
  WriteFileContents(directory.Path("walk.skl"), OneTriangleModel(0));
  const CommandRun run = RunQuarnel({directory.Path("walk")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Model has triangles but no frames\nquarnel: " + directory.Path("walk.skl") +
                         ": model has triangles but no frames\n");
  EXPECT_EQ(directory.FileNames(), std::vector<std::string>{"walk.skl"});
}

// The mesh file's name is taken by a directory: the mesh fails with the system's reason, the
// run ends there with status 1, and as the three files go into place together only once all
// are written, the skeleton is not written either and no temporary file is left.
TEST_F(Conversion, UnwritableOutputEndsTheRunWithStatusOne) {
  WriteFileContents(directory.Path("walk.skl"), OneTriangleModel(1));
  std::filesystem::create_directory(directory.Path("walk.mdm"));

  const CommandRun run = RunQuarnel({directory.Path("walk")});

  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Cannot write " + directory.Path("walk.mdm") + ": Is a directory\nquarnel: " +
                         directory.Path("walk.mdm") + ": cannot write: Is a directory\n");
  EXPECT_EQ(directory.FileNames(), (std::vector<std::string>{"walk.mdm", "walk.skl"}));
  EXPECT_TRUE(std::filesystem::is_directory(directory.Path("walk.mdm")));
}

}  // namespace
