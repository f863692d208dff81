// Records the root bone's travel per frame and, where wanted, takes it out of the poses.
#pragma once

#include "core/Converter.h"

// Stores each frame's root position and its change since the previous frame. The travel is
// then removed from every bone of every frame when removeMovement is set, or when the net
// travel is at least movementThreshold and keepMovement is not set. Without a root bone
// nothing changes.
void ExtractRootMotion(Converter& converter);
