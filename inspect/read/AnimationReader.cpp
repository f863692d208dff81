// The .mda reader: header, then three blocks of per-frame records: the bone poses (frame by
// frame, bone by bone), the root movements and the bounds.

#include "read/AnimationReader.h"

#include "read/ByteView.h"
#include "read/GameFileLayout.h"
#include "read/HeaderFields.h"

namespace inspect {
namespace {

struct AnimationBlocks {
  uint64_t poses = kAnimationHeaderSize;
  uint64_t rootDeltas = 0;
  uint64_t bounds = 0;
  uint64_t end = 0;
};

// The frame count is refused when the file cannot hold that many frames of numBones poses:
// checked by division, as frames × bones × 28 may not fit even 64 bits.
bool FrameCountFits(const ByteView& bytes, int32_t frames, int32_t bones, FileFindings& findings) {
  const uint64_t frameSize =
      kBonePoseSize * static_cast<uint64_t>(bones) + kRootDeltaSize + kBoundsSize;
  const uint64_t room = bytes.size() - kAnimationHeaderSize;
  if (static_cast<uint64_t>(frames) <= room / frameSize) {
    return true;
  }
  findings.Fault("file-size", 0, "file size", IntText(static_cast<int64_t>(bytes.size())),
                 "too short for " + IntText(frames) + " frames of " + IntText(bones) + " bones");
  return false;
}

AnimationBlocks CheckBlockOffsets(const ByteView& bytes, int32_t frames, int32_t bones,
                                  FileFindings& findings) {
  AnimationBlocks blocks;
  const uint64_t frameCount = static_cast<uint64_t>(frames);
  blocks.rootDeltas = blocks.poses + kBonePoseSize * static_cast<uint64_t>(bones) * frameCount;
  blocks.bounds = blocks.rootDeltas + kRootDeltaSize * frameCount;
  blocks.end = blocks.bounds + kBoundsSize * frameCount;
  CheckHeaderOffsets(bytes,
                     {{16, "ofsBoneFrames", blocks.poses},
                      {20, "ofsRootDeltas", blocks.rootDeltas},
                      {24, "ofsBounds", blocks.bounds}},
                     findings);
  return blocks;
}

void ReadFrame(const ByteView& bytes, const AnimationBlocks& blocks, uint64_t frameIndex,
               AnimationFrame& frame) {
  uint64_t offset = blocks.poses + kBonePoseSize * frame.poses.size() * frameIndex;
  for (BonePose& pose : frame.poses) {
    bytes.ReadFloat(offset, pose.rotation.x);
    bytes.ReadFloat(offset + 4, pose.rotation.y);
    bytes.ReadFloat(offset + 8, pose.rotation.z);
    bytes.ReadFloat(offset + 12, pose.rotation.w);
    bytes.ReadFloat3(offset + 16, pose.position);
    offset += kBonePoseSize;
  }
  bytes.ReadFloat3(blocks.rootDeltas + kRootDeltaSize * frameIndex, frame.rootDelta);
  const uint64_t bounds = blocks.bounds + kBoundsSize * frameIndex;
  bytes.ReadFloat3(bounds, frame.bounds.min);
  bytes.ReadFloat3(bounds + 12, frame.bounds.max);
  bytes.ReadFloat(bounds + 24, frame.bounds.radius);
}

}  // namespace

bool ReadAnimation(const unsigned char* data, std::size_t size, const std::string& fileName,
                   Animation& animation, Findings& out) {
  animation = Animation();
  const ByteView bytes(data, size);
  FileFindings findings(fileName, out);
  int32_t frames = 0, bones = 0;
  if (!CheckHeaderStart(bytes, kAnimationHeaderSize, kAnimationVersion, findings)) {
    return false;
  }
  bytes.ReadInt32(8, frames);
  bytes.ReadInt32(12, bones);
  const bool framesOk = CheckCount(frames, 8, "numFrames", findings);
  const bool bonesOk = CheckCount(bones, 12, "numBones", findings);
  if (!framesOk || !bonesOk || !FrameCountFits(bytes, frames, bones, findings)) {
    return false;
  }
  const AnimationBlocks blocks = CheckBlockOffsets(bytes, frames, bones, findings);
  if (blocks.end != bytes.size()) {
    findings.Fault("file-size", 0, "file size", IntText(static_cast<int64_t>(size)),
                   "expected " + IntText(static_cast<int64_t>(blocks.end)) + " for " +
                       IntText(frames) + " frames of " + IntText(bones) + " bones");
  }
  Animation read;
  read.numBones = bones;
  read.frames.resize(static_cast<std::size_t>(frames));
  for (uint64_t frame = 0; frame < read.frames.size(); ++frame) {
    read.frames[frame].poses.resize(static_cast<std::size_t>(bones));
    ReadFrame(bytes, blocks, frame, read.frames[frame]);
  }
  animation = std::move(read);
  return true;
}

}  // namespace inspect
