#include "check/CharacterChecks.h"

#include <vector>

#include "check/AnimationChecks.h"
#include "check/MeshChecks.h"
#include "check/PlacementChecks.h"
#include "check/SkeletonChecks.h"
#include "check/TravelChecks.h"

namespace inspect {

void CheckCharacter(LoadedCharacter& character, uint64_t placementBudget) {
  Findings& findings = character.findings;
  FileFindings skeletonFindings(character.skeletonFile.path, findings);
  FileFindings meshFindings(character.meshFile.path, findings);
  const bool hasSkeleton = character.skeletonFile.readable;
  const bool hasMesh = character.meshFile.readable;
  const int64_t boneCount =
      hasSkeleton ? static_cast<int64_t>(character.skeleton.bones.size()) : -1;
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
      // The poses are read as the skeleton's: both must be sound, and of as many bones.
      if (hasSkeleton && clip.animation.numBones == boneCount &&
          !findings.HasFaultsIn(clip.file.path) &&
          !findings.HasFaultsIn(character.skeletonFile.path)) {
        CheckTravelInPoses(character.skeleton, clip.animation, clipFindings);
      }
    }
  }
  // Placing vertices means trusting every index; with a fault in one of the three files the
  // warnings it could add say nothing new. A faulty clip leaves the other clips' placement be.
  if (!hasSkeleton || !hasMesh || findings.HasFaultsIn(character.skeletonFile.path) ||
      findings.HasFaultsIn(character.meshFile.path)) {
    return;
  }
  std::vector<LoadedClip*> placed;
  std::vector<const Animation*> animations;
  for (LoadedClip& clip : character.clips) {
    if (clip.file.readable && !findings.HasFaultsIn(clip.file.path)) {
      placed.push_back(&clip);
      animations.push_back(&clip.animation);
    }
  }
  const std::vector<std::vector<std::size_t>> frames =
      FramesWithinBudget(character.skeleton, character.mesh, animations, placementBudget);
  for (std::size_t c = 0; c < placed.size(); ++c) {
    LoadedClip& clip = *placed[c];
    FileFindings clipFindings(clip.file.path, findings);
    CheckPlacement(character.skeleton, character.mesh, clip.animation, frames[c], skeletonFindings,
                   clipFindings);
    clip.placement = {clip.animation.frames.size(), frames[c].size(), true, placementBudget};
  }
}

}  // namespace inspect
