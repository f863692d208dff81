#include "stages/FindRootBone.h"

#include <string>

#include "stages/BoneNames.h"

namespace {

int FirstBoneNamed(const Converter& converter, const std::string& name) {
  for (std::size_t i = 0; i < converter.bones.size(); ++i) {
    if (EqualsIgnoringCase(converter.bones[i]->name, name)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

void FindRootBone(Converter& converter) {
  int root = FirstBoneNamed(converter, "origin");
  if (root == -1) {
    root = FirstBoneNamed(converter, "Bip01");
  }
  converter.rootBone = root;
}
