#include "MemoryScene.h"

#include "HelperObject.h"
#include "MeshObject.h"

MemoryScene::MemoryScene() : root_(std::make_unique<MemoryNode>(this, "Scene Root", nullptr)) {}

MemoryScene::~MemoryScene() = default;

MemoryNode* MemoryScene::AddNode(const std::string& name, MemoryNode* parent) {
  nodes_.push_back(std::make_unique<MemoryNode>(this, name, parent ? parent : root_.get()));
  MemoryNode* node = nodes_.back().get();
  node->MakeObject<HelperObject>();
  return node;
}

MemoryNode* MemoryScene::AddMeshNode(const std::string& name, MeshData mesh, MemoryNode* parent) {
  MemoryNode* node = AddNode(name, parent);
  node->SetObject(std::make_unique<MeshObject>(std::move(mesh)));
  return node;
}

void MemoryScene::SetTime(TimeValue t, bool redraw) {
  currentTime_ = t;
  timeChanges_.push_back({t, redraw});
}

void MemoryScene::WalkScene(ITreeEnumProc* proc) {
  ++walkCount_;
  WalkChildren(root_.get(), proc, 0);
}

void MemoryScene::WalkChildren(MemoryNode* parent, ITreeEnumProc* proc, int depth) {
  // A relinked parent chain that loops never reaches the root; the depth bound keeps a walk
  // finite even if a test builds one by mistake.
  if (depth > static_cast<int>(nodes_.size())) return;
  for (const auto& node : nodes_) {
    if (node->ParentAt(currentTime_) != parent) continue;
    proc->Callback(node.get());
    WalkChildren(node.get(), proc, depth + 1);
  }
}
