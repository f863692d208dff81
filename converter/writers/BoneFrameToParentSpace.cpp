#include "writers/BoneFrameToParentSpace.h"

#include <cstddef>

namespace {

// Row a of one matrix dotted with row b of another, the terms added in order of component.
float RowDot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// L = A x B^T: L[r][s] = sum over c of A[r][c] * B^T[c][s], the terms added in order of c.
// B^T[c][s] is B[s][c], so each entry is row r of A dotted with row s of B, with no transposed
// copy. Row r of L is A's axis r in B's axes.
Mat3 TimesTransposed(const Mat3& a, const Mat3& b) {
  Mat3 product;
  for (int r = 0; r < 3; ++r) {
    const Vec3& row = a.rows[r];
    product.rows[r] = Vec3{RowDot(row, b.rows[0]), RowDot(row, b.rows[1]), RowDot(row, b.rows[2])};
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
  return frame.boneFrames[parent];
}

}  // namespace

ParentSpacePose BoneFrameToParentSpace(const Converter& converter, int frameIndex, int boneIndex) {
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
  const Vec3 fromParent{pose.offset.x - parentPose->offset.x, pose.offset.y - parentPose->offset.y,
                        pose.offset.z - parentPose->offset.z};
  result.position = Mat3Apply(parentAxes, fromParent);
  result.rotation = QuaternionFromMatrix(TimesTransposed(axes, parentAxes));
  return result;
}
