#include "writers/BoneFrameToParentSpace.h"

#include <cstddef>

namespace {

// L = A x B^T, with B^T taken from a transposed copy: L[r][s] = sum over c of
// A[r][c] * B^T[c][s], the terms added in order of c. Row r of L is A's axis r in B's axes.
Mat3 TimesTransposed(const Mat3& a, const Mat3& b) {
  Mat3 bTransposed = b;
  Mat3Transpose(bTransposed);
  Mat3 product;
  for (int r = 0; r < 3; ++r) {
    for (int s = 0; s < 3; ++s) {
      product.rows[r][s] = a.rows[r][0] * bTransposed.rows[0][s] +
                           a.rows[r][1] * bTransposed.rows[1][s] +
                           a.rows[r][2] * bTransposed.rows[2][s];
    }
  }
  return product;
}

// The parent's pose in the frame, or null for a bone without parent. The loader rejects a
// parent that names no bone; one that gets here anyway is treated as no parent.
const BoneFrame* ParentPose(const Converter& converter, const Frame& frame, int boneIndex) {
  const int32_t parent = converter.bones[boneIndex]->parent;
  if (parent < 0 || static_cast<std::size_t>(parent) >= frame.boneFrames.size()) {
    return nullptr;
  }
  return frame.boneFrames[parent].get();
}

}  // namespace

ParentSpacePose BoneFrameToParentSpace(const Converter& converter, int frameIndex,
                                       int boneIndex) {
  const Frame& frame = *converter.frames[frameIndex];
  const BoneFrame& pose = *frame.boneFrames[boneIndex];
  const Mat3 axes = BoneFrameAxes(pose);
  const BoneFrame* parentPose = ParentPose(converter, frame, boneIndex);

  ParentSpacePose result;
  if (parentPose == nullptr) {
    result.position = pose.offset;
    result.rotation = QuaternionFromMatrix(axes);
    return result;
  }
  const Mat3 parentAxes = BoneFrameAxes(*parentPose);
  const Vec3 fromParent{pose.offset.x - parentPose->offset.x,
                        pose.offset.y - parentPose->offset.y,
                        pose.offset.z - parentPose->offset.z};
  result.position = Mat3Apply(parentAxes, fromParent);
  result.rotation = QuaternionFromMatrix(TimesTransposed(axes, parentAxes));
  return result;
}
