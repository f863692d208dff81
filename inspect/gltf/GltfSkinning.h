// glTF's skinning of a GltfSkinnedScene, worked out as a viewer does it: each joint's world
// transform from the top joints down, times its inverse bind matrix, blended by the vertex's
// influences. Used for the inverse bind matrices themselves and for the fidelity figures.
#pragma once

#include <cstddef>
#include <vector>

#include "GltfAffine.h"
#include "GltfSkinnedScene.h"

namespace inspect {

// Every joint's local pose in a frame of a clip: its key there, or its rest pose when it has no
// keys.
std::vector<GltfNodePose> JointPosesAt(const std::vector<GltfJoint>& joints, std::size_t clip,
                                       std::size_t frame);
std::vector<GltfNodePose> JointRestPoses(const std::vector<GltfJoint>& joints);

// World transforms for the given local poses. A joint whose parent chain does not end is taken
// as a top joint, so no input loops.
std::vector<GltfAffine> JointWorldTransforms(const std::vector<GltfJoint>& joints,
                                             const std::vector<GltfNodePose>& localPoses);

// World transform times inverse bind matrix, per joint: what a vertex's influences blend.
std::vector<GltfAffine> SkinningMatrices(const std::vector<GltfJoint>& joints,
                                         const std::vector<GltfAffine>& worldTransforms);

GltfPoint SkinnedGltfPosition(const GltfVertex& vertex,
                              const std::vector<GltfAffine>& skinningMatrices);

}  // namespace inspect
