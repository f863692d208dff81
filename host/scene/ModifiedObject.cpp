#include "ModifiedObject.h"

Modifier* ModifiedObject::GetModifier(int k) {
  if (k < 0 || static_cast<std::size_t>(k) >= modifiers_.size()) return nullptr;
  return modifiers_[static_cast<std::size_t>(k)].get();
}

SceneObject* ModifiedObject::Evaluate(SceneNode* node, TimeValue t) {
  SceneObject* below = next_.get();
  if (auto* modified = dynamic_cast<ModifiedObject*>(below)) below = modified->Evaluate(node, t);
  auto* mesh = dynamic_cast<MeshObject*>(below);
  if (mesh == nullptr) return below;
  if (evaluated_ && evaluatedTime_ == t) return evaluated_.get();
  auto result = std::make_unique<MeshObject>(mesh->mesh);
  result->conversionFails = mesh->conversionFails;
  for (auto it = modifiers_.rbegin(); it != modifiers_.rend(); ++it) (*it)->Deform(node, t, &result->mesh);
  evaluated_ = std::move(result);
  evaluatedTime_ = t;
  return evaluated_.get();
}
