#include "stages/support/FrameBoundsKernels.h"

#if defined(QUARNEL_X86_FRAME_BOUNDS)

#include <immintrin.h>

#include <cstddef>

#include "stages/support/FrameBoundsLanes.h"

// Eight frames at once. Only these functions are built for AVX2 (by attribute, not by a flag
// for the file), so nothing shared with the rest of the program can pick up AVX2 instructions
// and run on a processor without them. AVX2 does not bring fused multiply-add with it.
#define QUARNEL_AVX2 __attribute__((target("avx2")))
// Small helpers of the innermost loop, where a call would pass their vectors through memory.
#define QUARNEL_AVX2_INLINE QUARNEL_AVX2 inline __attribute__((always_inline))

namespace {

constexpr int kLanes = 8;

struct LaneVectors {
  __m256 x, y, z;
};

QUARNEL_AVX2_INLINE __m256 PoseNumber(const float* pose, int n) {
  return _mm256_loadu_ps(pose + n * kLanes);
}

// p = p + weight * (offset.x * X + offset.y * Y + offset.z * Z + position) in every lane, in the
// order of AddWeightedBonePoint.
QUARNEL_AVX2_INLINE void AddWeight(LaneVectors& p, const PlacingWeight& w, const float* pose) {
  const __m256 ox = _mm256_set1_ps(w.offsetX);
  const __m256 oy = _mm256_set1_ps(w.offsetY);
  const __m256 oz = _mm256_set1_ps(w.offsetZ);
  const __m256 weight = _mm256_set1_ps(w.weight);
  const __m256 rx = _mm256_add_ps(
      _mm256_add_ps(_mm256_mul_ps(ox, PoseNumber(pose, 0)), _mm256_mul_ps(oy, PoseNumber(pose, 3))),
      _mm256_mul_ps(oz, PoseNumber(pose, 6)));
  const __m256 ry = _mm256_add_ps(
      _mm256_add_ps(_mm256_mul_ps(ox, PoseNumber(pose, 1)), _mm256_mul_ps(oy, PoseNumber(pose, 4))),
      _mm256_mul_ps(oz, PoseNumber(pose, 7)));
  const __m256 rz = _mm256_add_ps(
      _mm256_add_ps(_mm256_mul_ps(ox, PoseNumber(pose, 2)), _mm256_mul_ps(oy, PoseNumber(pose, 5))),
      _mm256_mul_ps(oz, PoseNumber(pose, 8)));
  p.x = _mm256_add_ps(p.x, _mm256_mul_ps(weight, _mm256_add_ps(rx, PoseNumber(pose, 9))));
  p.y = _mm256_add_ps(p.y, _mm256_mul_ps(weight, _mm256_add_ps(ry, PoseNumber(pose, 10))));
  p.z = _mm256_add_ps(p.z, _mm256_mul_ps(weight, _mm256_add_ps(rz, PoseNumber(pose, 11))));
}

}  // namespace

// _mm256_min_ps(p, m) is "p < m ? p : m", as in BoundsAddPoint; likewise for the maximum.
QUARNEL_AVX2 void BoundsOfFramesAvx2(const PlacingWeights& weights, const float* poseLanes,
                                     int frameCount, FrameBounds* bounds) {
  const LaneVectors origin{_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
  LaneVectors low = origin;
  LaneVectors high = origin;
  const PlacingWeight* all = weights.weights.data();
  for (std::size_t v = 0; v < weights.VertexCount(); ++v) {
    LaneVectors p = origin;
    for (std::size_t i = weights.first[v]; i < weights.first[v + 1]; ++i) {
      AddWeight(p, all[i],
                poseLanes + static_cast<std::size_t>(all[i].bone) * kPoseNumbers * kLanes);
    }
    low = LaneVectors{_mm256_min_ps(p.x, low.x), _mm256_min_ps(p.y, low.y),
                      _mm256_min_ps(p.z, low.z)};
    high = LaneVectors{_mm256_max_ps(p.x, high.x), _mm256_max_ps(p.y, high.y),
                       _mm256_max_ps(p.z, high.z)};
  }
  float lanes[6][kLanes];
  _mm256_storeu_ps(lanes[0], low.x);
  _mm256_storeu_ps(lanes[1], low.y);
  _mm256_storeu_ps(lanes[2], low.z);
  _mm256_storeu_ps(lanes[3], high.x);
  _mm256_storeu_ps(lanes[4], high.y);
  _mm256_storeu_ps(lanes[5], high.z);
  SetBoundsFromLanes(bounds, frameCount, lanes[0], kLanes);
}

#endif
