// Turns every bone pose of every frame a quarter turn about the Z axis.
#pragma once

#include "core/Converter.h"

// (x, y, z) becomes (-y, x, z) for each bone frame's position and its three axes. Vertex
// weight offsets are in bone space and stay as they are.
void RotateFramesAboutZ(Converter& converter);
