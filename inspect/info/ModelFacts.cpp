#include "ModelFacts.h"

#include <algorithm>
#include <cmath>

#include "place/ParentWalk.h"

namespace inspect {
namespace {

MeshFacts GatherMeshFacts(const Mesh& mesh) {
  MeshFacts facts;
  for (const MeshSurface& surface : mesh.surfaces) {
    facts.surfaces.push_back({surface.id, surface.vertices.size(), surface.triangles.size()});
    facts.vertices += surface.vertices.size();
    facts.triangles += surface.triangles.size();
    for (const MeshVertex& vertex : surface.vertices) {
      facts.weights += vertex.weights.size();
      facts.largestWeightCount =
          std::max<uint64_t>(facts.largestWeightCount, vertex.weights.size());
      double sum = 0.0;
      for (const MeshWeight& weight : vertex.weights) sum += weight.weight;
      if (sum < kWholeWeightSum) {
        ++facts.verticesShortOfWholeWeight;
        facts.largestWeightShortfall = std::max(facts.largestWeightShortfall, 1.0 - sum);
      }
    }
  }
  if (facts.vertices > 0) {
    facts.averageWeightCount =
        static_cast<double>(facts.weights) / static_cast<double>(facts.vertices);
  }
  return facts;
}

AnimationFacts GatherAnimationFacts(const Animation& animation) {
  AnimationFacts facts;
  facts.frames = animation.frames.size();
  facts.bones = animation.numBones;
  bool first = true;
  for (const AnimationFrame& frame : animation.frames) {
    const Float3& d = frame.rootDelta;
    // Path length adds up lengths, net movement adds up vectors: a step of 3 along x and one of -3
    // give a path of 6 and a net of 0.
    facts.rootPathLength += std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    facts.rootNetMovement = {facts.rootNetMovement.x + d.x, facts.rootNetMovement.y + d.y,
                             facts.rootNetMovement.z + d.z};
    const FrameBounds& b = frame.bounds;
    // The first frame seeds the bounds. Merging it with the zero defaults would pull the box to
    // the origin: lowest x values of 5 and 7 would give 0, not 5.
    if (first) {
      facts.boundsMin = b.min;
      facts.boundsMax = b.max;
      facts.smallestRadius = facts.largestRadius = b.radius;
      first = false;
      continue;
    }
    facts.boundsMin = {std::min(facts.boundsMin.x, b.min.x), std::min(facts.boundsMin.y, b.min.y),
                       std::min(facts.boundsMin.z, b.min.z)};
    facts.boundsMax = {std::max(facts.boundsMax.x, b.max.x), std::max(facts.boundsMax.y, b.max.y),
                       std::max(facts.boundsMax.z, b.max.z)};
    facts.smallestRadius = std::min(facts.smallestRadius, b.radius);
    facts.largestRadius = std::max(facts.largestRadius, b.radius);
  }
  return facts;
}

}  // namespace

ModelFacts GatherFacts(const LoadedCharacter& character) {
  ModelFacts facts;
  if (character.meshFile.readable) {
    facts.mesh = GatherMeshFacts(character.mesh);
  }
  for (const LoadedClip& clip : character.clips) {
    facts.clips.push_back(clip.file.readable ? GatherAnimationFacts(clip.animation)
                                             : AnimationFacts());
  }
  return facts;
}

void WalkBoneTree(const Skeleton& skeleton, const std::function<void(const TreeLine&)>& show) {
  const std::size_t count = skeleton.bones.size();
  // A bone hangs under its parent only where the parent is placed before it on a walk up the
  // parents; that leaves out bad parents and cycles, which then stand at the top (hung under
  // the bone past the last, `count`). The children are kept as one list sorted by parent, then
  // by bone, found by each parent's first place in it: two numbers a bone, not a list each.
  std::vector<bool> placed(count, false);
  std::vector<std::pair<uint32_t, uint32_t>> hung;  // (parent or count, bone)
  hung.reserve(count);
  for (std::size_t bone : WalkParentsFirst(skeleton).order) {
    const int32_t parent = skeleton.bones[bone].parent;
    const bool underParent = IsBoneOf(skeleton, parent) && placed[static_cast<std::size_t>(parent)];
    hung.emplace_back(static_cast<uint32_t>(underParent ? static_cast<std::size_t>(parent) : count),
                      static_cast<uint32_t>(bone));
    placed[bone] = true;
  }
  std::sort(hung.begin(), hung.end());
  std::vector<uint32_t> firstChild(count + 2, 0);
  for (const auto& [parent, bone] : hung) ++firstChild[parent + 1];
  for (std::size_t p = 1; p < firstChild.size(); ++p) firstChild[p] += firstChild[p - 1];
  // Depth first with an explicit stack, children in file order.
  std::vector<TreeLine> stack;
  const auto pushChildren = [&](std::size_t parent, int depth) {
    for (uint32_t at = firstChild[parent + 1]; at > firstChild[parent]; --at) {
      stack.push_back({hung[at - 1].second, depth});
    }
  };
  pushChildren(count, 0);
  while (!stack.empty()) {
    const TreeLine line = stack.back();
    stack.pop_back();
    show(line);
    pushChildren(line.bone, line.depth + 1);
  }
}

}  // namespace inspect
