#include "stages/ExtractRootMotion.h"

#include <cstddef>

namespace {

// Fills rootPosition and rootDelta of every frame and returns the net travel: the sum of
// the deltas, which is the last position minus the first, not the length of the path.
Vec3 RecordRootMotion(Converter& converter, std::size_t root) {
  Vec3 previous;
  Vec3 total;
  for (std::size_t i = 0; i < converter.frames.size(); ++i) {
    Frame& frame = *converter.frames[i];
    frame.rootPosition = frame.boneFrames[root]->offset;
    if (i == 0) {
      frame.rootDelta = Vec3{};
    } else {
      frame.rootDelta = Vec3{frame.rootPosition.x - previous.x, frame.rootPosition.y - previous.y,
                             frame.rootPosition.z - previous.z};
    }
    previous = frame.rootPosition;
    total =
        Vec3{total.x + frame.rootDelta.x, total.y + frame.rootDelta.y, total.z + frame.rootDelta.z};
  }
  return total;
}

bool ShouldRemoveMovement(const Converter& converter, const Vec3& total) {
  if (converter.removeMovement) {
    return true;
  }
  if (Vec3Length(total) < converter.movementThreshold) {
    return false;
  }
  return !converter.keepMovement;
}

// Every bone, the root included, moves by the frame's root position, so the root ends at
// exactly (0, 0, 0) and the others keep their place relative to it.
void RemoveRootMotion(Converter& converter) {
  for (const auto& frame : converter.frames) {
    const Vec3 root = frame->rootPosition;
    for (const auto& boneFrame : frame->boneFrames) {
      Vec3& position = boneFrame->offset;
      position = Vec3{position.x - root.x, position.y - root.y, position.z - root.z};
    }
  }
}

bool RootHasAPoseInEveryFrame(const Converter& converter) {
  const int root = converter.rootBone;
  if (root < 0) {
    return false;
  }
  for (const auto& frame : converter.frames) {
    if (static_cast<std::size_t>(root) >= frame->boneFrames.size()) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ExtractRootMotion(Converter& converter) {
  if (!RootHasAPoseInEveryFrame(converter)) {
    return;
  }
  const Vec3 total = RecordRootMotion(converter, static_cast<std::size_t>(converter.rootBone));
  if (ShouldRemoveMovement(converter, total)) {
    RemoveRootMotion(converter);
  }
}
