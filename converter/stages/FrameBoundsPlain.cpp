#include "stages/FrameBoundsKernels.h"

#include <cstddef>

namespace {

// The position of lane `lane` of a block in one frame, in the order of AddWeightedBonePoint.
Vec3 PlaceLane(const BlockGroup& group, std::size_t block, std::size_t lane, const PaddedPose* poses) {
  const std::size_t width = static_cast<std::size_t>(group.width);
  Vec3 p{0.0f, 0.0f, 0.0f};
  for (int j = 0; j < group.weightCount; ++j) {
    const std::size_t k = (block * group.weightCount + j) * width + lane;
    const PaddedPose& pose = poses[group.bone[k]];
    const float ox = group.offsetX[k], oy = group.offsetY[k], oz = group.offsetZ[k];
    const float rx = ox * pose.rows[0][0] + oy * pose.rows[1][0] + oz * pose.rows[2][0];
    const float ry = ox * pose.rows[0][1] + oy * pose.rows[1][1] + oz * pose.rows[2][1];
    const float rz = ox * pose.rows[0][2] + oy * pose.rows[1][2] + oz * pose.rows[2][2];
    p.x = p.x + group.weight[k] * (rx + pose.rows[3][0]);
    p.y = p.y + group.weight[k] * (ry + pose.rows[3][1]);
    p.z = p.z + group.weight[k] * (rz + pose.rows[3][2]);
  }
  return p;
}

}  // namespace

// One vertex at a time: the path for processors without SIMD lanes, and the one the others are
// checked against in the lane layout they share.
void BoundsOfGroupsPlain(const std::vector<BlockGroup>& groups, const FramePoses& frames, FrameBounds* bounds) {
  for (int f = 0; f < frames.frameCount; ++f) {
    bounds[f] = FrameBounds{};
  }
  for (const BlockGroup& group : groups) {
    for (std::size_t block = 0; block < group.blockCount; ++block) {
      for (std::size_t lane = 0; lane < static_cast<std::size_t>(group.width); ++lane) {
        for (int f = 0; f < frames.frameCount; ++f) {
          BoundsAddPoint(bounds[f], PlaceLane(group, block, lane, frames.PosesOf(f)));
        }
      }
    }
  }
}
