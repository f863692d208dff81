#include "stages/MarkUsedBones.h"

#include <cstddef>

#include "AsciiCase.h"
#include "core/WeightsInUse.h"

namespace {

bool NamesABone(const Converter& converter, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < converter.bones.size();
}

// A weight counts only when it pulls on a real bone. A bone index outside the bone list is
// treated like -1.
bool WeightUsesBone(const Converter& converter, const VertexWeight& weight) {
  return weight.weight > 0.0f && weight.bone != -1 && NamesABone(converter, weight.bone);
}

// A tag is kept for its name alone; "tag_" by itself names nothing and is not a tag.
bool IsTagBone(const Bone& bone) {
  return bone.name.size() > 4 && BeginsWithIgnoringCase(bone.name, "tag_");
}

void MarkBonesUsedByWeights(Converter& converter) {
  for (const auto& vertex : converter.vertices) {
    const int count = WeightsInUse(*vertex);
    for (int j = 0; j < count; ++j) {
      const VertexWeight& weight = *vertex->weights[j];
      if (WeightUsesBone(converter, weight)) {
        converter.usedBones[weight.bone] = true;
      }
    }
  }
}

void MarkTagBones(Converter& converter) {
  for (std::size_t i = 0; i < converter.bones.size(); ++i) {
    if (IsTagBone(*converter.bones[i])) {
      converter.usedBones[i] = true;
    }
  }
}

// One pass from the last bone down: it reaches every ancestor when parents are listed before
// their children. A parent listed after its child is marked but passes nothing further up.
void MarkAncestorsOfUsedBones(Converter& converter) {
  for (std::size_t i = converter.bones.size(); i-- > 0;) {
    const int parent = converter.bones[i]->parent;
    if (converter.usedBones[i] && parent != -1 && NamesABone(converter, parent)) {
      converter.usedBones[parent] = true;
    }
  }
}

void NumberUsedBones(Converter& converter) {
  converter.boneRemap.assign(converter.bones.size(), -1);
  for (std::size_t i = 0; i < converter.bones.size(); ++i) {
    if (converter.usedBones[i]) {
      converter.boneRemap[i] = converter.usedBoneCount;
      ++converter.usedBoneCount;
    }
  }
}

void RenumberWeights(Converter& converter) {
  for (const auto& vertex : converter.vertices) {
    const int count = WeightsInUse(*vertex);
    for (int j = 0; j < count; ++j) {
      VertexWeight& weight = *vertex->weights[j];
      if (WeightUsesBone(converter, weight)) {
        weight.bone = converter.boneRemap[weight.bone];
      } else {
        weight.bone = 0;
        weight.weight = 0.0f;
      }
    }
  }
}

}  // namespace

void MarkUsedBones(Converter& converter) {
  converter.usedBones.assign(converter.bones.size(), false);
  MarkBonesUsedByWeights(converter);
  MarkTagBones(converter);
  MarkAncestorsOfUsedBones(converter);
  NumberUsedBones(converter);
  RenumberWeights(converter);
}
