// Splits the source mesh per surface: one SurfaceVertex per distinct (source vertex, u, v)
// that a surface's triangles use, and the surface's triangles rewritten over that list. A
// corner shares the first record of its source vertex within 1e-6 of its coordinates (see
// SurfaceVertexLookup.h).
#pragma once

#include <cstdint>

#include "core/Converter.h"

// Builds one surface's records from a pass over every triangle, as if it were the only
// surface; leaves the totals alone. The plain form of what the stage does for each surface.
void BuildSurface(Converter& converter, Surface& surface);

// Whether two surfaces hold the same records: equal source vertices and coordinates (bit for
// bit) and equal triangles, in the same order. Normals are not compared.
bool SameSurfaceRecords(const Surface& a, const Surface& b);

// Fills every surface's surfaceVertices and surfaceTriangles and the two totals. Runs once:
// it appends to lists that start empty. A surface whose id an earlier surface has gets a copy
// of that surface's records, which is what building it would give. A model whose mesh or
// animation file could not be written is refused first (see FileSizeBounds.h), before the
// memory for its records is spent.
void BuildSurfaceVertices(Converter& converter);
