#include "stages/support/SkinnedVertexPosition.h"

#include <cstddef>

#include "stages/support/SkinSourceVertex.h"

Vec3 SkinnedVertexPosition(const Converter& converter, const Surface& surface,
                           int surfaceVertexIndex, int frameIndex) {
  // Indices that name nothing place the vertex at the origin rather than reading past an
  // array; the chain itself only passes indices it built.
  if (surfaceVertexIndex < 0 ||
      static_cast<std::size_t>(surfaceVertexIndex) >= surface.surfaceVertices.size() ||
      frameIndex < 0 || static_cast<std::size_t>(frameIndex) >= converter.frames.size()) {
    return Vec3{};
  }
  const int vertexIndex = surface.surfaceVertices[surfaceVertexIndex]->vertexIndex;
  if (vertexIndex < 0 || static_cast<std::size_t>(vertexIndex) >= converter.vertices.size()) {
    return Vec3{};
  }
  return SkinSourceVertex(*converter.vertices[vertexIndex], *converter.frames[frameIndex]);
}
