// Picks the bone that carries the model's movement through space.
#pragma once

#include "core/Converter.h"

// rootBone becomes the first bone named "origin", or failing that the first named "Bip01"
// (whole names, ASCII letter case ignored), or -1 when neither exists.
void FindRootBone(Converter& converter);
