// Decides which bones go into the output files and renumbers the weights to match.
#pragma once

#include "core/Converter.h"

// A bone is kept when a remaining weight above zero uses it, when its name begins with "tag_"
// (ASCII case ignored) and goes on after that, or when it is an ancestor of a kept bone, as
// far as one pass from the last bone down to the first reaches. Kept bones are numbered in
// their input order (boneRemap, -1 for a dropped bone; usedBoneCount counts up from its
// current value). Every weight in use then names its bone by that number; a weight with no
// bone or no weight becomes bone 0, weight 0.
void MarkUsedBones(Converter& converter);
