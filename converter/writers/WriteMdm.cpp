#include "writers/WriteMdm.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>

#include "core/FileIo.h"
#include "core/OutputFile.h"
#include "core/RecordSizes.h"
#include "core/WeightsInUse.h"
#include "writers/BuiltFile.h"
#include "writers/ByteBuffer.h"
#include "writers/FileSignature.h"

namespace {

using namespace mdm;

// Counts and absolute block offsets. Every field is a signed 32-bit integer on disk.
struct MdmLayout {
  uint64_t surfaces = 0;
  uint64_t triangles = 0;
  uint64_t vertices = 0;
  uint64_t weights = 0;
  uint64_t ofsSurfaces = kHeaderSize;
  uint64_t ofsTriangles = 0;
  uint64_t ofsVertices = 0;
  uint64_t ofsWeights = 0;
  uint64_t fileSize = 0;
};

const Vertex& SourceVertex(const Converter& converter, const SurfaceVertex& surfaceVertex) {
  return *converter.vertices[surfaceVertex.vertexIndex];
}

// The counts come from the surfaces' own lists, so the offsets always match where the
// blocks land; they equal totalTriangles and totalSurfaceVertices.
MdmLayout ComputeLayout(const Converter& converter) {
  MdmLayout layout;
  layout.surfaces = converter.surfaces.size();
  for (const auto& surface : converter.surfaces) {
    layout.triangles += surface->surfaceTriangles.size();
    layout.vertices += surface->surfaceVertices.size();
    for (const auto& surfaceVertex : surface->surfaceVertices) {
      layout.weights += WeightsInUse(SourceVertex(converter, *surfaceVertex));
    }
  }
  layout.ofsTriangles = layout.ofsSurfaces + kSurfaceSize * layout.surfaces;
  layout.ofsVertices = layout.ofsTriangles + kTriangleSize * layout.triangles;
  layout.ofsWeights = layout.ofsVertices + kVertexSize * layout.vertices;
  layout.fileSize = layout.ofsWeights + kWeightSize * layout.weights;
  return layout;
}

void PutHeader(ByteCursor& out, const MdmLayout& layout) {
  out.PutUint32(kFileSignature);
  out.PutInt32(kMdmVersion);
  out.PutInt32(static_cast<int32_t>(layout.surfaces));
  out.PutInt32(static_cast<int32_t>(layout.triangles));
  out.PutInt32(static_cast<int32_t>(layout.vertices));
  out.PutInt32(static_cast<int32_t>(layout.ofsSurfaces));
  out.PutInt32(static_cast<int32_t>(layout.ofsTriangles));
  out.PutInt32(static_cast<int32_t>(layout.ofsVertices));
  out.PutInt32(static_cast<int32_t>(layout.ofsWeights));
}

// Each entry gives its vertex count before its triangle count, and its vertex offset first.
void PutSurfaceTable(ByteCursor& out, const Converter& converter, const MdmLayout& layout) {
  uint64_t trianglesSoFar = 0;
  uint64_t verticesSoFar = 0;
  for (const auto& surface : converter.surfaces) {
    out.PutInt32(surface->id);
    out.PutInt32(static_cast<int32_t>(surface->surfaceVertices.size()));
    out.PutInt32(static_cast<int32_t>(surface->surfaceTriangles.size()));
    out.PutInt32(static_cast<int32_t>(layout.ofsVertices + kVertexSize * verticesSoFar));
    out.PutInt32(static_cast<int32_t>(layout.ofsTriangles + kTriangleSize * trianglesSoFar));
    trianglesSoFar += surface->surfaceTriangles.size();
    verticesSoFar += surface->surfaceVertices.size();
  }
}

// Corners in reverse order: the stored winding is the one the face normals were built for.
void PutTriangles(ByteCursor& out, const Converter& converter) {
  for (const auto& surface : converter.surfaces) {
    for (const auto& triangle : surface->surfaceTriangles) {
      out.PutInt32(triangle->corners[2]);
      out.PutInt32(triangle->corners[1]);
      out.PutInt32(triangle->corners[0]);
    }
  }
}

// The vertex and weight blocks in one pass over the surface vertices, each filled through its
// own cursor: the records sit apart in memory, and visiting each source vertex once instead of
// once per block is most of this writer's time. A source vertex split into several surface
// vertices has its weights written once for each.
void PutVerticesAndWeights(ByteCursor& vertexOut, ByteCursor& weightOut,
                           const Converter& converter) {
  int32_t firstWeight = 0;
  for (const auto& surface : converter.surfaces) {
    for (const auto& surfaceVertex : surface->surfaceVertices) {
      const Vertex& vertex = SourceVertex(converter, *surfaceVertex);
      const int32_t weightCount = WeightsInUse(vertex);
      vertexOut.PutFloat(surfaceVertex->u);
      vertexOut.PutFloat(surfaceVertex->v);
      vertexOut.PutVec3(surfaceVertex->normal);
      vertexOut.PutInt32(weightCount);
      vertexOut.PutInt32(firstWeight);
      firstWeight += weightCount;
      for (int32_t k = 0; k < weightCount; ++k) {
        const VertexWeight& weight = *vertex.weights[k];
        weightOut.PutInt32(weight.bone);
        weightOut.PutVec3(weight.offset);
        weightOut.PutFloat(weight.weight);
      }
    }
  }
}

}  // namespace

bool WriteMdm(const Converter& converter) {
  const std::string path = FormatMessage("%s%s", converter.baseName.c_str(), ".mdm");
  const MdmLayout layout = ComputeLayout(converter);
  if (layout.fileSize > kLargestAddressableFile) {
    return ReportCannotWrite(path, EFBIG);
  }

  ByteBuffer buffer(static_cast<std::size_t>(layout.fileSize));
  ByteCursor header = buffer.Block(0, layout.ofsSurfaces);
  ByteCursor surfaceTable = buffer.Block(layout.ofsSurfaces, layout.ofsTriangles);
  ByteCursor triangles = buffer.Block(layout.ofsTriangles, layout.ofsVertices);
  ByteCursor vertices = buffer.Block(layout.ofsVertices, layout.ofsWeights);
  ByteCursor weights = buffer.Block(layout.ofsWeights, layout.fileSize);
  PutHeader(header, layout);
  PutSurfaceTable(surfaceTable, converter, layout);
  PutTriangles(triangles, converter);
  PutVerticesAndWeights(vertices, weights, converter);
  const bool filled = header.Filled() && surfaceTable.Filled() && triangles.Filled() &&
                      vertices.Filled() && weights.Filled();
  return WriteBuiltFile(path, buffer, filled);
}
