#include "MemoryNode.h"

#include "MemoryScene.h"
#include "ModifiedObject.h"

MemoryNode::MemoryNode(MemoryScene* scene, std::string name, MemoryNode* parent)
    : scene_(scene), name_(std::move(name)), parent_(parent) {}

MemoryNode::~MemoryNode() = default;

SceneNode* MemoryNode::GetParentNode() {
  MemoryNode* parent = parent_.At(scene_->GetTime());
  // Only the scene's root has no parent; it answers itself rather than none.
  return parent ? parent : this;
}

SceneObject* MemoryNode::EvalWorldState(TimeValue t, bool) {
  if (noObject_.At(t)) return nullptr;
  if (auto* modified = dynamic_cast<ModifiedObject*>(object_.get())) return modified->Evaluate(this, t);
  return object_.get();
}

Matrix3 MemoryNode::GetNodeTransform(TimeValue t) {
  Matrix3 local = local_.At(t);
  MemoryNode* parent = parent_.At(t);
  if (parent == nullptr) return local;
  return local * parent->GetNodeTransform(t);
}

Matrix3 MemoryNode::GetObjectTransform(TimeValue t) { return objectOffset_ * GetNodeTransform(t); }

void MemoryNode::SetNoObjectBetween(TimeValue from, TimeValue to) {
  noObject_.SetFrom(from, true);
  noObject_.SetFrom(to + 1, false);
}

void MemoryNode::SetObject(std::unique_ptr<SceneObject> object) { object_ = std::move(object); }
