#include "MemoryScene.h"

#include "HelperObject.h"
#include "MeshObject.h"

MemoryScene::MemoryScene() : root_(std::make_unique<MemoryNode>(this, "Scene Root", nullptr)) {}

MemoryScene::~MemoryScene() = default;

MemoryNode* MemoryScene::AddNode(const std::string& name, MemoryNode* parent) {
  nodes_.push_back(std::make_unique<MemoryNode>(this, name, parent ? parent : root_.get()));
  NoteChange();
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
  std::shared_ptr<const ChildLists> lists = ChildrenAtCurrentTime();
  WalkChildren(*lists, root_.get(), proc, 0);
}

// Each node's children in the order they were added, for the parents of the current time.
std::shared_ptr<const MemoryScene::ChildLists> MemoryScene::ChildrenAtCurrentTime() {
  if (children_ && childrenRevision_ == revision_ && childrenTime_ == currentTime_) return children_;
  auto lists = std::make_shared<ChildLists>();
  for (const auto& node : nodes_) (*lists)[node->ParentAt(currentTime_)].push_back(node.get());
  children_ = std::move(lists);
  childrenRevision_ = revision_;
  childrenTime_ = currentTime_;
  return children_;
}

void MemoryScene::WalkChildren(const ChildLists& lists, MemoryNode* parent, ITreeEnumProc* proc,
                               int depth) {
  // A relinked parent chain that loops never reaches the root; the depth bound keeps a walk
  // finite even if a test builds one by mistake.
  if (depth > static_cast<int>(nodes_.size())) return;
  auto children = lists.find(parent);
  if (children == lists.end()) return;
  for (MemoryNode* node : children->second) {
    proc->Callback(node);
    WalkChildren(lists, node, proc, depth + 1);
  }
}
