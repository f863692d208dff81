/*
 * Walks from the node's object down through its chain of derived objects and returns the first
 * modifier of the wanted class, or null when the chain ends without one.
 */
#include "FindModifier.h"

Modifier* FindModifier(SceneNode* node, ClassId classId) {
  SceneObject* object = node->GetObjectReference();
  while (object != nullptr && object->GetSuperClassId() == kDerivedObjectSuperClass) {
    DerivedObject* derived = object->AsDerivedObject();
    if (derived == nullptr) return nullptr;
    int count = derived->GetNumModifiers();
    for (int k = 0; k < count; ++k) {
      Modifier* modifier = derived->GetModifier(k);
      if (modifier != nullptr && modifier->GetClassId() == classId) return modifier;
    }
    object = derived->GetNextObject();
  }
  return nullptr;
}
