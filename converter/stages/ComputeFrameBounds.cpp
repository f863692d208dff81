#include "stages/ComputeFrameBounds.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stages/SkinSourceVertex.h"

namespace {

// Everything the per-frame loop reads, laid out flat. A position depends only on its source
// vertex, so each source vertex that some corner uses is placed once per frame (in a slot of
// its own) however many corners share it. Weights are copied out of their separately allocated
// records so the hot loop walks memory in order.
//
// The box is widened once per slot rather than once per corner. That gives the same bits:
// BoundsAddPoint keeps a running minimum and maximum with strict comparisons from a box that
// starts as the single point (+0, +0, +0), so a value seen again changes nothing, NaN changes
// nothing, and among equal values the first one stays. Equal floats have equal bits except the
// two zeros, and there the starting +0 is always first. The result therefore depends only on
// the set of positions, not on how often or in which order they come.
struct BoundsWalk {
  std::vector<std::size_t> slotFirstWeight;  // per slot, then one past the last weight
  std::vector<VertexWeight> weights;        // the weights in use of every slot, in order
};

// A corner that names no surface vertex, or a surface vertex that names no source vertex,
// has no position and is left out.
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

void AppendSlotWeights(const Vertex& vertex, BoundsWalk& walk) {
  const int count = WeightsInUse(vertex);
  for (int i = 0; i < count; ++i) {
    walk.weights.push_back(*vertex.weights[i]);
  }
}

BoundsWalk BuildBoundsWalk(const Converter& converter) {
  BoundsWalk walk;
  std::vector<int32_t> slotOfVertex(converter.vertices.size(), -1);
  for (const auto& surface : converter.surfaces) {
    for (const auto& triangle : surface->surfaceTriangles) {
      for (int corner : triangle->corners) {
        const int vertexIndex = SourceVertexOfCorner(converter, *surface, corner);
        if (vertexIndex < 0) {
          continue;
        }
        if (slotOfVertex[vertexIndex] < 0) {
          slotOfVertex[vertexIndex] = static_cast<int32_t>(walk.slotFirstWeight.size());
          walk.slotFirstWeight.push_back(walk.weights.size());
          AppendSlotWeights(*converter.vertices[vertexIndex], walk);
        }
      }
    }
  }
  walk.slotFirstWeight.push_back(walk.weights.size());
  return walk;
}

// Places every slot with the same blend as SkinSourceVertex, over the flat copies, and widens
// the box by each position.
FrameBounds BoundsOfSlots(const BoundsWalk& walk, const std::vector<BoneFrame>& poses) {
  FrameBounds bounds;  // the single point (0, 0, 0): every box holds the model's origin
  const std::size_t slotCount = walk.slotFirstWeight.size() - 1;
  for (std::size_t slot = 0; slot < slotCount; ++slot) {
    Vec3 p{0.0f, 0.0f, 0.0f};
    for (std::size_t i = walk.slotFirstWeight[slot]; i < walk.slotFirstWeight[slot + 1]; ++i) {
      const VertexWeight& w = walk.weights[i];
      if (WeightHasPose(w, poses.size())) {
        AddWeightedBonePoint(p, w, poses[w.bone]);
      }
    }
    BoundsAddPoint(bounds, p);
  }
  BoundsUpdateRadius(bounds);
  return bounds;
}

FrameBounds BoundsOfFrame(const Frame& frame, const BoundsWalk& walk, std::vector<BoneFrame>& poses) {
  poses.clear();
  for (const auto& boneFrame : frame.boneFrames) {
    poses.push_back(*boneFrame);
  }
  return BoundsOfSlots(walk, poses);
}

}  // namespace

void ComputeFrameBounds(Converter& converter) {
  converter.frameBounds.assign(converter.frames.size(), FrameBounds{});
  const BoundsWalk walk = BuildBoundsWalk(converter);
  std::vector<BoneFrame> poses;
  for (std::size_t i = 0; i < converter.frames.size(); ++i) {
    converter.frameBounds[i] = BoundsOfFrame(*converter.frames[i], walk, poses);
  }
}
