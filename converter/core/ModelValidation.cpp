#include "core/ModelValidation.h"

#include <algorithm>
#include <vector>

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

// A game walks from a bone up through its parents until it finds none; a cycle would keep it
// walking for ever. Each walk stops at a bone already known to reach a root, so every bone is
// passed at most twice. The bone named is the lowest-numbered one on any cycle.
void CheckParentCycles(const Converter& converter) {
  enum class Walk : unsigned char { kUnvisited, kOnPath, kReachesRoot };
  const std::size_t boneCount = converter.bones.size();
  std::vector<Walk> state(boneCount, Walk::kUnvisited);
  std::vector<std::size_t> path;
  std::size_t lowestOnCycle = boneCount;
  for (std::size_t first = 0; first < boneCount; ++first) {
    path.clear();
    int32_t bone = static_cast<int32_t>(first);
    while (bone != -1 && state[bone] == Walk::kUnvisited) {
      state[bone] = Walk::kOnPath;
      path.push_back(static_cast<std::size_t>(bone));
      bone = converter.bones[bone]->parent;
    }
    if (bone != -1 && state[bone] == Walk::kOnPath) {
      // The path has come back to one of its own bones: from there on it is the cycle.
      for (auto at = std::find(path.begin(), path.end(), static_cast<std::size_t>(bone));
           at != path.end(); ++at) {
        lowestOnCycle = std::min(lowestOnCycle, *at);
      }
    }
    for (const std::size_t walked : path) {
      state[walked] = Walk::kReachesRoot;
    }
  }
  if (lowestOnCycle < boneCount) {
    FatalError(FormatMessage("Bone %zu is its own ancestor\n", lowestOnCycle));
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

bool CornersNameVertices(const Triangle& triangle, std::size_t vertexCount) {
  for (const TriangleCorner& corner : triangle.corners) {
    if (corner.vertex < 0 || static_cast<std::size_t>(corner.vertex) >= vertexCount) {
      return false;
    }
  }
  return true;
}

void CheckModelIndices(const Converter& converter) {
  CheckParents(converter);
  CheckParentCycles(converter);
  CheckWeights(converter);
  CheckCorners(converter);
}
