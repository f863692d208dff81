// Where the game puts bones and vertices: the parent-relative poses of a frame composed into
// model space, and a vertex placed from its weights.
#pragma once

#include <vector>

#include "read/GameRecords.h"

namespace inspect {

// A bone's pose in model space: axes[0..2] are the bone's X, Y, Z axes, position its origin.
struct ModelPose {
  Float3 axes[3];
  Float3 position;
};

// Every bone's model-space pose in one frame, composed from the parent-relative records
// (a parent may stand after its child in the file).
std::vector<ModelPose> ComposeModelPoses(const Skeleton& skeleton, const AnimationFrame& frame);

// Where the game places a vertex: the plain sum over its weights of weight times the weight's
// offset placed in its bone's pose (position + offset.x*X + offset.y*Y + offset.z*Z).
Float3 PlaceVertex(const MeshVertex& vertex, const std::vector<ModelPose>& poses);

// The three axes a stored rotation stands for: axis i is row i of the quaternion's rotation
// matrix, so a bone turned a quarter round Z (X along +Y) is stored as (0, 0, -0.7071, 0.7071).
void AxesFromQuaternion(const Quaternion& rotation, Float3 axes[3]);

}  // namespace inspect
