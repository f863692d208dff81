// Where each skin bone was bound. A bone's offset matrix takes the mesh's points into the
// bone's space at bind time; formats disagree on whether the mesh node's own transform is
// part of that bind (X files: no; FBX and glTF: yes). Each mesh is decided from its data:
// with its bones at rest, offset times bone transform comes out as either the identity or
// the mesh node's transform, and the closer of the two wins.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <assimp/scene.h>

#include "Affine.h"
#include "NodePlan.h"

// File space, before any turn: each planned node's rest local and world transforms.
struct RestPose {
  std::vector<Affine> local;
  std::vector<Affine> world;
};

RestPose ComputeRestPose(const NodePlan& plan);

struct SkinBinding {
  // Per skinned mesh, keyed by (planned node, mesh index): the transform its points are
  // placed by at bind time (the mesh node's rest transform, or the identity).
  std::map<std::pair<int, unsigned>, Affine> meshBind;
  // Per skin bone, the first binding met (nodes in plan order, their meshes in order): the
  // bone's world transform at bind time, in file space.
  std::map<int, Affine> boneBind;
};

// Whether the mesh's points were bound through its node's transform (meshWorld) rather than
// as they stand, judged from the bones that name a node.
bool BindsThroughMeshNode(const aiMesh& mesh, const Affine& meshWorld, const NodePlan& plan,
                          const RestPose& rest);

// Answers false with a reason when a bone names no node.
bool FindSkinBinding(const aiScene& scene, const NodePlan& plan, const RestPose& rest,
                     SkinBinding* binding, std::string* error);
