#include "stages/ComputeFrameBounds.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stages/SkinSourceVertex.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The box of a frame is widened once per distinct placed vertex rather than once per corner,
// and the vertices may be placed in any order. That gives the same bits as widening corner by
// corner: BoundsAddPoint keeps a running minimum and maximum with strict comparisons from a box
// that starts as the single point (+0, +0, +0), so a value seen again changes nothing, NaN
// changes nothing, and among equal values the first one stays. Equal floats have equal bits
// except the two zeros, and there the starting +0 is always first (a blended position is never
// -0: it starts at +0 and an exact cancellation rounds to +0). The result therefore depends
// only on the set of positions.
//
// Placing is the costly part (frames x vertices x weights). Each vertex's position depends only
// on its source vertex, so each source vertex that a corner uses is placed once per frame, four
// at a time in SIMD lanes where the machine has them. Every lane performs the same float32
// operations in the same order as SkinSourceVertex, so the positions are bit for bit the same.

namespace {

constexpr int kLanes = 4;

// Weight j of the four source vertices of one block, one lane each.
struct alignas(16) WeightLanes {
  float offsetX[kLanes];
  float offsetY[kLanes];
  float offsetZ[kLanes];
  float weight[kLanes];
  int32_t bone[kLanes];
};

// Source vertices with the same number of weights that pull on a pose, in blocks of four; a
// short last block repeats its last vertex, which leaves the box as it is. Weight j of block b
// is lanes[b * weightCount + j].
struct BlockGroup {
  int weightCount = 0;
  std::vector<WeightLanes> lanes;
};

// A bone's pose in one frame, each vector padded to four floats for aligned loads.
struct alignas(16) PaddedPose {
  float xAxis[4];
  float yAxis[4];
  float zAxis[4];
  float offset[4];
};

bool NamesSourceVertex(const Converter& converter, const Surface& surface, int corner) {
  if (corner < 0 || static_cast<std::size_t>(corner) >= surface.surfaceVertices.size()) {
    return false;
  }
  const int vertexIndex = surface.surfaceVertices[corner]->vertexIndex;
  return vertexIndex >= 0 && static_cast<std::size_t>(vertexIndex) < converter.vertices.size();
}

// The source vertices that some triangle corner uses, each once. A corner that names no surface
// vertex, or a surface vertex that names no source vertex, has no position and is left out.
std::vector<const Vertex*> VerticesUsedByCorners(const Converter& converter) {
  std::vector<bool> used(converter.vertices.size(), false);
  std::vector<const Vertex*> vertices;
  for (const auto& surface : converter.surfaces) {
    for (const auto& triangle : surface->surfaceTriangles) {
      for (int corner : triangle->corners) {
        if (!NamesSourceVertex(converter, *surface, corner)) {
          continue;
        }
        const int vertexIndex = surface->surfaceVertices[corner]->vertexIndex;
        if (!used[vertexIndex]) {
          used[vertexIndex] = true;
          vertices.push_back(converter.vertices[vertexIndex].get());
        }
      }
    }
  }
  return vertices;
}

// The weights that pull on a pose, in order; the others add nothing to the blend.
std::vector<const VertexWeight*> WeightsWithPose(const Vertex& vertex, std::size_t poseCount) {
  std::vector<const VertexWeight*> weights;
  const int count = WeightsInUse(vertex);
  for (int i = 0; i < count; ++i) {
    if (WeightHasPose(*vertex.weights[i], poseCount)) {
      weights.push_back(vertex.weights[i].get());
    }
  }
  return weights;
}

void AppendBlock(BlockGroup& group, const std::vector<std::vector<const VertexWeight*>>& members,
                 std::size_t first) {
  for (int j = 0; j < group.weightCount; ++j) {
    WeightLanes lanes{};
    for (int lane = 0; lane < kLanes; ++lane) {
      const std::size_t member = std::min(first + lane, members.size() - 1);
      const VertexWeight& w = *members[member][j];
      lanes.offsetX[lane] = w.offset.x;
      lanes.offsetY[lane] = w.offset.y;
      lanes.offsetZ[lane] = w.offset.z;
      lanes.weight[lane] = w.weight;
      lanes.bone[lane] = w.bone;
    }
    group.lanes.push_back(lanes);
  }
}

// A vertex without weights that pull on a pose sits at (+0, +0, +0), which every box already
// holds, so it joins no group.
std::vector<BlockGroup> GroupByWeightCount(const std::vector<const Vertex*>& vertices, std::size_t poseCount) {
  std::vector<std::vector<std::vector<const VertexWeight*>>> membersByCount;
  for (const Vertex* vertex : vertices) {
    std::vector<const VertexWeight*> weights = WeightsWithPose(*vertex, poseCount);
    if (weights.empty()) {
      continue;
    }
    if (membersByCount.size() <= weights.size()) {
      membersByCount.resize(weights.size() + 1);
    }
    membersByCount[weights.size()].push_back(std::move(weights));
  }
  std::vector<BlockGroup> groups;
  for (std::size_t count = 1; count < membersByCount.size(); ++count) {
    const auto& members = membersByCount[count];
    if (members.empty()) {
      continue;
    }
    BlockGroup group;
    group.weightCount = static_cast<int>(count);
    for (std::size_t first = 0; first < members.size(); first += kLanes) {
      AppendBlock(group, members, first);
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

void PadPoses(const Frame& frame, std::vector<PaddedPose>& poses) {
  poses.resize(frame.boneFrames.size());
  for (std::size_t i = 0; i < poses.size(); ++i) {
    const BoneFrame& b = *frame.boneFrames[i];
    poses[i] = PaddedPose{{b.xAxis.x, b.xAxis.y, b.xAxis.z, 0.0f},
                          {b.yAxis.x, b.yAxis.y, b.yAxis.z, 0.0f},
                          {b.zAxis.x, b.zAxis.y, b.zAxis.z, 0.0f},
                          {b.offset.x, b.offset.y, b.offset.z, 0.0f}};
  }
}

#if defined(__SSE2__)

// One vector per component of the four lanes' values of one pose vector.
struct LaneVectors {
  __m128 x, y, z;
};

LaneVectors GatherPoseVector(const float* lane0, const float* lane1, const float* lane2, const float* lane3) {
  __m128 r0 = _mm_load_ps(lane0);
  __m128 r1 = _mm_load_ps(lane1);
  __m128 r2 = _mm_load_ps(lane2);
  __m128 r3 = _mm_load_ps(lane3);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  return LaneVectors{r0, r1, r2};
}

// p = p + weight * (offset.x * X + offset.y * Y + offset.z * Z + position), lane by lane, in the
// order of AddWeightedBonePoint.
void AddWeightLanes(LaneVectors& p, const WeightLanes& w, const PaddedPose* poses) {
  const PaddedPose& a = poses[w.bone[0]];
  const PaddedPose& b = poses[w.bone[1]];
  const PaddedPose& c = poses[w.bone[2]];
  const PaddedPose& d = poses[w.bone[3]];
  const LaneVectors xAxis = GatherPoseVector(a.xAxis, b.xAxis, c.xAxis, d.xAxis);
  const LaneVectors yAxis = GatherPoseVector(a.yAxis, b.yAxis, c.yAxis, d.yAxis);
  const LaneVectors zAxis = GatherPoseVector(a.zAxis, b.zAxis, c.zAxis, d.zAxis);
  const LaneVectors position = GatherPoseVector(a.offset, b.offset, c.offset, d.offset);
  const __m128 ox = _mm_load_ps(w.offsetX);
  const __m128 oy = _mm_load_ps(w.offsetY);
  const __m128 oz = _mm_load_ps(w.offsetZ);
  const __m128 weight = _mm_load_ps(w.weight);

  const __m128 rx = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, xAxis.x), _mm_mul_ps(oy, yAxis.x)), _mm_mul_ps(oz, zAxis.x));
  const __m128 ry = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, xAxis.y), _mm_mul_ps(oy, yAxis.y)), _mm_mul_ps(oz, zAxis.y));
  const __m128 rz = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, xAxis.z), _mm_mul_ps(oy, yAxis.z)), _mm_mul_ps(oz, zAxis.z));
  p.x = _mm_add_ps(p.x, _mm_mul_ps(weight, _mm_add_ps(rx, position.x)));
  p.y = _mm_add_ps(p.y, _mm_mul_ps(weight, _mm_add_ps(ry, position.y)));
  p.z = _mm_add_ps(p.z, _mm_mul_ps(weight, _mm_add_ps(rz, position.z)));
}

// _mm_min_ps(p, m) is "p < m ? p : m": p replaces m only when strictly smaller, and never when
// it is NaN, exactly as in BoundsAddPoint. Likewise for the maximum.
void WidenByGroup(const BlockGroup& group, const PaddedPose* poses, LaneVectors& low, LaneVectors& high) {
  const std::size_t blockCount = group.lanes.size() / static_cast<std::size_t>(group.weightCount);
  const WeightLanes* lanes = group.lanes.data();
  for (std::size_t block = 0; block < blockCount; ++block) {
    LaneVectors p{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    for (int j = 0; j < group.weightCount; ++j) {
      AddWeightLanes(p, *lanes++, poses);
    }
    low = LaneVectors{_mm_min_ps(p.x, low.x), _mm_min_ps(p.y, low.y), _mm_min_ps(p.z, low.z)};
    high = LaneVectors{_mm_max_ps(p.x, high.x), _mm_max_ps(p.y, high.y), _mm_max_ps(p.z, high.z)};
  }
}

FrameBounds BoundsOfGroups(const std::vector<BlockGroup>& groups, const PaddedPose* poses) {
  LaneVectors low{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
  LaneVectors high = low;
  for (const BlockGroup& group : groups) {
    WidenByGroup(group, poses, low, high);
  }
  alignas(16) float lowX[kLanes], lowY[kLanes], lowZ[kLanes], highX[kLanes], highY[kLanes], highZ[kLanes];
  _mm_store_ps(lowX, low.x);
  _mm_store_ps(lowY, low.y);
  _mm_store_ps(lowZ, low.z);
  _mm_store_ps(highX, high.x);
  _mm_store_ps(highY, high.y);
  _mm_store_ps(highZ, high.z);
  // Each lane's extremes are values of the set (or the starting +0), and the box works per
  // component, so widening by them gives the box of the whole set.
  FrameBounds bounds;
  for (int lane = 0; lane < kLanes; ++lane) {
    BoundsAddPoint(bounds, Vec3{lowX[lane], lowY[lane], lowZ[lane]});
    BoundsAddPoint(bounds, Vec3{highX[lane], highY[lane], highZ[lane]});
  }
  return bounds;
}

#else

FrameBounds BoundsOfGroups(const std::vector<BlockGroup>& groups, const PaddedPose* poses) {
  FrameBounds bounds;
  for (const BlockGroup& group : groups) {
    const WeightLanes* lanes = group.lanes.data();
    const std::size_t blockCount = group.lanes.size() / static_cast<std::size_t>(group.weightCount);
    for (std::size_t block = 0; block < blockCount; ++block, lanes += group.weightCount) {
      for (int lane = 0; lane < kLanes; ++lane) {
        Vec3 p{0.0f, 0.0f, 0.0f};
        for (int j = 0; j < group.weightCount; ++j) {
          const WeightLanes& w = lanes[j];
          const PaddedPose& pose = poses[w.bone[lane]];
          const float ox = w.offsetX[lane], oy = w.offsetY[lane], oz = w.offsetZ[lane];
          const float rx = ox * pose.xAxis[0] + oy * pose.yAxis[0] + oz * pose.zAxis[0];
          const float ry = ox * pose.xAxis[1] + oy * pose.yAxis[1] + oz * pose.zAxis[1];
          const float rz = ox * pose.xAxis[2] + oy * pose.yAxis[2] + oz * pose.zAxis[2];
          p.x = p.x + w.weight[lane] * (rx + pose.offset[0]);
          p.y = p.y + w.weight[lane] * (ry + pose.offset[1]);
          p.z = p.z + w.weight[lane] * (rz + pose.offset[2]);
        }
        BoundsAddPoint(bounds, p);
      }
    }
  }
  return bounds;
}

#endif

// For a frame whose pose count differs from the bone count (which the loader never makes):
// every used vertex placed on its own, with its own checks.
FrameBounds BoundsOneByOne(const std::vector<const Vertex*>& vertices, const Frame& frame) {
  FrameBounds bounds;
  for (const Vertex* vertex : vertices) {
    BoundsAddPoint(bounds, SkinSourceVertex(*vertex, frame));
  }
  return bounds;
}

}  // namespace

void ComputeFrameBounds(Converter& converter) {
  converter.frameBounds.assign(converter.frames.size(), FrameBounds{});
  const std::vector<const Vertex*> vertices = VerticesUsedByCorners(converter);
  const std::size_t poseCount = converter.bones.size();
  const std::vector<BlockGroup> groups = GroupByWeightCount(vertices, poseCount);
  std::vector<PaddedPose> poses;
  for (std::size_t i = 0; i < converter.frames.size(); ++i) {
    const Frame& frame = *converter.frames[i];
    FrameBounds& bounds = converter.frameBounds[i];
    if (frame.boneFrames.size() == poseCount) {
      PadPoses(frame, poses);
      bounds = BoundsOfGroups(groups, poses.data());
    } else {
      bounds = BoundsOneByOne(vertices, frame);
    }
    BoundsUpdateRadius(bounds);
  }
}
