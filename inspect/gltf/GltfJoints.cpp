#include "GltfJoints.h"

#include <cmath>

#include "GltfAffine.h"
#include "GltfSkinning.h"

namespace inspect {

GltfNodePose GltfPoseFromBonePose(const BonePose& pose) {
  GltfNodePose result;
  const double x = -pose.rotation.x, y = -pose.rotation.y, z = -pose.rotation.z, w = pose.rotation.w;
  const double length = std::sqrt(x * x + y * y + z * z + w * w);
  if (length > 0.0 && std::isfinite(length)) {
    result.rotation[0] = static_cast<float>(x / length);
    result.rotation[1] = static_cast<float>(y / length);
    result.rotation[2] = static_cast<float>(z / length);
    result.rotation[3] = static_cast<float>(w / length);
  }
  result.translation[0] = pose.position.x;
  result.translation[1] = pose.position.y;
  result.translation[2] = pose.position.z;
  return result;
}

std::vector<GltfJoint> BuildBoneJoints(const Skeleton& skeleton, const Animation& animation, std::size_t bindFrame) {
  std::vector<GltfJoint> joints(skeleton.bones.size());
  for (std::size_t b = 0; b < joints.size(); ++b) {
    GltfJoint& joint = joints[b];
    joint.name = skeleton.bones[b].name;
    joint.parent = skeleton.bones[b].parent;
    joint.keys.reserve(animation.frames.size());
    for (const AnimationFrame& frame : animation.frames) joint.keys.push_back(GltfPoseFromBonePose(frame.poses[b]));
    joint.rest = joint.keys[bindFrame];
  }
  return joints;
}

GltfJoint WeightlessJoint() {
  GltfJoint joint;
  joint.name = "weightless";
  joint.scale = 0.0f;
  return joint;
}

void SetInverseBindMatrices(std::vector<GltfJoint>& joints) {
  const std::vector<GltfAffine> world = JointWorldTransforms(joints, JointRestPoses(joints));
  for (std::size_t j = 0; j < joints.size(); ++j) AffineToColumnMajor(InvertAffine(world[j]), joints[j].inverseBind);
}

}  // namespace inspect
