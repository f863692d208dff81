#include "place/Placement.h"

#include <cstdint>

#include "place/ParentWalk.h"

namespace inspect {
namespace {

Float3 Scaled(const Float3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
Float3 Sum(const Float3& a, const Float3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// origin + v.x*axes[0] + v.y*axes[1] + v.z*axes[2]
Float3 PlaceInAxes(const Float3& origin, const Float3 axes[3], const Float3& v) {
  return Sum(Sum(Sum(origin, Scaled(axes[0], v.x)), Scaled(axes[1], v.y)), Scaled(axes[2], v.z));
}

// A bone without a usable parent stands in model space as its record says.
ModelPose OwnPose(const AnimationFrame& frame, std::size_t bone) {
  ModelPose pose;
  if (bone >= frame.poses.size()) {
    AxesFromQuaternion(Quaternion(), pose.axes);
    return pose;
  }
  AxesFromQuaternion(frame.poses[bone].rotation, pose.axes);
  pose.position = frame.poses[bone].position;
  return pose;
}

// The bone's record taken from its parent's axes into model space.
ModelPose PoseUnderParent(const ModelPose& parent, const ModelPose& local) {
  ModelPose pose;
  const Float3 origin;
  for (int axis = 0; axis < 3; ++axis) {
    pose.axes[axis] = PlaceInAxes(origin, parent.axes, local.axes[axis]);
  }
  pose.position = PlaceInAxes(parent.position, parent.axes, local.position);
  return pose;
}

}  // namespace

void AxesFromQuaternion(const Quaternion& q, Float3 axes[3]) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  axes[0] = {1.0f - 2.0f * (yy + zz), 2.0f * (xy - wz), 2.0f * (xz + wy)};
  axes[1] = {2.0f * (xy + wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz - wx)};
  axes[2] = {2.0f * (xz - wy), 2.0f * (yz + wx), 1.0f - 2.0f * (xx + yy)};
}

std::vector<ModelPose> ComposeModelPoses(const Skeleton& skeleton, const AnimationFrame& frame) {
  std::vector<ModelPose> poses(skeleton.bones.size());
  std::vector<bool> placed(skeleton.bones.size(), false);
  // Parents first; a bone whose parent is not placed before it (none, or a cycle) stands as its
  // own record says.
  for (std::size_t bone : WalkParentsFirst(skeleton).order) {
    const int32_t parent = skeleton.bones[bone].parent;
    const bool underParent = IsBoneOf(skeleton, parent) && placed[static_cast<std::size_t>(parent)];
    poses[bone] =
        underParent ? PoseUnderParent(poses[static_cast<std::size_t>(parent)], OwnPose(frame, bone))
                    : OwnPose(frame, bone);
    placed[bone] = true;
  }
  return poses;
}

Float3 PlaceVertex(const MeshVertex& vertex, const std::vector<ModelPose>& poses) {
  Float3 sum;
  bool first = true;
  for (const MeshWeight& weight : vertex.weights) {
    // A weight naming no bone of the skeleton places nothing; the checks report it.
    if (weight.bone < 0 || static_cast<std::size_t>(weight.bone) >= poses.size()) {
      continue;
    }
    const ModelPose& pose = poses[static_cast<std::size_t>(weight.bone)];
    const Float3 placed =
        Scaled(PlaceInAxes(pose.position, pose.axes, weight.offset), weight.weight);
    sum = first ? placed : Sum(sum, placed);
    first = false;
  }
  return sum;
}

}  // namespace inspect
