// Picks the bone that carries the model's movement through space.
#pragma once

#include <string>

#include "core/Converter.h"

// rootBone becomes the first bone named rootBoneName when the "root" word gave one, else the
// first named "origin", or failing that the first named "Bip01" (whole names, ASCII letter case
// ignored), or -1 when none exists.
void FindRootBone(Converter& converter);

// "" when the "root" word gave no name or one that a bone has; else why the run cannot go on,
// with the names nearest the one given: "no bone named "Hps"; the closest are "Hips", ...".
std::string CheckRootBoneName(const Converter& converter);
