// The skin's joints: one per .mds bone with the bone's hierarchy and its pose in every frame,
// and the weightless joint that carries the share of a vertex's weight the game leaves out.
#pragma once

#include <cstddef>
#include <vector>

#include "GameFiles.h"
#include "GltfSkinnedScene.h"

namespace inspect {

// A .mda pose as glTF writes a node's: the same position; the conjugate of the stored
// quaternion (the file's turns the parent's axes into the bone's as rows of a matrix, glTF's
// turns vectors), scaled to unit length as glTF requires. A zero quaternion becomes the identity.
GltfNodePose GltfPoseFromBonePose(const BonePose& pose);

// One joint per bone, keyed in every frame and resting in the bind frame. The frames must each
// hold a pose per bone. Inverse bind matrices are set once every joint is there.
std::vector<GltfJoint> BuildBoneJoints(const Skeleton& skeleton, const Animation& animation, std::size_t bindFrame);

// A joint scaled to zero under the axis root: whatever weight it holds places the vertex at
// the origin, which is exactly what the game does with the weight a vertex lacks.
GltfJoint WeightlessJoint();

// Sets every joint's inverse bind matrix from the joints' rest poses.
void SetInverseBindMatrices(std::vector<GltfJoint>& joints);

}  // namespace inspect
