// Whether the game's placement of the vertices agrees with the bounds the converter stored.
//
// The converter computes each frame's box from the skinned mesh; the game places the same
// vertices from the parent-relative poses. Where the two disagree the game cannot reproduce the
// converter's model. The usual cause: a bone whose parent was left out of the files (a child
// listed before its parent in the .skl) keeps poses relative to that parent, which the game,
// seeing no parent, takes as model space.
#pragma once

#include <cstddef>
#include <vector>

#include "Finding.h"
#include "read/GameRecords.h"

namespace inspect {

// Needs the three records, free of faults: where the game places vertices against the bounds
// the .mda stores, in the given frames. Warnings go to the .mda's findings, and for a bone that
// looks posed relative to a parent left out of the files, to the .mds's.
void CheckPlacement(const Skeleton& skeleton, const Mesh& mesh, const Animation& animation,
                    const std::vector<std::size_t>& frames, FileFindings& skeletonFindings,
                    FileFindings& animationFindings);

}  // namespace inspect
