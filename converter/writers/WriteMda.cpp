#include "writers/WriteMda.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/FileIo.h"
#include "core/OutputFile.h"
#include "writers/BoneFrameToParentSpace.h"
#include "writers/ByteBuffer.h"
#include "writers/FileSignature.h"
#include "writers/KeptBones.h"

namespace {

constexpr uint64_t kHeaderSize = 28;
constexpr uint64_t kBoneFrameSize = 28;
constexpr uint64_t kRootDeltaSize = 12;
constexpr uint64_t kBoundsSize = 28;

struct MdaLayout {
  uint64_t frames = 0;
  uint64_t bones = 0;
  uint64_t ofsBoneFrames = kHeaderSize;
  uint64_t ofsRootDeltas = 0;
  uint64_t ofsBounds = 0;
  uint64_t fileSize = 0;
};

MdaLayout ComputeLayout(uint64_t frameCount, uint64_t keptBoneCount) {
  MdaLayout layout;
  layout.frames = frameCount;
  layout.bones = keptBoneCount;
  layout.ofsRootDeltas = layout.ofsBoneFrames + kBoneFrameSize * keptBoneCount * frameCount;
  layout.ofsBounds = layout.ofsRootDeltas + kRootDeltaSize * frameCount;
  layout.fileSize = layout.ofsBounds + kBoundsSize * frameCount;
  return layout;
}

void AppendHeader(ByteBuffer& buffer, const MdaLayout& layout) {
  buffer.AppendUint32(kFileSignature);
  buffer.AppendInt32(kMdaVersion);
  buffer.AppendInt32(static_cast<int32_t>(layout.frames));
  buffer.AppendInt32(static_cast<int32_t>(layout.bones));
  buffer.AppendInt32(static_cast<int32_t>(layout.ofsBoneFrames));
  buffer.AppendInt32(static_cast<int32_t>(layout.ofsRootDeltas));
  buffer.AppendInt32(static_cast<int32_t>(layout.ofsBounds));
}

void AppendBoneFrames(ByteBuffer& buffer, const Converter& converter,
                      const std::vector<int>& kept) {
  const int frameCount = static_cast<int>(converter.frames.size());
  for (int f = 0; f < frameCount; ++f) {
    for (const int bone : kept) {
      const ParentSpacePose pose = BoneFrameToParentSpace(converter, f, bone);
      buffer.AppendFloat(pose.rotation.x);
      buffer.AppendFloat(pose.rotation.y);
      buffer.AppendFloat(pose.rotation.z);
      buffer.AppendFloat(pose.rotation.w);
      buffer.AppendVec3(pose.position);
    }
  }
}

void AppendRootDeltas(ByteBuffer& buffer, const Converter& converter) {
  for (const auto& frame : converter.frames) {
    buffer.AppendVec3(frame->rootDelta);
  }
}

// One bounds record per frame; frameBounds is filled for every frame before the writers run.
void AppendBounds(ByteBuffer& buffer, const Converter& converter) {
  for (std::size_t f = 0; f < converter.frames.size(); ++f) {
    const FrameBounds bounds =
        f < converter.frameBounds.size() ? converter.frameBounds[f] : FrameBounds{};
    buffer.AppendVec3(bounds.min);
    buffer.AppendVec3(bounds.max);
    buffer.AppendFloat(bounds.radius);
  }
}

}  // namespace

bool WriteMda(const Converter& converter) {
  const std::string path = FormatMessage("%s%s", converter.baseName.c_str(), ".mda");
  const std::vector<int> kept = KeptBoneIndices(converter);
  const MdaLayout layout = ComputeLayout(converter.frames.size(), kept.size());
  // Offsets and counts are signed 32-bit on disk; a larger file could not address itself.
  if (layout.fileSize > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    return ReportCannotWrite(path, EFBIG);
  }

  ByteBuffer buffer(static_cast<std::size_t>(layout.fileSize));
  AppendHeader(buffer, layout);
  AppendBoneFrames(buffer, converter, kept);
  AppendRootDeltas(buffer, converter);
  AppendBounds(buffer, converter);
  return WriteOutputFile(path, buffer.Bytes());
}
