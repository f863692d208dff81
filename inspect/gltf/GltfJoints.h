// The skin's joints: one per .mds bone with the bone's hierarchy, its pose in every frame and
// its rest pose, and the weightless joint that carries the share of a vertex's weight the game
// leaves out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "GltfAffine.h"
#include "GltfAxes.h"
#include "GltfSkinnedScene.h"
#include "read/GameRecords.h"

namespace inspect {

// A .mda pose as glTF writes a node's: the same position; the conjugate of the stored
// quaternion (the file's turns the parent's axes into the bone's as rows of a matrix, glTF's
// turns vectors), scaled to unit length as glTF requires. A zero quaternion becomes the identity.
GltfNodePose GltfPoseFromBonePose(const BonePose& pose);

// A rigid transform as a node's pose (unit quaternion and translation).
GltfNodePose PoseFromRigidAffine(const GltfAffine& transform);

// The skeleton's hierarchy as glTF can hold it: a tree. A bone keeps its parent when that is a
// bone standing before it in a parents-first walk; a bone that closes a cycle becomes a top one
// (the checks refuse such files before they get here; the tree keeps the builder safe anyway).
struct JointTree {
  std::vector<int32_t> parents;           // per bone: its parent, or -1
  std::vector<std::size_t> parentsFirst;  // every bone once, each after its parent
};
JointTree JointTreeOf(const Skeleton& skeleton);

// One joint per bone with the tree's parents, not yet keyed. The rest poses are set afterwards.
std::vector<GltfJoint> BuildBoneJoints(const Skeleton& skeleton, const JointTree& tree);

// Keys every joint in every frame of every clip, in the game's axes. The frames must each hold
// a pose per bone.
void AddJointKeys(const std::vector<const Animation*>& clips, std::vector<GltfJoint>& joints);

// Adds each clip's stored root movement, summed from its first frame, to the keys of every top
// joint (game axes): a character whose travel the converter took out of its poses walks again.
void AddRootTravel(const std::vector<const Animation*>& clips, std::vector<GltfJoint>& joints);

// Rest poses from bind transforms in the game's model space: each joint's relative to its parent's.
void SetRestPosesFromBind(std::vector<GltfJoint>& joints, const std::vector<GltfAffine>& bindWorld);

// Turns the top joints' rest poses and keys into the .glb's axes: the joints carry the change of
// axes themselves, so no node above them reads back as one more bone.
void TurnTopJointsInto(GltfAxes axes, std::vector<GltfJoint>& joints);

// A joint scaled to zero whose origin stays at the scene's: whatever weight it holds places the
// vertex at the origin, which is exactly what the game does with the weight a vertex lacks.
// It hangs from the bones' single top joint when there is one (glTF wants the joints of a skin
// under one root), and stands at the top otherwise.
GltfJoint WeightlessJoint(const std::vector<GltfJoint>& bones);

// Sets every joint's inverse bind matrix from the joints' rest poses.
void SetInverseBindMatrices(std::vector<GltfJoint>& joints);

}  // namespace inspect
