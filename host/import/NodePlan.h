// Which of the file's nodes the host shows, and how they hang together. assimp adds nodes
// of its own: a root above the file's top-level nodes, and for FBX pivot helpers named
// "..._$AssimpFbx$_..." above a node. The root is left out when it carries nothing of the
// file (no mesh, no bone or animation names it, and a name assimp makes up, or any name in a
// Collada file, whose root is its visual scene); each pivot
// helper with one child and no mesh is folded into that child's transform.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <assimp/scene.h>

struct PlannedNode {
  std::string name;
  int parent = -1;  // index into the plan's nodes; -1 at the top level
  // The file's node first (it holds the meshes and children), then each helper folded into
  // it, nearest first: the local transform is the product of theirs in this order.
  std::vector<const aiNode*> parts;
  const aiNode* FileNode() const { return parts.front(); }
};

struct NodePlan {
  std::vector<PlannedNode> nodes;  // depth first in file order: parents before children
  // Nodes the file lacks but the host shows (skin bones that name no node), owned here.
  std::vector<std::unique_ptr<aiNode>> madeNodes;
  const aiNode* droppedRoot = nullptr;
  std::map<const aiNode*, int> indexOf;         // every file node shown or folded
  std::map<std::string, const aiNode*> byName;  // the first file node of each name
  // Skin joints scaled to zero, left out with their weights (ZeroScaleJoints.h), in file order.
  std::vector<std::string> zeroScaleJoints;

  // The planned node of the first file node with that name, or -1.
  int IndexOfName(const std::string& name) const;
  bool IsZeroScaleJoint(const std::string& name) const;
};

// Names that bones and animation channels give; a node they name is never left out.
std::set<std::string> NamesInUse(const aiScene& scene);

// fileName: the scene file's name without its folder. The nodes of zeroScaleJoints are left out.
NodePlan PlanNodes(const aiScene& scene, const std::set<std::string>& namesInUse,
                   const std::string& fileName,
                   const std::set<const aiNode*>& zeroScaleJoints = {});

bool IsPivotHelperName(const std::string& name);
