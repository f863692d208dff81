// Makes every bone frame's axes orthonormal and keeps the weight offsets pointing at the same
// places in the first frame.
#pragma once

#include "core/Converter.h"

// Each bone frame's axes become unit length and mutually perpendicular, X keeping its
// direction (Mat3Orthonormalize). Each weight offset is taken as coordinates along its bone's
// frame-0 axes as loaded and re-expressed along the new frame-0 axes. A weight whose bone is
// -1 (or names no bone) keeps its offset.
void OrthonormalizeBoneAxes(Converter& converter);
