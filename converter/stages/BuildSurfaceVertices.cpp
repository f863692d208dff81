#include "stages/BuildSurfaceVertices.h"

#include <cstring>
#include <vector>

#include "core/ModelValidation.h"
#include "stages/TrianglesBySurfaceId.h"
#include "writers/FileSizeBounds.h"

namespace {

// The match tolerance is the float constant 1e-6 widened to double, and the bounds are
// computed in double: 9.999999974752427e-07, not the double 1e-6.
constexpr double kTextureTolerance = static_cast<double>(1e-6f);

bool WithinTolerance(float stored, float wanted) {
  const double low = static_cast<double>(wanted) - kTextureTolerance;
  const double high = static_cast<double>(wanted) + kTextureTolerance;
  const double value = static_cast<double>(stored);
  return low <= value && value <= high;
}

int32_t AddSurfaceVertex(Converter& converter, Surface& surface, const TriangleCorner& corner) {
  const auto index = static_cast<int32_t>(surface.surfaceVertices.size());
  converter.vertexCopies.Append(corner.vertex, index);
  SurfaceVertex& record = surface.surfaceVertices.Add();
  record.vertexIndex = corner.vertex;
  record.u = corner.u;
  record.v = corner.v;
  return index;
}

void AddSurfaceTriangle(Converter& converter, Surface& surface, const Triangle& triangle) {
  SurfaceTriangle record;
  for (int k = 0; k < 3; ++k) {
    const TriangleCorner& corner = triangle.corners[k];
    int32_t index = FindSurfaceVertex(converter, surface, corner.vertex, corner.u, corner.v);
    if (index == -1) {
      index = AddSurfaceVertex(converter, surface, corner);
    }
    record.corners[k] = index;
  }
  surface.surfaceTriangles.Add(record);
}

// Surfaces that share an id take the same triangles and so get the same records: the later
// ones copy the first one's, which keeps the work to the size of the output.
void CopySurfaceRecords(const Surface& from, Surface& to) {
  to.surfaceVertices.reserve(from.surfaceVertices.size());
  for (const SurfaceVertex* record : from.surfaceVertices) {
    to.surfaceVertices.Add(*record);
  }
  to.surfaceTriangles.reserve(from.surfaceTriangles.size());
  for (const SurfaceTriangle* record : from.surfaceTriangles) {
    to.surfaceTriangles.Add(*record);
  }
}

// The working table as building surface would have left it: its records, by source vertex, in
// creation order.
void IndexVertexCopies(Converter& converter, const Surface& surface) {
  converter.vertexCopies.Reset(converter.vertices.size());
  const auto count = static_cast<int32_t>(surface.surfaceVertices.size());
  for (int32_t index = 0; index < count; ++index) {
    converter.vertexCopies.Append(surface.surfaceVertices[index]->vertexIndex, index);
  }
}

// The surface's triangles are those of its group, found beforehand: the same triangles in
// the same order as the plain pass over every triangle takes.
void BuildSurfaceFromGroup(Converter& converter, Surface& surface,
                           const TrianglesBySurfaceId& grouped, int32_t group) {
  converter.vertexCopies.Reset(converter.vertices.size());
  surface.surfaceTriangles.reserve(grouped.GroupEnd(group) - grouped.GroupBegin(group));
  for (const int32_t* t = grouped.GroupBegin(group); t != grouped.GroupEnd(group); ++t) {
    AddSurfaceTriangle(converter, surface, *converter.triangles[*t]);
  }
}

void AddToTotals(Converter& converter, const Surface& surface) {
  converter.totalTriangles += static_cast<int32_t>(surface.surfaceTriangles.size());
  converter.totalSurfaceVertices += static_cast<int32_t>(surface.surfaceVertices.size());
}

}  // namespace

int32_t FindSurfaceVertex(const Converter& converter, const Surface& surface,
                          int32_t vertexIndex, float u, float v) {
  // Candidates in creation order: the tolerance is not transitive, so the first match wins.
  for (const int32_t candidate : converter.vertexCopies.Of(vertexIndex)) {
    const SurfaceVertex& record = *surface.surfaceVertices[candidate];
    if (WithinTolerance(record.u, u) && WithinTolerance(record.v, v)) {
      return candidate;
    }
  }
  return -1;
}

void BuildSurface(Converter& converter, Surface& surface) {
  converter.vertexCopies.Reset(converter.vertices.size());
  for (const auto& triangle : converter.triangles) {
    // The loader already rejects corners that name no vertex; the check keeps this stage
    // from indexing out of bounds should a model reach it some other way.
    if (triangle->surfaceId == surface.id &&
        CornersNameVertices(*triangle, converter.vertices.size())) {
      AddSurfaceTriangle(converter, surface, *triangle);
    }
  }
}

bool SameSurfaceRecords(const Surface& a, const Surface& b) {
  if (a.surfaceVertices.size() != b.surfaceVertices.size() ||
      a.surfaceTriangles.size() != b.surfaceTriangles.size()) {
    return false;
  }
  for (std::size_t j = 0; j < a.surfaceVertices.size(); ++j) {
    const SurfaceVertex& x = *a.surfaceVertices[j];
    const SurfaceVertex& y = *b.surfaceVertices[j];
    if (x.vertexIndex != y.vertexIndex || std::memcmp(&x.u, &y.u, sizeof x.u) != 0 ||
        std::memcmp(&x.v, &y.v, sizeof x.v) != 0) {
      return false;
    }
  }
  for (std::size_t t = 0; t < a.surfaceTriangles.size(); ++t) {
    if (std::memcmp(a.surfaceTriangles[t]->corners, b.surfaceTriangles[t]->corners,
                    sizeof a.surfaceTriangles[t]->corners) != 0) {
      return false;
    }
  }
  return true;
}

void BuildSurfaceVertices(Converter& converter) {
  const TrianglesBySurfaceId grouped = GroupTrianglesBySurfaceId(converter);
  RefuseOutputsTooLargeToWrite(converter, grouped);
  converter.totalTriangles = 0;
  converter.totalSurfaceVertices = 0;
  std::vector<const Surface*> builtOfGroup(grouped.GroupCount(), nullptr);
  bool lastWasCopied = false;
  for (std::size_t i = 0; i < converter.surfaces.size(); ++i) {
    Surface& surface = *converter.surfaces[i];
    const int32_t group = grouped.groupOfSurface[i];
    lastWasCopied = builtOfGroup[group] != nullptr;
    if (lastWasCopied) {
      CopySurfaceRecords(*builtOfGroup[group], surface);
    } else {
      BuildSurfaceFromGroup(converter, surface, grouped, group);
      builtOfGroup[group] = &surface;
    }
    AddToTotals(converter, surface);
  }
  if (lastWasCopied) {
    IndexVertexCopies(converter, *converter.surfaces.back());
  }
}
