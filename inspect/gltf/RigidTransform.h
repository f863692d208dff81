// A rotation and a translation in double precision, for the bind pose recovery's arithmetic
// (Eigen), convertible to and from the glTF side's GltfAffine.
#pragma once

#include <Eigen/Geometry>

#include "GltfAffine.h"

namespace inspect {

struct RigidTransform {
  Eigen::Matrix3d rotation = Eigen::Matrix3d::Identity();
  Eigen::Vector3d translation = Eigen::Vector3d::Zero();

  Eigen::Vector3d Apply(const Eigen::Vector3d& point) const {
    return rotation * point + translation;
  }
  RigidTransform Then(const RigidTransform& inner) const {
    return {rotation * inner.rotation, rotation * inner.translation + translation};
  }
  RigidTransform Inverse() const {
    const Eigen::Matrix3d back = rotation.transpose();
    return {back, -(back * translation)};
  }
};

inline RigidTransform RigidFromAffine(const GltfAffine& affine) {
  RigidTransform rigid;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) rigid.rotation(r, c) = affine.linear[r][c];
    rigid.translation(r) = affine.translation[r];
  }
  return rigid;
}

inline GltfAffine AffineFromRigid(const RigidTransform& rigid) {
  GltfAffine affine;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) affine.linear[r][c] = rigid.rotation(r, c);
    affine.translation[r] = rigid.translation(r);
  }
  return affine;
}

}  // namespace inspect
