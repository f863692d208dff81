#include "NodePlan.h"

#include <algorithm>
#include <utility>

#include "ImporterNames.h"
#include "SourceFormat.h"

namespace {

bool IsImporterRootName(const std::string& name, const std::string& fileName) {
  return name.empty() || name[0] == '$' || IsImporterOwnName(name) || name == "RootNode" ||
         name == "ROOT" || name == fileName;
}

bool IsFoldable(const aiNode& node) {
  return IsPivotHelperName(node.mName.C_Str()) && node.mNumMeshes == 0 && node.mNumChildren == 1;
}

struct PendingNode {
  const aiNode* node;
  int parent;
  std::vector<const aiNode*> helpersAbove;  // outermost first
};

void AddPlannedNode(NodePlan* plan, const PendingNode& pending) {
  PlannedNode planned;
  planned.name = pending.node->mName.C_Str();
  // A node without a name cannot be found again by name; it gets one, as a host would give.
  if (planned.name.empty()) planned.name = "unnamed" + std::to_string(plan->nodes.size());
  planned.parent = pending.parent;
  planned.parts.push_back(pending.node);
  for (auto helper = pending.helpersAbove.rbegin(); helper != pending.helpersAbove.rend();
       ++helper) {
    planned.parts.push_back(*helper);
  }
  int index = static_cast<int>(plan->nodes.size());
  for (const aiNode* part : planned.parts) plan->indexOf[part] = index;
  plan->nodes.push_back(std::move(planned));
}

}  // namespace

bool IsPivotHelperName(const std::string& name) {
  return name.find("_$AssimpFbx$_") != std::string::npos;
}

int NodePlan::IndexOfName(const std::string& name) const {
  auto node = byName.find(name);
  if (node == byName.end()) return -1;
  auto index = indexOf.find(node->second);
  return index == indexOf.end() ? -1 : index->second;
}

bool NodePlan::IsZeroScaleJoint(const std::string& name) const {
  return std::find(zeroScaleJoints.begin(), zeroScaleJoints.end(), name) != zeroScaleJoints.end();
}

std::set<std::string> NamesInUse(const aiScene& scene) {
  std::set<std::string> names;
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    for (unsigned b = 0; b < scene.mMeshes[m]->mNumBones; ++b)
      names.insert(scene.mMeshes[m]->mBones[b]->mName.C_Str());
  }
  for (unsigned a = 0; a < scene.mNumAnimations; ++a) {
    for (unsigned c = 0; c < scene.mAnimations[a]->mNumChannels; ++c) {
      names.insert(scene.mAnimations[a]->mChannels[c]->mNodeName.C_Str());
    }
  }
  return names;
}

bool IsIdentity(const aiMatrix4x4& m) { return m.IsIdentity(); }

// A plain node just under the importer's root, named as an importer names its own (in angle
// brackets), that only holds top nodes together: a glTF file's skeleton holder, which glTF
// wants above several top joints. Like the importer's root, it is no node of the scene's.
bool IsTopNodeHolder(const aiNode& node, const std::set<std::string>& namesInUse) {
  const std::string name = node.mName.C_Str();
  return node.mNumMeshes == 0 && name.size() > 2 && name.front() == '<' && name.back() == '>' &&
         IsIdentity(node.mTransformation) && namesInUse.count(name) == 0;
}

// The importer root's children, with each holder among them replaced by its own children.
std::vector<const aiNode*> TopNodes(const aiNode& root, const std::set<std::string>& namesInUse) {
  std::vector<const aiNode*> top;
  for (unsigned c = 0; c < root.mNumChildren; ++c) {
    const aiNode* child = root.mChildren[c];
    if (!IsTopNodeHolder(*child, namesInUse)) {
      top.push_back(child);
      continue;
    }
    for (unsigned g = 0; g < child->mNumChildren; ++g) top.push_back(child->mChildren[g]);
  }
  return top;
}

// Depth first without recursion, children in file order.
NodePlan PlanNodes(const aiScene& scene, const std::set<std::string>& namesInUse,
                   const std::string& fileName, const std::set<const aiNode*>& zeroScaleJoints) {
  NodePlan plan;
  const aiNode* root = scene.mRootNode;
  std::string rootName = root->mName.C_Str();
  // A Collada file's root is its visual scene, which the importer makes a node of whatever it is
  // called (Blender's is "Scene"): no node of the file's either.
  bool dropRoot = root->mNumMeshes == 0 &&
                  (IsImporterRootName(rootName, fileName) || IsColladaScene(scene)) &&
                  namesInUse.count(rootName) == 0;
  std::vector<PendingNode> pending;
  if (dropRoot) {
    plan.droppedRoot = root;
    const std::vector<const aiNode*> top = TopNodes(*root, namesInUse);
    for (auto node = top.rbegin(); node != top.rend(); ++node) pending.push_back({*node, -1, {}});
  } else {
    pending.push_back({root, -1, {}});
  }
  while (!pending.empty()) {
    PendingNode current = std::move(pending.back());
    pending.pop_back();
    plan.byName.emplace(current.node->mName.C_Str(), current.node);
    if (zeroScaleJoints.count(current.node) != 0) {
      plan.zeroScaleJoints.push_back(current.node->mName.C_Str());
      continue;
    }
    if (IsFoldable(*current.node)) {
      current.helpersAbove.push_back(current.node);
      pending.push_back({current.node->mChildren[0], current.parent, current.helpersAbove});
      continue;
    }
    AddPlannedNode(&plan, current);
    int index = static_cast<int>(plan.nodes.size()) - 1;
    for (unsigned c = current.node->mNumChildren; c-- > 0;)
      pending.push_back({current.node->mChildren[c], index, {}});
  }
  return plan;
}
