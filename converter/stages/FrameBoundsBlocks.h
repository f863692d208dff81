// The data that the frame-bounds paths share: the used source vertices' weights laid out in
// blocks of SIMD lanes, and a frame's bone poses padded for aligned loads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Converter.h"

// Source vertices with the same number of weights that pull on a pose, in blocks of `width`
// lanes; a short last block repeats its last vertex, which leaves the box as it is. Weight j
// of lane l of block b is at index (b * weightCount + j) * width + l of every array.
struct BlockGroup {
  int weightCount = 0;
  int width = 0;
  std::size_t blockCount = 0;
  std::vector<float> offsetX;
  std::vector<float> offsetY;
  std::vector<float> offsetZ;
  std::vector<float> weight;
  std::vector<int32_t> bone;
};

// A bone's pose in one frame: rows 0-2 its x, y and z axes, row 3 its position, each padded to
// four floats for aligned loads.
struct alignas(16) PaddedPose {
  float rows[4][4];
};

// The poses of up to kMaxFramesPerPass consecutive frames, poseCount per frame, one frame after
// the other. A kernel places each block of vertices in all of them while the block's weights
// are in the nearest cache, rather than streaming every weight from memory once per frame.
constexpr int kMaxFramesPerPass = 8;
struct FramePoses {
  const PaddedPose* first = nullptr;
  std::size_t poseCount = 0;
  int frameCount = 0;

  const PaddedPose* PosesOf(int f) const { return first + static_cast<std::size_t>(f) * poseCount; }
};

// The source vertices that some triangle corner uses, each once. A corner that names no
// surface vertex, or a surface vertex that names no source vertex, has no position and is
// left out.
std::vector<const Vertex*> VerticesUsedByCorners(const Converter& converter);

// A vertex without weights that pull on a pose sits at (+0, +0, +0), which every box already
// holds, so it joins no group.
std::vector<BlockGroup> GroupByWeightCount(const std::vector<const Vertex*>& vertices, std::size_t poseCount,
                                           int width);

// Appends the frame's poses, padded, to poses.
void AppendPaddedPoses(const Frame& frame, std::vector<PaddedPose>& poses);
