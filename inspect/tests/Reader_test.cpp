// The readers on real outputs, on every cut-short copy of them, and on counts no file backs.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CharacterReader.h"
#include "ConvertedSample.h"
#include "read/AnimationReader.h"
#include "read/MeshReader.h"
#include "read/SkeletonReader.h"

namespace inspect {
namespace {

using inspect_test::WalkerFiles;

TEST(Reader, ReadsAConversionWithoutFindings) {
  const LoadedGameModel loaded = ReadGameFiles(WalkerFiles().baseName);
  EXPECT_TRUE(loaded.findings.empty()) << DescribeFindings(loaded.findings);
  const GameModel& model = loaded.model;
  ASSERT_TRUE(model.hasSkeleton && model.hasMesh && model.hasAnimation);
  // walker.skl: 14 bones, all kept (the last is a tag), three surfaces in file order.
  ASSERT_EQ(model.skeleton.bones.size(), 14u);
  EXPECT_EQ(model.skeleton.Name(1), "Bip01 Spine");
  EXPECT_EQ(model.skeleton.bones[1].parent, 0);
  EXPECT_EQ(model.skeleton.Name(13), "tag_weapon");
  ASSERT_EQ(model.mesh.surfaces.size(), 3u);
  EXPECT_EQ(model.mesh.surfaces[0].id, 4);
  EXPECT_EQ(model.mesh.surfaces[1].id, 9);
  EXPECT_EQ(model.animation.numBones, 14);
  ASSERT_FALSE(model.animation.frames.empty());
  EXPECT_EQ(model.animation.frames[0].poses.size(), 14u);
  EXPECT_EQ(loaded.meshFile.size, WalkerFiles().mesh.size());
}

TEST(Reader, OneFileByItsOwnPathReadsThatFileAlone) {
  const LoadedGameModel loaded = ReadGameFiles(WalkerFiles().baseName + ".mdm");
  EXPECT_TRUE(loaded.findings.empty()) << DescribeFindings(loaded.findings);
  EXPECT_FALSE(loaded.model.hasSkeleton);
  EXPECT_TRUE(loaded.model.hasMesh);
  EXPECT_FALSE(loaded.model.hasAnimation);
  EXPECT_FALSE(loaded.skeletonFile.wanted);
}

TEST(Reader, AMissingFileIsAnOpenFault) {
  const LoadedGameModel loaded = ReadGameFiles("/nonexistent/model");
  ASSERT_EQ(loaded.findings.size(), 3u);
  EXPECT_EQ(DescribeFinding(loaded.findings[0]),
            "/nonexistent/model.mds: cannot read: No such file or directory");
  EXPECT_EQ(loaded.findings[2].kind, FindingKind::kOpen);
  EXPECT_FALSE(loaded.model.hasMesh);
}

TEST(Reader, ACharacterInMemoryReadsAsItsFilesOnDisk) {
  const inspect_test::ConvertedFiles& walker = WalkerFiles();
  CharacterFiles files;
  std::string error;
  ASSERT_TRUE(FindCharacterFiles(walker.baseName, {}, files, error)) << error;
  ASSERT_EQ(files.clips.size(), 1u);
  const LoadedCharacter onDisk = ReadCharacter(files);
  const FilesInMemory all = {{files.skeleton, walker.skeleton},
                             {files.mesh, walker.mesh},
                             {files.clips[0].path, walker.animation}};
  // A budget of one frame's placing makes the limits show in what the check covered.
  const ReadingLimits oneFrame{kKeptFindingsPerKind, 1};
  const LoadedCharacter inMemory = ReadCharacter(files, all, oneFrame);

  EXPECT_TRUE(inMemory.findings.empty()) << DescribeFindings(inMemory.findings);
  EXPECT_EQ(inMemory.name, onDisk.name);
  EXPECT_EQ(inMemory.skeleton.bones.size(), onDisk.skeleton.bones.size());
  EXPECT_EQ(inMemory.mesh.surfaces.size(), onDisk.mesh.surfaces.size());
  ASSERT_EQ(inMemory.clips.size(), 1u);
  EXPECT_EQ(inMemory.clips[0].animation.frames.size(), onDisk.clips[0].animation.frames.size());
  EXPECT_EQ(inMemory.meshFile.size, onDisk.meshFile.size);
  EXPECT_EQ(inMemory.clips[0].placement.framesChecked, 1u);
  EXPECT_EQ(onDisk.clips[0].placement.framesChecked, onDisk.clips[0].placement.frames);

  // A file that memory does not hold is one that cannot be read.
  const LoadedCharacter withoutClip =
      ReadCharacter(files, {{files.skeleton, walker.skeleton}, {files.mesh, walker.mesh}}, {});
  ASSERT_EQ(withoutClip.findings.size(), 1u);
  EXPECT_EQ(DescribeFinding(withoutClip.findings[0]),
            files.clips[0].path + ": cannot read: not among the files in memory");
  EXPECT_EQ(withoutClip.findings[0].kind, FindingKind::kOpen);
}

// Runs one of the three readers on bytes held in a buffer of exactly their size, so that the
// sanitizers catch a read one byte too far.
bool ReadAs(char type, const std::vector<unsigned char>& bytes, Findings& findings) {
  const std::vector<unsigned char> exact(bytes.begin(), bytes.end());
  const unsigned char* data = exact.empty() ? nullptr : exact.data();
  switch (type) {
    case 's': {
      Skeleton skeleton;
      return ReadSkeleton(data, exact.size(), "f", skeleton, findings);
    }
    case 'm': {
      Mesh mesh;
      return ReadMesh(data, exact.size(), "f", mesh, findings);
    }
    default: {
      Animation animation;
      return ReadAnimation(data, exact.size(), "f", animation, findings);
    }
  }
}

// A small model keeps the number of prefixes (one per byte) low enough for the sanitizers.
TEST(Reader, EveryCutShortFileIsRefused) {
  const inspect_test::ConvertedFiles& small = inspect_test::SmallFiles();
  const struct {
    char type;
    const std::vector<unsigned char>& bytes;
  } files[] = {{'s', small.skeleton}, {'m', small.mesh}, {'a', small.animation}};
  for (const auto& file : files) {
    for (std::size_t length = 0; length < file.bytes.size(); ++length) {
      Findings findings;
      const std::vector<unsigned char> prefix(file.bytes.begin(), file.bytes.begin() + length);
      ReadAs(file.type, prefix, findings);
      ASSERT_TRUE(HasFaults(findings)) << file.type << " cut to " << length << " bytes";
    }
  }
}

std::vector<unsigned char> LittleEndian(std::initializer_list<uint32_t> words) {
  std::vector<unsigned char> bytes;
  for (uint32_t word : words) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<unsigned char>(word >> shift));
    }
  }
  return bytes;
}

// Headers announcing far more than their few bytes: refused with a size fault, and (under the
// sanitizers, which fail on a huge allocation) before anything is allocated for them.
TEST(Reader, CountsTheFileCannotHoldAreRefused) {
  const uint32_t big = 0x7FFFFFFF;
  const uint32_t sig = 0x12121212;
  const struct {
    char type;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {'s', LittleEndian({sig, 1, big})},
      {'s', LittleEndian({sig, 1, 2, 0xFFFFFFFF, 28, 0, 33})},  // two bones, names missing
      {'m', LittleEndian({sig, 2, big, 0, 0, 36, 36, 36, 36})},
      {'m', LittleEndian({sig, 2, 0, 0, big, 36, 36, 36, 36})},
      {'a', LittleEndian({sig, 2, big, big, 28, 28, 28})},
      {'a', LittleEndian({sig, 2, big, 0, 28, 28, 28})},
      {'a', LittleEndian({sig, 2, 1, big, 28, 28, 28})},
  };
  for (const auto& test : cases) {
    Findings findings;
    EXPECT_FALSE(ReadAs(test.type, test.bytes, findings)) << DescribeFindings(findings);
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[findings.size() - 1].kind, FindingKind::kFileSize)
        << DescribeFindings(findings);
  }
}

}  // namespace
}  // namespace inspect
