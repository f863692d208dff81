// The one definition of where a source vertex sits in a frame. SkinnedVertexPosition and the
// frame bounds both use it, so both produce the same bits.
#pragma once

#include <cstddef>

#include "core/Converter.h"
#include "stages/WeightsInUse.h"

// p = sum over the first numWeights weights, in order, of weight * (axes^T * offset + position),
// each step rounded to float, starting from p = (0, 0, 0). Weights are used as they stand,
// not normalized. A weight whose bone names no bone frame of the frame (-1 included) adds
// nothing.
inline Vec3 SkinSourceVertex(const Vertex& vertex, const Frame& frame) {
  Vec3 p{0.0f, 0.0f, 0.0f};
  const int count = WeightsInUse(vertex);
  const std::size_t poseCount = frame.boneFrames.size();
  for (int i = 0; i < count; ++i) {
    const VertexWeight& w = *vertex.weights[i];
    if (w.bone < 0 || static_cast<std::size_t>(w.bone) >= poseCount) {
      continue;
    }
    const BoneFrame& pose = *frame.boneFrames[w.bone];
    const Vec3 r = Mat3ApplyTransposed(BoneFrameAxes(pose), w.offset);
    const Vec3 q{r.x + pose.offset.x, r.y + pose.offset.y, r.z + pose.offset.z};
    p.x = p.x + w.weight * q.x;
    p.y = p.y + w.weight * q.y;
    p.z = p.z + w.weight * q.z;
  }
  return p;
}
