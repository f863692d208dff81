// The checks that follow reading: every value the format pages constrain, the three files
// against each other, and the warnings a person should see although the files are valid.
//
// The readers have already checked the layout, so every field's byte offset follows from the
// records, and the findings here name it as the readers' do. A record that was not read (its
// file not readable) is left out, and so is every check that needs it.
#pragma once

#include <cstdint>

#include "LoadedCharacter.h"
#include "place/PlacementBudget.h"

namespace inspect {

// Adds to character.findings what is wrong with its readable files: the skeleton and the mesh
// once (SkeletonChecks.h, MeshChecks.h), every clip against the skeleton (AnimationChecks.h),
// and where the game places the vertices in each clip whose file, the skeleton and the mesh are
// free of faults (PlacementChecks.h), within placementBudget for all the clips (each clip's
// placement says which frames were checked; see PlacementBudget.h).
void CheckCharacter(LoadedCharacter& character, uint64_t placementBudget = kPlacementBudget);

}  // namespace inspect
