#include "core/ModelValidation.h"

#include "core/FatalError.h"
#include "core/FileIo.h"

namespace {

bool IsBoneOrNone(int32_t bone, std::size_t boneCount) {
  return bone == -1 || (bone >= 0 && static_cast<std::size_t>(bone) < boneCount);
}

void CheckParents(const Converter& converter) {
  const std::size_t boneCount = converter.bones.size();
  for (std::size_t i = 0; i < boneCount; ++i) {
    const int32_t parent = converter.bones[i]->parent;
    if (!IsBoneOrNone(parent, boneCount)) {
      FatalError(FormatMessage("Bad parent %d for bone %zu", parent, i));
    }
  }
}

void CheckWeights(const Converter& converter) {
  const std::size_t boneCount = converter.bones.size();
  for (std::size_t v = 0; v < converter.vertices.size(); ++v) {
    const Vertex& vertex = *converter.vertices[v];
    for (int32_t j = 0; j < vertex.numWeights; ++j) {
      const int32_t bone = vertex.weights[static_cast<std::size_t>(j)]->bone;
      if (!IsBoneOrNone(bone, boneCount)) {
        FatalError(FormatMessage("Bad bone %d in weight %d of vertex %zu", bone, j, v));
      }
    }
  }
}

void CheckCorners(const Converter& converter) {
  const std::size_t vertexCount = converter.vertices.size();
  for (std::size_t t = 0; t < converter.triangles.size(); ++t) {
    const Triangle& triangle = *converter.triangles[t];
    for (int corner = 0; corner < 3; ++corner) {
      const int32_t vertex = triangle.corners[corner].vertex;
      if (vertex < 0 || static_cast<std::size_t>(vertex) >= vertexCount) {
        FatalError(FormatMessage("Bad vertex %d in corner %d of triangle %zu", vertex, corner, t));
      }
    }
  }
}

}  // namespace

void CheckModelIndices(const Converter& converter) {
  CheckParents(converter);
  CheckWeights(converter);
  CheckCorners(converter);
}
