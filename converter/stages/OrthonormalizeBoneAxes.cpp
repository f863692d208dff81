#include "stages/OrthonormalizeBoneAxes.h"

#include <cstddef>
#include <vector>

#include "core/WeightsInUse.h"

namespace {

// Frame 0's axes per bone, before and after orthonormalization. Bones without a frame 0
// (a model with no frames) keep all-zero axes, which send their weight offsets to zero.
struct FrameZeroAxes {
  std::vector<Mat3> loaded;
  std::vector<Mat3> orthonormal;
};

void OrthonormalizeFrame(Frame& frame, FrameZeroAxes* frameZero) {
  for (std::size_t k = 0; k < frame.boneFrames.size(); ++k) {
    BoneFrame& boneFrame = *frame.boneFrames[k];
    Mat3 axes = BoneFrameAxes(boneFrame);
    const bool recorded = frameZero != nullptr && k < frameZero->loaded.size();
    if (recorded) {
      frameZero->loaded[k] = axes;
    }
    Mat3Orthonormalize(axes);
    SetBoneFrameAxes(boneFrame, axes);
    if (recorded) {
      frameZero->orthonormal[k] = axes;
    }
  }
}

void ReexpressWeightOffsets(Vertex& vertex, const FrameZeroAxes& frameZero) {
  const int count = WeightsInUse(vertex);
  const int boneCount = static_cast<int>(frameZero.loaded.size());
  for (int j = 0; j < count; ++j) {
    VertexWeight& weight = *vertex.weights[j];
    const int b = weight.bone;
    if (b < 0 || b >= boneCount) {
      continue;
    }
    const Vec3 direction = Mat3ApplyTransposed(frameZero.loaded[b], weight.offset);
    weight.offset = Mat3Apply(frameZero.orthonormal[b], direction);
  }
}

}  // namespace

void OrthonormalizeBoneAxes(Converter& converter) {
  FrameZeroAxes frameZero;
  frameZero.loaded.assign(converter.bones.size(), Mat3{});
  frameZero.orthonormal.assign(converter.bones.size(), Mat3{});

  for (std::size_t f = 0; f < converter.frames.size(); ++f) {
    OrthonormalizeFrame(*converter.frames[f], f == 0 ? &frameZero : nullptr);
  }
  for (const auto& vertex : converter.vertices) {
    ReexpressWeightOffsets(*vertex, frameZero);
  }
}
