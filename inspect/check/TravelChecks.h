// Whether a clip's travel stayed in its poses. quarnel takes a walk's travel out of the poses and
// stores it as root movement only from the bone it takes for the root; a rig whose root bone it
// did not recognise keeps walking in its poses, away from the entity the game moves with the root
// movement. The files do not say which bone was the root, so this is the only sign they give.
#pragma once

#include "Finding.h"
#include "read/GameRecords.h"

namespace inspect {

// Needs a skeleton and a clip of as many bones, both free of faults. Warns (travel-in-poses, in
// the clip's findings) when the clip stores no root movement in any frame while a bone travels,
// from the first frame to the last in model space, as far as quarnel takes out of a root bone's
// poses on its own; of the topmost such bones (none above them travels that far), names the one
// that travels farthest.
void CheckTravelInPoses(const Skeleton& skeleton, const Animation& animation,
                        FileFindings& findings);

}  // namespace inspect
