#include "stages/FrameBoundsKernels.h"

#if defined(QUARNEL_X86_FRAME_BOUNDS)

#include <emmintrin.h>

#include <cstddef>

#include "stages/FrameBoundsLanes.h"

// Four lanes, on the instruction set every x86-64 processor has.

namespace {

constexpr int kLanes = 4;

// One vector per component of the four lanes' values of one pose vector.
struct LaneVectors {
  __m128 x, y, z;
};

// The lowest and highest position each lane has seen in one frame.
struct LaneExtremes {
  LaneVectors low, high;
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
void AddWeightLanes(LaneVectors& p, const BlockGroup& group, std::size_t k, const PaddedPose* poses) {
  const PaddedPose& a = poses[group.bone[k]];
  const PaddedPose& b = poses[group.bone[k + 1]];
  const PaddedPose& c = poses[group.bone[k + 2]];
  const PaddedPose& d = poses[group.bone[k + 3]];
  const LaneVectors xAxis = GatherPoseVector(a.rows[0], b.rows[0], c.rows[0], d.rows[0]);
  const LaneVectors yAxis = GatherPoseVector(a.rows[1], b.rows[1], c.rows[1], d.rows[1]);
  const LaneVectors zAxis = GatherPoseVector(a.rows[2], b.rows[2], c.rows[2], d.rows[2]);
  const LaneVectors position = GatherPoseVector(a.rows[3], b.rows[3], c.rows[3], d.rows[3]);
  const __m128 ox = _mm_loadu_ps(&group.offsetX[k]);
  const __m128 oy = _mm_loadu_ps(&group.offsetY[k]);
  const __m128 oz = _mm_loadu_ps(&group.offsetZ[k]);
  const __m128 weight = _mm_loadu_ps(&group.weight[k]);

  const __m128 rx = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, xAxis.x), _mm_mul_ps(oy, yAxis.x)), _mm_mul_ps(oz, zAxis.x));
  const __m128 ry = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, xAxis.y), _mm_mul_ps(oy, yAxis.y)), _mm_mul_ps(oz, zAxis.y));
  const __m128 rz = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, xAxis.z), _mm_mul_ps(oy, yAxis.z)), _mm_mul_ps(oz, zAxis.z));
  p.x = _mm_add_ps(p.x, _mm_mul_ps(weight, _mm_add_ps(rx, position.x)));
  p.y = _mm_add_ps(p.y, _mm_mul_ps(weight, _mm_add_ps(ry, position.y)));
  p.z = _mm_add_ps(p.z, _mm_mul_ps(weight, _mm_add_ps(rz, position.z)));
}

// _mm_min_ps(p, m) is "p < m ? p : m": p replaces m only when strictly smaller, and never when
// it is NaN, exactly as in BoundsAddPoint. Likewise for the maximum.
void WidenByGroup(const BlockGroup& group, const FramePoses& frames, LaneExtremes* extremes) {
  const std::size_t blockStride = static_cast<std::size_t>(group.weightCount) * kLanes;
  for (std::size_t block = 0; block < group.blockCount; ++block) {
    for (int f = 0; f < frames.frameCount; ++f) {
      const PaddedPose* poses = frames.PosesOf(f);
      LaneVectors p{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
      for (int j = 0; j < group.weightCount; ++j) {
        AddWeightLanes(p, group, block * blockStride + static_cast<std::size_t>(j) * kLanes, poses);
      }
      LaneVectors& low = extremes[f].low;
      LaneVectors& high = extremes[f].high;
      low = LaneVectors{_mm_min_ps(p.x, low.x), _mm_min_ps(p.y, low.y), _mm_min_ps(p.z, low.z)};
      high = LaneVectors{_mm_max_ps(p.x, high.x), _mm_max_ps(p.y, high.y), _mm_max_ps(p.z, high.z)};
    }
  }
}

}  // namespace

void BoundsOfGroupsSse2(const std::vector<BlockGroup>& groups, const FramePoses& frames, FrameBounds* bounds) {
  LaneExtremes extremes[kMaxFramesPerPass];
  for (int f = 0; f < frames.frameCount; ++f) {
    const LaneVectors origin{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    extremes[f] = LaneExtremes{origin, origin};
  }
  for (const BlockGroup& group : groups) {
    WidenByGroup(group, frames, extremes);
  }
  for (int f = 0; f < frames.frameCount; ++f) {
    alignas(16) float lanes[6][kLanes];
    _mm_store_ps(lanes[0], extremes[f].low.x);
    _mm_store_ps(lanes[1], extremes[f].low.y);
    _mm_store_ps(lanes[2], extremes[f].low.z);
    _mm_store_ps(lanes[3], extremes[f].high.x);
    _mm_store_ps(lanes[4], extremes[f].high.y);
    _mm_store_ps(lanes[5], extremes[f].high.z);
    bounds[f] = FrameBounds{};
    WidenByLaneExtremes(bounds[f], lanes[0], kLanes);
  }
}

#endif
