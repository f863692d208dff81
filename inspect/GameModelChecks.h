// The checks that follow reading: every value the format pages constrain, the three files
// against each other, and the warnings a person should see although the files are valid.
//
// The readers have already checked the layout, so every field's byte offset follows from the
// records, and the findings here name it as the readers' do. A record that was not read (its
// file not readable) is left out, and so is every check that needs it.
#pragma once

#include <string>
#include <vector>

#include "Character.h"
#include "Finding.h"
#include "GameFiles.h"
#include "PlacementBudget.h"

namespace inspect {

// Adds to character.findings what is wrong with its readable files: the skeleton and the mesh
// once, every clip against the skeleton, and where the game places the vertices in each clip
// whose file, the skeleton and the mesh are free of faults, within placementBudget for all the
// clips (each clip's placement says which frames were checked; see PlacementBudget.h).
void CheckCharacter(LoadedCharacter& character, uint64_t placementBudget = kPlacementBudget);

// The skeleton a clip is checked against: its bone count (-1 without one) and its file.
struct BonesOfSkeleton {
  int64_t count = -1;
  std::string file;
};

// The parts CheckCharacter runs; boneCount is the .mds's, or -1 without it.
void CheckSkeleton(const Skeleton& skeleton, FileFindings& findings);
void CheckMesh(const Mesh& mesh, int64_t boneCount, FileFindings& findings);
void CheckAnimation(const Animation& animation, const BonesOfSkeleton& skeleton,
                    FileFindings& findings);
// Needs the three records, free of faults: where the game places vertices against the bounds
// the .mda stores, in the given frames. Warnings go to the .mda's findings, and for a bone that
// looks posed relative to a parent left out of the files, to the .mds's.
void CheckPlacement(const Skeleton& skeleton, const Mesh& mesh, const Animation& animation,
                    const std::vector<std::size_t>& frames, FileFindings& skeletonFindings,
                    FileFindings& animationFindings);

// Off 1 by more than this, a quaternion no longer stands for a pure rotation.
constexpr float kQuaternionLengthTolerance = 1e-3f;
// Below this, a vertex has lost a share of its weight a person would notice.
constexpr float kLowWeightSum = 0.9f;

}  // namespace inspect
