#include "stages/FrameBoundsKernels.h"

#if defined(QUARNEL_X86_FRAME_BOUNDS)

#include <immintrin.h>

#include <cstddef>

#include "stages/FrameBoundsLanes.h"

// Eight lanes. Only these functions are built for AVX2 (by attribute, not by a flag for the
// file), so nothing shared with the rest of the program can pick up AVX2 instructions and run
// on a processor without them. AVX2 does not bring fused multiply-add with it.
#define QUARNEL_AVX2 __attribute__((target("avx2")))
// The helpers below are small and called in the innermost loop, where a call would pass
// their vectors through memory.
#define QUARNEL_AVX2_INLINE QUARNEL_AVX2 inline __attribute__((always_inline))

namespace {

constexpr int kLanes = 8;

struct LaneVectors {
  __m256 x, y, z;
};

// The lowest and highest position each lane has seen in one frame.
struct LaneExtremes {
  LaneVectors low, high;
};

// Lane i's and lane i + 4's pose vector side by side: the in-lane transpose below then leaves
// every component in lane order 0..7.
QUARNEL_AVX2_INLINE __m256 PairOf(const float* low, const float* high) {
  return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(low)), _mm_load_ps(high), 1);
}

QUARNEL_AVX2_INLINE LaneVectors GatherPoseVector(const PaddedPose* const pose[kLanes], std::size_t vector) {
  const __m256 r0 = PairOf(pose[0]->rows[vector], pose[4]->rows[vector]);
  const __m256 r1 = PairOf(pose[1]->rows[vector], pose[5]->rows[vector]);
  const __m256 r2 = PairOf(pose[2]->rows[vector], pose[6]->rows[vector]);
  const __m256 r3 = PairOf(pose[3]->rows[vector], pose[7]->rows[vector]);
  const __m256 t0 = _mm256_unpacklo_ps(r0, r1);
  const __m256 t1 = _mm256_unpackhi_ps(r0, r1);
  const __m256 t2 = _mm256_unpacklo_ps(r2, r3);
  const __m256 t3 = _mm256_unpackhi_ps(r2, r3);
  return LaneVectors{_mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0)),
                     _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2)),
                     _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0))};
}

// p = p + weight * (offset.x * X + offset.y * Y + offset.z * Z + position), lane by lane, in the
// order of AddWeightedBonePoint.
QUARNEL_AVX2_INLINE void AddWeightLanes(LaneVectors& p, const BlockGroup& group, std::size_t k,
                                        const PaddedPose* poses) {
  const PaddedPose* pose[kLanes];
  for (int lane = 0; lane < kLanes; ++lane) {
    pose[lane] = &poses[group.bone[k + lane]];
  }
  const LaneVectors xAxis = GatherPoseVector(pose, 0);
  const LaneVectors yAxis = GatherPoseVector(pose, 1);
  const LaneVectors zAxis = GatherPoseVector(pose, 2);
  const LaneVectors position = GatherPoseVector(pose, 3);
  const __m256 ox = _mm256_loadu_ps(&group.offsetX[k]);
  const __m256 oy = _mm256_loadu_ps(&group.offsetY[k]);
  const __m256 oz = _mm256_loadu_ps(&group.offsetZ[k]);
  const __m256 weight = _mm256_loadu_ps(&group.weight[k]);

  const __m256 rx = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ox, xAxis.x), _mm256_mul_ps(oy, yAxis.x)),
                                  _mm256_mul_ps(oz, zAxis.x));
  const __m256 ry = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ox, xAxis.y), _mm256_mul_ps(oy, yAxis.y)),
                                  _mm256_mul_ps(oz, zAxis.y));
  const __m256 rz = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ox, xAxis.z), _mm256_mul_ps(oy, yAxis.z)),
                                  _mm256_mul_ps(oz, zAxis.z));
  p.x = _mm256_add_ps(p.x, _mm256_mul_ps(weight, _mm256_add_ps(rx, position.x)));
  p.y = _mm256_add_ps(p.y, _mm256_mul_ps(weight, _mm256_add_ps(ry, position.y)));
  p.z = _mm256_add_ps(p.z, _mm256_mul_ps(weight, _mm256_add_ps(rz, position.z)));
}

// _mm256_min_ps(p, m) is "p < m ? p : m": p replaces m only when strictly smaller, and never
// when it is NaN, exactly as in BoundsAddPoint. Likewise for the maximum.
QUARNEL_AVX2_INLINE void WidenByGroup(const BlockGroup& group, const FramePoses& frames, LaneExtremes* extremes) {
  const std::size_t blockStride = static_cast<std::size_t>(group.weightCount) * kLanes;
  for (std::size_t block = 0; block < group.blockCount; ++block) {
    for (int f = 0; f < frames.frameCount; ++f) {
      const PaddedPose* poses = frames.PosesOf(f);
      LaneVectors p{_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
      for (int j = 0; j < group.weightCount; ++j) {
        AddWeightLanes(p, group, block * blockStride + static_cast<std::size_t>(j) * kLanes, poses);
      }
      LaneVectors& low = extremes[f].low;
      LaneVectors& high = extremes[f].high;
      low = LaneVectors{_mm256_min_ps(p.x, low.x), _mm256_min_ps(p.y, low.y), _mm256_min_ps(p.z, low.z)};
      high = LaneVectors{_mm256_max_ps(p.x, high.x), _mm256_max_ps(p.y, high.y), _mm256_max_ps(p.z, high.z)};
    }
  }
}

QUARNEL_AVX2 void WidenAllGroups(const std::vector<BlockGroup>& groups, const FramePoses& frames,
                                 float lanes[kMaxFramesPerPass][6][kLanes]) {
  LaneExtremes extremes[kMaxFramesPerPass];
  for (int f = 0; f < frames.frameCount; ++f) {
    const LaneVectors origin{_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
    extremes[f] = LaneExtremes{origin, origin};
  }
  for (const BlockGroup& group : groups) {
    WidenByGroup(group, frames, extremes);
  }
  for (int f = 0; f < frames.frameCount; ++f) {
    _mm256_storeu_ps(lanes[f][0], extremes[f].low.x);
    _mm256_storeu_ps(lanes[f][1], extremes[f].low.y);
    _mm256_storeu_ps(lanes[f][2], extremes[f].low.z);
    _mm256_storeu_ps(lanes[f][3], extremes[f].high.x);
    _mm256_storeu_ps(lanes[f][4], extremes[f].high.y);
    _mm256_storeu_ps(lanes[f][5], extremes[f].high.z);
  }
}

}  // namespace

void BoundsOfGroupsAvx2(const std::vector<BlockGroup>& groups, const FramePoses& frames, FrameBounds* bounds) {
  float lanes[kMaxFramesPerPass][6][kLanes];
  WidenAllGroups(groups, frames, lanes);
  for (int f = 0; f < frames.frameCount; ++f) {
    bounds[f] = FrameBounds{};
    WidenByLaneExtremes(bounds[f], lanes[f][0], kLanes);
  }
}

#endif
