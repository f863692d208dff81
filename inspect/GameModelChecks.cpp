#include "GameModelChecks.h"

namespace inspect {

void CheckGameModel(const GameModel& model, const GameFileNames& names,
                    std::vector<Finding>& findings) {
  FileFindings skeletonFindings(names.skeleton, findings);
  FileFindings meshFindings(names.mesh, findings);
  FileFindings animationFindings(names.animation, findings);
  const int64_t boneCount =
      model.hasSkeleton ? static_cast<int64_t>(model.skeleton.bones.size()) : -1;
  if (model.hasSkeleton) {
    CheckSkeleton(model.skeleton, skeletonFindings);
  }
  if (model.hasMesh) {
    CheckMesh(model.mesh, boneCount, meshFindings);
  }
  if (model.hasAnimation) {
    CheckAnimation(model.animation, boneCount, animationFindings);
  }
  // Placing vertices means trusting every index; with a fault anywhere the warnings it could
  // add say nothing new.
  if (model.hasSkeleton && model.hasMesh && model.hasAnimation && !HasFaults(findings)) {
    CheckPlacement(model, skeletonFindings, animationFindings);
  }
}

}  // namespace inspect
