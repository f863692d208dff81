// The writers and the game-file reader describe the files' layout each on its own, the reader
// from the format pages, so that it checks the writers rather than repeating them. This holds
// the two descriptions to the same signature, versions and record sizes; the page's own
// description is held to the reader's by viewer/tests/layout.test.mjs.
#include <gtest/gtest.h>

#include "GameFileLayout.h"
#include "core/RecordSizes.h"
#include "writers/FileSignature.h"

namespace {

TEST(LayoutDescriptions, WritersAndReaderAgreeOnSignatureAndVersions) {
  EXPECT_EQ(kFileSignature, inspect::kGameFileSignature);
  EXPECT_EQ(kMdsVersion, inspect::mds::kVersion);
  EXPECT_EQ(kMdmVersion, inspect::mdm::kVersion);
  EXPECT_EQ(kMdaVersion, inspect::mda::kVersion);
}

TEST(LayoutDescriptions, WritersAndReaderAgreeOnEveryRecordSize) {
  const struct {
    const char* record;
    uint64_t writers;
    uint64_t reader;
  } sizes[] = {
      {".mds header", mds::kHeaderSize, inspect::mds::kHeaderSize},
      {".mds bone entry", mds::kBoneEntrySize, inspect::mds::kEntrySize},
      {".mdm header", mdm::kHeaderSize, inspect::mdm::kHeaderSize},
      {".mdm surface", mdm::kSurfaceSize, inspect::mdm::kSurfaceSize},
      {".mdm triangle", mdm::kTriangleSize, inspect::mdm::kTriangleSize},
      {".mdm vertex", mdm::kVertexSize, inspect::mdm::kVertexSize},
      {".mdm weight", mdm::kWeightSize, inspect::mdm::kWeightSize},
      {".mda header", mda::kHeaderSize, inspect::mda::kHeaderSize},
      {".mda bone pose", mda::kBoneFrameSize, inspect::mda::kPoseSize},
      {".mda root movement", mda::kRootDeltaSize, inspect::mda::kRootDeltaSize},
      {".mda bounds", mda::kBoundsSize, inspect::mda::kBoundsSize},
  };
  for (const auto& size : sizes) {
    EXPECT_EQ(size.writers, size.reader) << size.record;
  }
}

}  // namespace
