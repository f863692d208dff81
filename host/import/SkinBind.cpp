#include "SkinBind.h"

RestPose ComputeRestPose(const NodePlan& plan) {
  RestPose pose;
  Affine aboveTop = plan.droppedRoot ? FromFileMatrix(plan.droppedRoot->mTransformation) : Affine();
  for (const PlannedNode& node : plan.nodes) {
    Affine local;
    for (const aiNode* part : node.parts) local = local * FromFileMatrix(part->mTransformation);
    Affine parentWorld =
        node.parent >= 0 ? pose.world[static_cast<std::size_t>(node.parent)] : aboveTop;
    pose.local.push_back(local);
    pose.world.push_back(local * parentWorld);
  }
  return pose;
}

// Sums, over the mesh's bones, how far offset times rest transform lies from each candidate.
bool BindsThroughMeshNode(const aiMesh& mesh, const Affine& meshWorld, const NodePlan& plan,
                          const RestPose& rest) {
  double fromOrigin = 0.0;
  double fromMeshNode = 0.0;
  for (unsigned b = 0; b < mesh.mNumBones; ++b) {
    int bone = plan.IndexOfName(mesh.mBones[b]->mName.C_Str());
    // A bone without a node has no rest transform to judge by, nor has a zero-scale joint one
    // that says anything of the bind.
    if (bone < 0) continue;
    Affine bound =
        FromFileMatrix(mesh.mBones[b]->mOffsetMatrix) * rest.world[static_cast<std::size_t>(bone)];
    fromOrigin += LargestDifference(bound, Affine());
    fromMeshNode += LargestDifference(bound, meshWorld);
  }
  return !(fromOrigin < fromMeshNode);
}

namespace {

Affine ChooseMeshBind(const aiMesh& mesh, const Affine& meshWorld, const NodePlan& plan,
                      const RestPose& rest) {
  return BindsThroughMeshNode(mesh, meshWorld, plan, rest) ? meshWorld : Affine();
}

bool CheckBoneNames(const aiMesh& mesh, const NodePlan& plan, std::string* error) {
  for (unsigned b = 0; b < mesh.mNumBones; ++b) {
    const std::string name = mesh.mBones[b]->mName.C_Str();
    if (plan.IndexOfName(name) < 0 && !plan.IsZeroScaleJoint(name)) {
      *error = "mesh \"" + std::string(mesh.mName.C_Str()) + "\" has bone \"" + name +
               "\", which names no node";
      return false;
    }
  }
  return true;
}

}  // namespace

bool FindSkinBinding(const aiScene& scene, const NodePlan& plan, const RestPose& rest,
                     SkinBinding* binding, std::string* error) {
  for (std::size_t n = 0; n < plan.nodes.size(); ++n) {
    const aiNode* fileNode = plan.nodes[n].FileNode();
    for (unsigned k = 0; k < fileNode->mNumMeshes; ++k) {
      const aiMesh& mesh = *scene.mMeshes[fileNode->mMeshes[k]];
      if (mesh.mNumBones == 0) continue;
      if (!CheckBoneNames(mesh, plan, error)) return false;
      Affine meshBind = ChooseMeshBind(mesh, rest.world[n], plan, rest);
      binding->meshBind[{static_cast<int>(n), k}] = meshBind;
      for (unsigned b = 0; b < mesh.mNumBones; ++b) {
        int bone = plan.IndexOfName(mesh.mBones[b]->mName.C_Str());
        if (bone < 0) continue;  // a zero-scale joint: no node to place
        // The bone's bind transform undoes its offset: offset^-1, then the mesh's bind.
        binding->boneBind.emplace(
            bone, Inverse(FromFileMatrix(mesh.mBones[b]->mOffsetMatrix)) * meshBind);
      }
    }
  }
  return true;
}
