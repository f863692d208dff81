// Moves every bone in every frame by the converter's offset.
#pragma once

#include "core/Converter.h"

// When an offset was given, adds it to each bone frame's position, root and children alike.
// Axes, weights and the stored root motion are left unchanged.
void ApplyOffset(Converter& converter);
