#include "writers/WriteMdm.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>

#include "core/FileIo.h"
#include "core/OutputFile.h"
#include "writers/ByteBuffer.h"
#include "writers/FileSignature.h"

namespace {

constexpr uint64_t kHeaderSize = 36;
constexpr uint64_t kSurfaceSize = 20;
constexpr uint64_t kTriangleSize = 12;
constexpr uint64_t kVertexSize = 28;
constexpr uint64_t kWeightSize = 20;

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

// The weights of a source vertex that are written: its first numWeights, held to the array
// so that no count can send the writer past it.
int32_t WrittenWeightCount(const Vertex& vertex) {
  const auto stored = static_cast<int32_t>(vertex.weights.size());
  return std::clamp(vertex.numWeights, int32_t{0}, stored);
}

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
      layout.weights += WrittenWeightCount(SourceVertex(converter, *surfaceVertex));
    }
  }
  layout.ofsTriangles = layout.ofsSurfaces + kSurfaceSize * layout.surfaces;
  layout.ofsVertices = layout.ofsTriangles + kTriangleSize * layout.triangles;
  layout.ofsWeights = layout.ofsVertices + kVertexSize * layout.vertices;
  layout.fileSize = layout.ofsWeights + kWeightSize * layout.weights;
  return layout;
}

void AppendHeader(ByteBuffer& buffer, const MdmLayout& layout) {
  buffer.AppendUint32(kFileSignature);
  buffer.AppendInt32(kMdmVersion);
  buffer.AppendInt32(static_cast<int32_t>(layout.surfaces));
  buffer.AppendInt32(static_cast<int32_t>(layout.triangles));
  buffer.AppendInt32(static_cast<int32_t>(layout.vertices));
  buffer.AppendInt32(static_cast<int32_t>(layout.ofsSurfaces));
  buffer.AppendInt32(static_cast<int32_t>(layout.ofsTriangles));
  buffer.AppendInt32(static_cast<int32_t>(layout.ofsVertices));
  buffer.AppendInt32(static_cast<int32_t>(layout.ofsWeights));
}

// Each entry gives its vertex count before its triangle count, and its vertex offset first.
void AppendSurfaceTable(ByteBuffer& buffer, const Converter& converter,
                        const MdmLayout& layout) {
  uint64_t trianglesSoFar = 0;
  uint64_t verticesSoFar = 0;
  for (const auto& surface : converter.surfaces) {
    buffer.AppendInt32(surface->id);
    buffer.AppendInt32(static_cast<int32_t>(surface->surfaceVertices.size()));
    buffer.AppendInt32(static_cast<int32_t>(surface->surfaceTriangles.size()));
    buffer.AppendInt32(static_cast<int32_t>(layout.ofsVertices + kVertexSize * verticesSoFar));
    buffer.AppendInt32(
        static_cast<int32_t>(layout.ofsTriangles + kTriangleSize * trianglesSoFar));
    trianglesSoFar += surface->surfaceTriangles.size();
    verticesSoFar += surface->surfaceVertices.size();
  }
}

// Corners in reverse order: the stored winding is the one the face normals were built for.
void AppendTriangles(ByteBuffer& buffer, const Converter& converter) {
  for (const auto& surface : converter.surfaces) {
    for (const auto& triangle : surface->surfaceTriangles) {
      buffer.AppendInt32(triangle->corners[2]);
      buffer.AppendInt32(triangle->corners[1]);
      buffer.AppendInt32(triangle->corners[0]);
    }
  }
}

void AppendVertices(ByteBuffer& buffer, const Converter& converter) {
  int32_t firstWeight = 0;
  for (const auto& surface : converter.surfaces) {
    for (const auto& surfaceVertex : surface->surfaceVertices) {
      const int32_t weightCount = WrittenWeightCount(SourceVertex(converter, *surfaceVertex));
      buffer.AppendFloat(surfaceVertex->u);
      buffer.AppendFloat(surfaceVertex->v);
      buffer.AppendVec3(surfaceVertex->normal);
      buffer.AppendInt32(weightCount);
      buffer.AppendInt32(firstWeight);
      firstWeight += weightCount;
    }
  }
}

// A source vertex split into several surface vertices has its weights written once for each.
void AppendWeights(ByteBuffer& buffer, const Converter& converter) {
  for (const auto& surface : converter.surfaces) {
    for (const auto& surfaceVertex : surface->surfaceVertices) {
      const Vertex& vertex = SourceVertex(converter, *surfaceVertex);
      const int32_t weightCount = WrittenWeightCount(vertex);
      for (int32_t k = 0; k < weightCount; ++k) {
        const VertexWeight& weight = *vertex.weights[k];
        buffer.AppendInt32(weight.bone);
        buffer.AppendVec3(weight.offset);
        buffer.AppendFloat(weight.weight);
      }
    }
  }
}

}  // namespace

bool WriteMdm(const Converter& converter) {
  const std::string path = FormatMessage("%s%s", converter.baseName.c_str(), ".mdm");
  const MdmLayout layout = ComputeLayout(converter);
  // Offsets and counts are signed 32-bit on disk; a larger file could not address itself.
  if (layout.fileSize > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    return ReportCannotWrite(path, EFBIG);
  }

  ByteBuffer buffer(static_cast<std::size_t>(layout.fileSize));
  AppendHeader(buffer, layout);
  AppendSurfaceTable(buffer, converter, layout);
  AppendTriangles(buffer, converter);
  AppendVertices(buffer, converter);
  AppendWeights(buffer, converter);
  return WriteOutputFile(path, buffer.Bytes());
}
