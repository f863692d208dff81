#include "stages/support/FrameBoundsKernels.h"

#if defined(QUARNEL_X86_FRAME_BOUNDS)

#include <emmintrin.h>

#include <cstddef>

#include "stages/support/FrameBoundsLanes.h"

// Four frames at once, on the instruction set every x86-64 processor has.

namespace {

constexpr int kLanes = 4;

struct LaneVectors {
  __m128 x, y, z;
};

__m128 PoseNumber(const float* pose, int n) { return _mm_loadu_ps(pose + n * kLanes); }

// p = p + weight * (offset.x * X + offset.y * Y + offset.z * Z + position) in every lane, in the
// order of AddWeightedBonePoint.
void AddWeight(LaneVectors& p, const PlacingWeight& w, const float* pose) {
  const __m128 ox = _mm_set1_ps(w.offsetX);
  const __m128 oy = _mm_set1_ps(w.offsetY);
  const __m128 oz = _mm_set1_ps(w.offsetZ);
  const __m128 weight = _mm_set1_ps(w.weight);
  const __m128 rx = _mm_add_ps(
      _mm_add_ps(_mm_mul_ps(ox, PoseNumber(pose, 0)), _mm_mul_ps(oy, PoseNumber(pose, 3))),
      _mm_mul_ps(oz, PoseNumber(pose, 6)));
  const __m128 ry = _mm_add_ps(
      _mm_add_ps(_mm_mul_ps(ox, PoseNumber(pose, 1)), _mm_mul_ps(oy, PoseNumber(pose, 4))),
      _mm_mul_ps(oz, PoseNumber(pose, 7)));
  const __m128 rz = _mm_add_ps(
      _mm_add_ps(_mm_mul_ps(ox, PoseNumber(pose, 2)), _mm_mul_ps(oy, PoseNumber(pose, 5))),
      _mm_mul_ps(oz, PoseNumber(pose, 8)));
  p.x = _mm_add_ps(p.x, _mm_mul_ps(weight, _mm_add_ps(rx, PoseNumber(pose, 9))));
  p.y = _mm_add_ps(p.y, _mm_mul_ps(weight, _mm_add_ps(ry, PoseNumber(pose, 10))));
  p.z = _mm_add_ps(p.z, _mm_mul_ps(weight, _mm_add_ps(rz, PoseNumber(pose, 11))));
}

}  // namespace

// _mm_min_ps(p, m) is "p < m ? p : m": p replaces m only when strictly smaller, and never when
// it is NaN, exactly as in BoundsAddPoint. Likewise for the maximum.
void BoundsOfFramesSse2(const PlacingWeights& weights, const float* poseLanes, int frameCount,
                        FrameBounds* bounds) {
  const LaneVectors origin{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
  LaneVectors low = origin;
  LaneVectors high = origin;
  const PlacingWeight* all = weights.weights.data();
  for (std::size_t v = 0; v < weights.VertexCount(); ++v) {
    LaneVectors p = origin;
    for (std::size_t i = weights.first[v]; i < weights.first[v + 1]; ++i) {
      AddWeight(p, all[i],
                poseLanes + static_cast<std::size_t>(all[i].bone) * kPoseNumbers * kLanes);
    }
    low = LaneVectors{_mm_min_ps(p.x, low.x), _mm_min_ps(p.y, low.y), _mm_min_ps(p.z, low.z)};
    high = LaneVectors{_mm_max_ps(p.x, high.x), _mm_max_ps(p.y, high.y), _mm_max_ps(p.z, high.z)};
  }
  float lanes[6][kLanes];
  _mm_storeu_ps(lanes[0], low.x);
  _mm_storeu_ps(lanes[1], low.y);
  _mm_storeu_ps(lanes[2], low.z);
  _mm_storeu_ps(lanes[3], high.x);
  _mm_storeu_ps(lanes[4], high.y);
  _mm_storeu_ps(lanes[5], high.z);
  SetBoundsFromLanes(bounds, frameCount, lanes[0], kLanes);
}

#endif
