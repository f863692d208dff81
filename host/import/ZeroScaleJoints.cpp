#include "ZeroScaleJoints.h"

#include <cmath>
#include <string>

namespace {

// A scale this small is no bone's: far below any a character is given, far above the rounding
// of a zero written through floats.
constexpr double kZeroScale = 1e-6;

bool IsZero(double value) { return std::fabs(value) <= kZeroScale; }

bool HasZeroScale(const aiMatrix4x4& m) {
  const double axes[] = {m.a1, m.a2, m.a3, m.b1, m.b2, m.b3, m.c1, m.c2, m.c3};
  for (double entry : axes) {
    if (!IsZero(entry)) return false;
  }
  return true;
}

// What the clip's scale keys say of the node: none keyed, all zero, or one not zero. Keys of
// other parts do not matter: nothing turned or moved at scale zero shows.
enum class KeyedScale { kNone, kAllZero, kNotZero };

KeyedScale ScaleKeys(const aiAnimation* animation, const aiString& name) {
  if (animation == nullptr) return KeyedScale::kNone;
  KeyedScale keyed = KeyedScale::kNone;
  for (unsigned c = 0; c < animation->mNumChannels; ++c) {
    const aiNodeAnim& channel = *animation->mChannels[c];
    if (channel.mNodeName != name) continue;
    for (unsigned k = 0; k < channel.mNumScalingKeys; ++k) {
      const aiVector3D& scale = channel.mScalingKeys[k].mValue;
      if (!(IsZero(scale.x) && IsZero(scale.y) && IsZero(scale.z))) return KeyedScale::kNotZero;
      keyed = KeyedScale::kAllZero;
    }
  }
  return keyed;
}

// Zero at rest and in every key; or, for an editor that keeps no scale in a bone's rest
// (Blender writes such a joint back at scale 1 with its zero in every key), zero in every key
// of a clip that keys it.
bool IsZeroScaleJoint(const aiNode* node, const aiAnimation* animation) {
  if (node == nullptr || node->mParent == nullptr || node->mNumChildren != 0 ||
      node->mNumMeshes != 0)
    return false;
  const KeyedScale keys = ScaleKeys(animation, node->mName);
  if (keys == KeyedScale::kNotZero) return false;
  return keys == KeyedScale::kAllZero || HasZeroScale(node->mTransformation);
}

}  // namespace

std::set<const aiNode*> FindZeroScaleJoints(const aiScene& scene, const aiAnimation* animation) {
  std::set<const aiNode*> joints;
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh& mesh = *scene.mMeshes[m];
    for (unsigned b = 0; b < mesh.mNumBones; ++b) {
      // The first node of the name, as every lookup of a bone's node finds it.
      const aiNode* node = scene.mRootNode->FindNode(mesh.mBones[b]->mName);
      if (IsZeroScaleJoint(node, animation)) joints.insert(node);
    }
  }
  return joints;
}
