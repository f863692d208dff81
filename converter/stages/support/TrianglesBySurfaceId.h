// The source triangles of each surface id, found in one pass over the triangles instead of
// one pass per surface.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Converter.h"

// Surfaces that share an id share a group. A group lists, in source order, the triangles
// whose surfaceId is its id and whose corners all name vertices; other triangles belong to
// no surface and are in no group.
struct TrianglesBySurfaceId {
  std::vector<int32_t> groupOfSurface;  // per entry of surfaces, in the same order
  std::vector<int32_t> groupStart;      // group g is triangles[groupStart[g]] up to [g + 1]
  std::vector<int32_t> triangles;       // indices into the converter's triangles

  std::size_t GroupCount() const { return groupStart.empty() ? 0 : groupStart.size() - 1; }
  const int32_t* GroupBegin(int32_t group) const { return triangles.data() + groupStart[group]; }
  const int32_t* GroupEnd(int32_t group) const { return triangles.data() + groupStart[group + 1]; }
};

TrianglesBySurfaceId GroupTrianglesBySurfaceId(const Converter& converter);
