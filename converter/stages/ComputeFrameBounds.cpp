#include "stages/ComputeFrameBounds.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stages/SkinSourceVertex.h"

namespace {

// The triangle corners of every surface, in the order the box is widened, each as the source
// vertex it places, plus the distinct source vertices they name. A position depends only on
// its source vertex, so each is placed once per frame however many corners share it.
struct CornerWalk {
  std::vector<int32_t> cornerVertices;
  std::vector<int32_t> distinctVertices;
};

// A corner that names no surface vertex, or a surface vertex that names no source vertex,
// is left out: it has no position.
int SourceVertexOfCorner(const Converter& converter, const Surface& surface, int corner) {
  if (corner < 0 || static_cast<std::size_t>(corner) >= surface.surfaceVertices.size()) {
    return -1;
  }
  const int vertexIndex = surface.surfaceVertices[corner]->vertexIndex;
  if (vertexIndex < 0 || static_cast<std::size_t>(vertexIndex) >= converter.vertices.size()) {
    return -1;
  }
  return vertexIndex;
}

CornerWalk BuildCornerWalk(const Converter& converter) {
  CornerWalk walk;
  std::vector<bool> seen(converter.vertices.size(), false);
  for (const auto& surface : converter.surfaces) {
    for (const auto& triangle : surface->surfaceTriangles) {
      for (int corner : triangle->corners) {
        const int vertexIndex = SourceVertexOfCorner(converter, *surface, corner);
        if (vertexIndex < 0) {
          continue;
        }
        walk.cornerVertices.push_back(vertexIndex);
        if (!seen[vertexIndex]) {
          seen[vertexIndex] = true;
          walk.distinctVertices.push_back(vertexIndex);
        }
      }
    }
  }
  return walk;
}

FrameBounds BoundsOfFrame(const Converter& converter, const Frame& frame, const CornerWalk& walk,
                          std::vector<Vec3>& positions) {
  for (int32_t vertexIndex : walk.distinctVertices) {
    positions[vertexIndex] = SkinSourceVertex(*converter.vertices[vertexIndex], frame);
  }
  FrameBounds bounds;  // the single point (0, 0, 0): every box holds the model's origin
  for (int32_t vertexIndex : walk.cornerVertices) {
    BoundsAddPoint(bounds, positions[vertexIndex]);
  }
  BoundsUpdateRadius(bounds);
  return bounds;
}

}  // namespace

void ComputeFrameBounds(Converter& converter) {
  converter.frameBounds.assign(converter.frames.size(), FrameBounds{});
  const CornerWalk walk = BuildCornerWalk(converter);
  std::vector<Vec3> positions(converter.vertices.size());
  for (std::size_t i = 0; i < converter.frames.size(); ++i) {
    converter.frameBounds[i] = BoundsOfFrame(converter, *converter.frames[i], walk, positions);
  }
}
