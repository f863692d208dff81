// Places a surface vertex in one frame from its weights and that frame's bone poses.
#pragma once

#include "core/Converter.h"

// p = sum over the vertex's first numWeights weights of weight * (axes^T * offset + position),
// in float32, in weight order. A weight whose bone is -1 (or names no bone frame) is left
// out of the sum; a vertex with no weights is at the origin.
Vec3 SkinnedVertexPosition(const Converter& converter, const Surface& surface,
                           int surfaceVertexIndex, int frameIndex);
