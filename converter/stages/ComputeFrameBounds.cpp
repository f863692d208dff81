#include "stages/ComputeFrameBounds.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "stages/support/FrameBoundsInputs.h"
#include "stages/support/FrameBoundsPaths.h"
#include "stages/support/SkinSourceVertex.h"

// The box of a frame is widened once per distinct placed vertex rather than once per corner,
// and the vertices may be placed in any order. That gives the same bits as widening corner by
// corner: BoundsAddPoint keeps a running minimum and maximum with strict comparisons from a box
// that starts as the single point (+0, +0, +0), so a value seen again changes nothing, NaN
// changes nothing, and among equal values the first one stays. Equal floats have equal bits
// except the two zeros, and there the starting +0 is always first (a blended position is never
// -0: it starts at +0 and an exact cancellation rounds to +0). The result therefore depends
// only on the set of positions.
//
// Placing is the costly part (frames x vertices x weights). Each source vertex that a corner
// uses is placed once per frame, in as many frames at once as the processor has SIMD lanes
// (FrameBoundsPaths): a lane per frame does the float32 operations of SkinSourceVertex in their
// order, each vertex's weights are read once for all those frames, and the poses of the frames
// sit side by side so that no lane has to gather its own.

namespace {

// For a frame whose pose count differs from the bone count (which the loader never makes):
// every used vertex placed on its own, with its own checks.
FrameBounds BoundsOneByOne(const std::vector<const Vertex*>& vertices, const Frame& frame) {
  FrameBounds bounds;
  for (const Vertex* vertex : vertices) {
    BoundsAddPoint(bounds, SkinSourceVertex(*vertex, frame));
  }
  return bounds;
}

// Frames [first, last), each with a pose for every bone, through the path.
void BoundsOfFrameRun(Converter& converter, const FrameBoundsPath& path,
                      const PlacingWeights& weights, std::size_t first, std::size_t last) {
  const std::size_t width = static_cast<std::size_t>(path.width);
  PoseLanes poseLanes;
  for (; first < last; first += width) {
    const std::size_t count = std::min(last - first, width);
    FillPoseLanes(converter, first, count, converter.bones.size(), width, poseLanes);
    path.boundsOfFrames(weights, poseLanes.data(), static_cast<int>(count),
                        &converter.frameBounds[first]);
  }
}

}  // namespace

void ComputeFrameBoundsWith(Converter& converter, const FrameBoundsPath& path) {
  const std::size_t frameCount = converter.frames.size();
  converter.frameBounds.assign(frameCount, FrameBounds{});
  const std::vector<const Vertex*> vertices = VerticesUsedByCorners(converter);
  const std::size_t poseCount = converter.bones.size();
  const PlacingWeights weights = WeightsWithPoses(vertices, poseCount);
  std::size_t runStart = 0;
  for (std::size_t i = 0; i <= frameCount; ++i) {
    if (i < frameCount && converter.frames[i]->boneFrames.size() == poseCount) {
      continue;
    }
    BoundsOfFrameRun(converter, path, weights, runStart, i);
    if (i < frameCount) {
      converter.frameBounds[i] = BoundsOneByOne(vertices, *converter.frames[i]);
    }
    runStart = i + 1;
  }
  for (FrameBounds& bounds : converter.frameBounds) {
    BoundsUpdateRadius(bounds);
  }
}

void ComputeFrameBounds(Converter& converter) {
  ComputeFrameBoundsWith(converter, WidestFrameBoundsPath());
}
