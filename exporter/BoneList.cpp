// The bone list: every accepted node, linked to its parent's bone by name.
#include "Brantwick.h"
#include "SceneEnum.h"

// Turns the gathered names into bones and links them, using a linear search by name in which the
// first match wins and a null or unlisted node gives -1.
int Brantwick::BoneIndexOf(SceneNode* node) {
  if (node == nullptr) return -1;
  const char* name = node->GetName();
  std::string nodeName = name ? name : "";
  for (std::size_t i = 0; i < bones.size(); ++i) {
    if (bones[i]->name == nodeName) return static_cast<int>(i);
  }
  return -1;
}

void Brantwick::BuildBones(const std::vector<std::string>& boneNames) {
  for (const std::string& name : boneNames) {
    auto bone = std::make_unique<ExportBone>();
    bone->name = name;
    bones.push_back(std::move(bone));
  }
  // Linking waits until every bone exists, because a parent may stand later in the list than its
  // child.
  for (std::size_t i = 0; i < bones.size(); ++i) {
    sceneEnum->FindNode(bones[i]->name);
    SceneNode* node = sceneEnum->foundNode;
    if (node == nullptr) continue;
    int index = BoneIndexOf(node);
    if (index >= 0) bones[static_cast<std::size_t>(index)]->parent = BoneIndexOf(node->GetParentNode());
  }
}
