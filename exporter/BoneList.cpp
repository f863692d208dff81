// The bone list: every accepted node, linked to its parent's bone by name.
#include "Brantwick.h"
#include "SceneEnum.h"

int Brantwick::SearchBoneNamed(const char* name) const {
  const std::string_view wanted(name);
  for (std::size_t i = 0; i < bones.size(); ++i) {
    if (bones[i]->name == wanted) return static_cast<int>(i);
  }
  return -1;
}

int Brantwick::BoneIndexOf(SceneNode* node) {
  if (node == nullptr) return -1;
  const char* name = node->GetName();
  if (name == nullptr) name = "";
  if (indexedBoneCount_ != bones.size() || bones.empty()) return SearchBoneNamed(name);
  const auto found = boneNameIndex_.find(std::string_view(name));
  return found == boneNameIndex_.end() ? -1 : found->second;
}

// emplace keeps the first bone of a name, as the search finds it.
void Brantwick::IndexBoneNames() {
  boneNameIndex_.clear();
  boneNameIndex_.reserve(bones.size());
  for (std::size_t i = 0; i < bones.size(); ++i)
    boneNameIndex_.emplace(bones[i]->name, static_cast<int>(i));
  indexedBoneCount_ = bones.size();
}

void Brantwick::BuildBones(const std::vector<std::string>& boneNames) {
  for (const std::string& name : boneNames) {
    auto bone = std::make_unique<ExportBone>();
    bone->name = name;
    bones.push_back(std::move(bone));
  }
  IndexBoneNames();
  for (std::size_t i = 0; i < bones.size(); ++i) {
    sceneEnum->FindNode(bones[i]->name);
    SceneNode* node = sceneEnum->foundNode;
    if (node == nullptr) continue;
    int index = BoneIndexOf(node);
    if (index >= 0)
      bones[static_cast<std::size_t>(index)]->parent = BoneIndexOf(node->GetParentNode());
  }
}
