// The one definition of where a source vertex sits in a frame. SkinnedVertexPosition and the
// frame bounds both build on it, so both produce the same bits.
#pragma once

#include <cstddef>

#include "core/Converter.h"
#include "core/WeightsInUse.h"

// One step of the blend: p + weight * (axes^T * offset + position), each operation rounded to
// float in this order.
inline void AddWeightedBonePoint(Vec3& p, const VertexWeight& w, const BoneFrame& pose) {
  const Vec3 r = Mat3ApplyTransposed(BoneFrameAxes(pose), w.offset);
  const Vec3 q{r.x + pose.offset.x, r.y + pose.offset.y, r.z + pose.offset.z};
  p.x = p.x + w.weight * q.x;
  p.y = p.y + w.weight * q.y;
  p.z = p.z + w.weight * q.z;
}

// Whether a weight pulls on one of the frame's poses; a weight that does not (bone -1
// included) adds nothing to the blend.
inline bool WeightHasPose(const VertexWeight& w, std::size_t poseCount) {
  return w.bone >= 0 && static_cast<std::size_t>(w.bone) < poseCount;
}

// The first numWeights weights blended in order from p = (0, 0, 0). Weights are used as they
// stand, not normalized; a vertex without weights is at the origin.
inline Vec3 SkinSourceVertex(const Vertex& vertex, const Frame& frame) {
  Vec3 p{0.0f, 0.0f, 0.0f};
  const int count = WeightsInUse(vertex);
  const std::size_t poseCount = frame.boneFrames.size();
  for (int i = 0; i < count; ++i) {
    const VertexWeight& w = *vertex.weights[i];
    if (WeightHasPose(w, poseCount)) {
      AddWeightedBonePoint(p, w, *frame.boneFrames[w.bone]);
    }
  }
  return p;
}
