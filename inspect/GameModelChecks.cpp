#include "GameModelChecks.h"

namespace inspect {
namespace {

bool HasFaultsIn(const std::vector<Finding>& findings, const std::string& file) {
  for (const Finding& finding : findings) {
    if (finding.severity == Severity::Fault && finding.file == file) {
      return true;
    }
  }
  return false;
}

}  // namespace

void CheckCharacter(LoadedCharacter& character) {
  std::vector<Finding>& findings = character.findings;
  FileFindings skeletonFindings(character.skeletonFile.path, findings);
  FileFindings meshFindings(character.meshFile.path, findings);
  const bool hasSkeleton = character.skeletonFile.readable;
  const bool hasMesh = character.meshFile.readable;
  const int64_t boneCount = hasSkeleton ? static_cast<int64_t>(character.skeleton.bones.size()) : -1;
  if (hasSkeleton) {
    CheckSkeleton(character.skeleton, skeletonFindings);
  }
  if (hasMesh) {
    CheckMesh(character.mesh, boneCount, meshFindings);
  }
  for (const LoadedClip& clip : character.clips) {
    if (clip.file.readable) {
      FileFindings clipFindings(clip.file.path, findings);
      CheckAnimation(clip.animation, {boneCount, character.skeletonFile.path}, clipFindings);
    }
  }
  // Placing vertices means trusting every index; with a fault in one of the three files the
  // warnings it could add say nothing new. A faulty clip leaves the other clips' placement be.
  if (!hasSkeleton || !hasMesh || HasFaultsIn(findings, character.skeletonFile.path) ||
      HasFaultsIn(findings, character.meshFile.path)) {
    return;
  }
  for (const LoadedClip& clip : character.clips) {
    if (clip.file.readable && !HasFaultsIn(findings, clip.file.path)) {
      FileFindings clipFindings(clip.file.path, findings);
      CheckPlacement(character.skeleton, character.mesh, clip.animation, skeletonFindings, clipFindings);
    }
  }
}

}  // namespace inspect
