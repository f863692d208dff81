// Measures the box and radius that the skinned mesh fills in every frame.
#pragma once

#include "core/Converter.h"

// frameBounds gets one entry per frame. Each box starts as the single point (0, 0, 0), is
// widened by the skinned position of every triangle corner of every surface, in surface,
// triangle and corner order, and then gets its radius: the distance from its centre to max.
void ComputeFrameBounds(Converter& converter);
