// Range checks on the indices a loaded model carries, before any stage uses them.
#pragma once

#include "core/Converter.h"

// Stops the run through FatalError, naming the value and where it stands, when a bone's
// parent or a weight's bone is neither -1 nor a bone index, or a triangle corner names no
// vertex, or when a bone is its own ancestor. A triangle's surface id may match no surface:
// such a triangle is simply unused.
void CheckModelIndices(const Converter& converter);

// True when every corner of the triangle names one of vertexCount vertices.
bool CornersNameVertices(const Triangle& triangle, std::size_t vertexCount);
