// Gives every surface vertex a unit normal from the frame-0 pose, expressed in the axes of
// the bone of the vertex's first weight.
#pragma once

#include <vector>

#include "core/Converter.h"

// Sets surface.faceNormals: one unit normal per surface triangle in world axes, frame 0,
// (0, 0, 0) for a triangle of zero area. Needs frame 0.
void ComputeFaceNormals(const Converter& converter, Surface& surface);

// The normalised sum of the listed triangles' face normals, each facing direction counted
// once: a face is left out when a later face in the list is within the 0.99 dot threshold.
Vec3 AverageFaceNormals(const Surface& surface, const std::vector<int>& triangleIndices);

// normal in the frame-0 axes of the bone of weight weightIndex of the surface vertex's source
// vertex, normalised. Identity axes when that weight does not exist or names no bone.
Vec3 NormalToBoneSpace(const Converter& converter, const Surface& surface, int surfaceVertexIndex,
                       const Vec3& normal, int weightIndex);

// Fills faceNormals and every SurfaceVertex normal; a surface whose records equal those of an
// earlier surface of its id takes that surface's normals, which are what computing gives. Stops the
// run through FatalError when a surface has triangles but the model has no frame to pose them in.
void ComputeVertexNormals(Converter& converter);
