#include "stages/FrameBoundsKernels.h"

#if defined(QUARNEL_X86_FRAME_BOUNDS)

// GCC 12's AVX-512 header fills the unused operand of some intrinsics with a variable set
// from itself, and its own uninitialized-use warnings then fire wherever those are inlined
// (a compiler fault, mended in later releases). Nothing reads that operand, so the warnings
// are silenced for this file.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include <cstddef>

#include "stages/FrameBoundsLanes.h"

// Sixteen lanes. Only these functions are built for AVX-512 (by attribute, not by a flag for
// the file), so nothing shared with the rest of the program can pick up AVX-512 instructions and
// run on a processor without them. The target brings no fused multiply-add into the float code
// either: the build forbids contracting, and only the intrinsics written here are used.
#define QUARNEL_AVX512 __attribute__((target("avx512f")))
// The helpers below are small and called in the innermost loop, where a call would pass
// their vectors through memory.
#define QUARNEL_AVX512_INLINE QUARNEL_AVX512 inline __attribute__((always_inline))

namespace {

constexpr int kLanes = 16;

struct LaneVectors {
  __m512 x, y, z;
};

// The lowest and highest position each lane has seen in one frame.
struct LaneExtremes {
  LaneVectors low, high;
};

// The pose vectors of lanes i, i + 4, i + 8 and i + 12 side by side: the in-lane transpose
// below then leaves every component in lane order 0..15.
QUARNEL_AVX512_INLINE __m512 QuadOf(const float* first, const float* second, const float* third,
                                    const float* fourth) {
  __m512 quad = _mm512_castps128_ps512(_mm_load_ps(first));
  quad = _mm512_insertf32x4(quad, _mm_load_ps(second), 1);
  quad = _mm512_insertf32x4(quad, _mm_load_ps(third), 2);
  return _mm512_insertf32x4(quad, _mm_load_ps(fourth), 3);
}

QUARNEL_AVX512_INLINE LaneVectors GatherPoseVector(const PaddedPose* const pose[kLanes], std::size_t vector) {
  const __m512 r0 = QuadOf(pose[0]->rows[vector], pose[4]->rows[vector], pose[8]->rows[vector],
                           pose[12]->rows[vector]);
  const __m512 r1 = QuadOf(pose[1]->rows[vector], pose[5]->rows[vector], pose[9]->rows[vector],
                           pose[13]->rows[vector]);
  const __m512 r2 = QuadOf(pose[2]->rows[vector], pose[6]->rows[vector], pose[10]->rows[vector],
                           pose[14]->rows[vector]);
  const __m512 r3 = QuadOf(pose[3]->rows[vector], pose[7]->rows[vector], pose[11]->rows[vector],
                           pose[15]->rows[vector]);
  const __m512 t0 = _mm512_unpacklo_ps(r0, r1);
  const __m512 t1 = _mm512_unpackhi_ps(r0, r1);
  const __m512 t2 = _mm512_unpacklo_ps(r2, r3);
  const __m512 t3 = _mm512_unpackhi_ps(r2, r3);
  return LaneVectors{_mm512_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0)),
                     _mm512_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2)),
                     _mm512_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0))};
}

// p = p + weight * (offset.x * X + offset.y * Y + offset.z * Z + position), lane by lane, in the
// order of AddWeightedBonePoint.
QUARNEL_AVX512_INLINE void AddWeightLanes(LaneVectors& p, const BlockGroup& group, std::size_t k,
                                        const PaddedPose* poses) {
  const PaddedPose* pose[kLanes];
  for (int lane = 0; lane < kLanes; ++lane) {
    pose[lane] = &poses[group.bone[k + lane]];
  }
  const LaneVectors xAxis = GatherPoseVector(pose, 0);
  const LaneVectors yAxis = GatherPoseVector(pose, 1);
  const LaneVectors zAxis = GatherPoseVector(pose, 2);
  const LaneVectors position = GatherPoseVector(pose, 3);
  const __m512 ox = _mm512_loadu_ps(&group.offsetX[k]);
  const __m512 oy = _mm512_loadu_ps(&group.offsetY[k]);
  const __m512 oz = _mm512_loadu_ps(&group.offsetZ[k]);
  const __m512 weight = _mm512_loadu_ps(&group.weight[k]);

  const __m512 rx = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(ox, xAxis.x), _mm512_mul_ps(oy, yAxis.x)),
                                  _mm512_mul_ps(oz, zAxis.x));
  const __m512 ry = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(ox, xAxis.y), _mm512_mul_ps(oy, yAxis.y)),
                                  _mm512_mul_ps(oz, zAxis.y));
  const __m512 rz = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(ox, xAxis.z), _mm512_mul_ps(oy, yAxis.z)),
                                  _mm512_mul_ps(oz, zAxis.z));
  p.x = _mm512_add_ps(p.x, _mm512_mul_ps(weight, _mm512_add_ps(rx, position.x)));
  p.y = _mm512_add_ps(p.y, _mm512_mul_ps(weight, _mm512_add_ps(ry, position.y)));
  p.z = _mm512_add_ps(p.z, _mm512_mul_ps(weight, _mm512_add_ps(rz, position.z)));
}

// _mm512_min_ps(p, m) is "p < m ? p : m": p replaces m only when strictly smaller, and never
// when it is NaN, exactly as in BoundsAddPoint. Likewise for the maximum.
QUARNEL_AVX512_INLINE void WidenByGroup(const BlockGroup& group, const FramePoses& frames, LaneExtremes* extremes) {
  const std::size_t blockStride = static_cast<std::size_t>(group.weightCount) * kLanes;
  for (std::size_t block = 0; block < group.blockCount; ++block) {
    for (int f = 0; f < frames.frameCount; ++f) {
      const PaddedPose* poses = frames.PosesOf(f);
      LaneVectors p{_mm512_setzero_ps(), _mm512_setzero_ps(), _mm512_setzero_ps()};
      for (int j = 0; j < group.weightCount; ++j) {
        AddWeightLanes(p, group, block * blockStride + static_cast<std::size_t>(j) * kLanes, poses);
      }
      LaneVectors& low = extremes[f].low;
      LaneVectors& high = extremes[f].high;
      low = LaneVectors{_mm512_min_ps(p.x, low.x), _mm512_min_ps(p.y, low.y), _mm512_min_ps(p.z, low.z)};
      high = LaneVectors{_mm512_max_ps(p.x, high.x), _mm512_max_ps(p.y, high.y), _mm512_max_ps(p.z, high.z)};
    }
  }
}

QUARNEL_AVX512 void WidenAllGroups(const std::vector<BlockGroup>& groups, const FramePoses& frames,
                                 float lanes[kMaxFramesPerPass][6][kLanes]) {
  LaneExtremes extremes[kMaxFramesPerPass];
  for (int f = 0; f < frames.frameCount; ++f) {
    const LaneVectors origin{_mm512_setzero_ps(), _mm512_setzero_ps(), _mm512_setzero_ps()};
    extremes[f] = LaneExtremes{origin, origin};
  }
  for (const BlockGroup& group : groups) {
    WidenByGroup(group, frames, extremes);
  }
  for (int f = 0; f < frames.frameCount; ++f) {
    _mm512_storeu_ps(lanes[f][0], extremes[f].low.x);
    _mm512_storeu_ps(lanes[f][1], extremes[f].low.y);
    _mm512_storeu_ps(lanes[f][2], extremes[f].low.z);
    _mm512_storeu_ps(lanes[f][3], extremes[f].high.x);
    _mm512_storeu_ps(lanes[f][4], extremes[f].high.y);
    _mm512_storeu_ps(lanes[f][5], extremes[f].high.z);
  }
}

}  // namespace

void BoundsOfGroupsAvx512(const std::vector<BlockGroup>& groups, const FramePoses& frames, FrameBounds* bounds) {
  float lanes[kMaxFramesPerPass][6][kLanes];
  WidenAllGroups(groups, frames, lanes);
  for (int f = 0; f < frames.frameCount; ++f) {
    bounds[f] = FrameBounds{};
    WidenByLaneExtremes(bounds[f], lanes[f][0], kLanes);
  }
}

#endif
