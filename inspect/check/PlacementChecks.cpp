#include "check/PlacementChecks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "place/ParentWalk.h"
#include "place/Placement.h"
#include "read/GameFileLayout.h"

namespace inspect {
namespace {

// How far p stands outside the box (0 inside).
float DistanceOutside(const Float3& p, const FrameBounds& box) {
  const float dx = std::max({box.min.x - p.x, p.x - box.max.x, 0.0f});
  const float dy = std::max({box.min.y - p.y, p.y - box.max.y, 0.0f});
  const float dz = std::max({box.min.z - p.z, p.z - box.max.z, 0.0f});
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Two ways of placing the same vertex in floats differ by rounding only; this allows for it,
// relative to the size of the box.
float Tolerance(const FrameBounds& box) { return 1e-4f * (1.0f + 2.0f * box.radius); }

// For every bone, the bone without parent above it (itself when it has none), parents first so
// that each is found once.
std::vector<int32_t> TopAncestors(const Skeleton& skeleton) {
  std::vector<int32_t> top(skeleton.bones.size(), -1);
  for (const std::size_t bone : WalkParentsFirst(skeleton).order) {
    const int32_t parent = skeleton.bones[bone].parent;
    const bool underParent =
        IsBoneOf(skeleton, parent) && top[static_cast<std::size_t>(parent)] >= 0;
    top[bone] = underParent ? top[static_cast<std::size_t>(parent)] : static_cast<int32_t>(bone);
  }
  return top;
}

// The top bone above a vertex's first weight; -1 for a weight naming no bone of the file.
int32_t TopBoneOf(const MeshVertex& vertex, const std::vector<int32_t>& topAncestors) {
  const int32_t bone = vertex.weights[0].bone;
  return bone >= 0 && static_cast<std::size_t>(bone) < topAncestors.size()
             ? topAncestors[static_cast<std::size_t>(bone)]
             : -1;
}

struct WorstCorner {
  float outside = 0.0f;
  std::size_t surface = 0;
  int32_t vertex = 0;
  Float3 placed;
  FrameBounds placedBox;  // of every corner placed, to set against the stored box
  bool anyPlaced = false;
};

void Include(FrameBounds& box, const Float3& p, bool first) {
  if (first) {
    box.min = box.max = p;
    return;
  }
  box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
  box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
}

double Diagonal(const FrameBounds& box) {
  const double dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// How the placed character compares with the boxes the clip stores, over the frames where it
// leaves them. A clip converted at another scale than its mesh holds boxes of another size in
// every such frame; one converted with another offset, boxes of the same size elsewhere.
struct BoxComparison {
  double smallestRatio = 0.0;  // placed box diagonal over stored box diagonal
  double largestRatio = 0.0;
  int frames = 0;

  void Add(const FrameBounds& placed, const FrameBounds& stored) {
    const double storedDiagonal = Diagonal(stored);
    if (!(storedDiagonal > 0.0)) return;
    const double ratio = Diagonal(placed) / storedDiagonal;
    smallestRatio = frames == 0 ? ratio : std::min(smallestRatio, ratio);
    largestRatio = frames == 0 ? ratio : std::max(largestRatio, ratio);
    ++frames;
  }
  // Five per cent either way: a pose moves vertices within the box, it does not resize it.
  bool PlacedLarger() const { return frames > 0 && smallestRatio > 1.05; }
  bool SameSize() const {
    return frames > 0 && smallestRatio >= 1.0 / 1.05 && largestRatio <= 1.05;
  }
};

// Each vertex placed once, for all the corners that use it.
void PlaceSurface(const MeshSurface& surface, const std::vector<ModelPose>& poses,
                  std::vector<Float3>& placed) {
  placed.resize(surface.vertices.size());
  for (std::size_t v = 0; v < surface.vertices.size(); ++v) {
    placed[v] = PlaceVertex(surface.vertices[v], poses);
  }
}

// The corner farthest outside the frame's box, and the top bones of every corner outside it.
WorstCorner CheckFrame(const Skeleton& skeleton, const Mesh& mesh, const AnimationFrame& frame,
                       const std::vector<int32_t>& topAncestors,
                       std::map<int32_t, int>& framesOutsideByTopBone) {
  const std::vector<ModelPose> poses = ComposeModelPoses(skeleton, frame);
  const float tolerance = Tolerance(frame.bounds);
  WorstCorner worst;
  std::map<int32_t, bool> topBonesOutside;
  std::vector<Float3> placedVertices;
  for (std::size_t s = 0; s < mesh.surfaces.size(); ++s) {
    const MeshSurface& surface = mesh.surfaces[s];
    PlaceSurface(surface, poses, placedVertices);
    for (const MeshTriangle& triangle : surface.triangles) {
      for (int32_t corner : triangle.corners) {
        const MeshVertex& vertex = surface.vertices[static_cast<std::size_t>(corner)];
        const Float3& placed = placedVertices[static_cast<std::size_t>(corner)];
        Include(worst.placedBox, placed, !worst.anyPlaced);
        worst.anyPlaced = true;
        const float outside = DistanceOutside(placed, frame.bounds);
        if (outside <= tolerance) {
          continue;
        }
        if (!vertex.weights.empty()) {
          topBonesOutside[TopBoneOf(vertex, topAncestors)] = true;
        }
        if (outside > worst.outside) {
          worst.outside = outside;
          worst.surface = s;
          worst.vertex = corner;
          worst.placed = placed;
        }
      }
    }
  }
  for (const auto& entry : topBonesOutside) {
    ++framesOutsideByTopBone[entry.first];
  }
  return worst;
}

// "3 frames of out/hero_run.mda", or "3 frames of the 625 checked of out/hero_run.mda".
std::string FramesOutside(int framesOutside, uint64_t framesChecked, uint64_t frames,
                          const std::string& file) {
  const std::string counted = IntText(framesOutside) + (framesOutside == 1 ? " frame" : " frames");
  const std::string sample =
      framesChecked < frames
          ? " of the " + IntText(static_cast<int64_t>(framesChecked)) + " checked"
          : "";
  return counted + sample + " of " + file;
}

// The likely cause of a top bone's vertices leaving the stored bounds. When the whole character
// leaves them, placed larger than the boxes in every such frame, the boxes were made for a
// smaller character: the clip was converted at a smaller scale than the mesh (a larger one
// leaves it inside its boxes). Placed at their size but elsewhere, the clip was converted with
// another offset. Anything else is most likely a part posed relative to a parent the files do
// not hold, which lands far from where the boxes were made.
std::string LikelyCause(const BoxComparison& boxes, bool wholeCharacterOutside) {
  if (wholeCharacterOutside && boxes.PlacedLarger()) {
    char ratio[32];  // three digits tell a scale apart
    std::snprintf(ratio, sizeof ratio, "%.3g", std::sqrt(boxes.smallestRatio * boxes.largestRatio));
    return std::string("placed, the character is ") + ratio +
           " times the size the clip's bounds were made for: the clip was likely converted at "
           "another scale "
           "than the mesh (convert both with the same scale and offset)";
  }
  if (wholeCharacterOutside && boxes.SameSize()) {
    return "the character is placed away from the clip's bounds: the clip was likely converted "
           "with another "
           "offset than the mesh (convert both with the same scale and offset)";
  }
  return "its poses are likely relative to a parent not in the file, which the game cannot place";
}

// Whether every top bone that carries vertices has them leave the bounds.
bool WholeCharacterOutside(const Mesh& mesh, const std::vector<int32_t>& topAncestors,
                           const std::map<int32_t, int>& framesOutsideByTopBone) {
  for (const MeshSurface& surface : mesh.surfaces) {
    for (const MeshVertex& vertex : surface.vertices) {
      if (!vertex.weights.empty() &&
          framesOutsideByTopBone.count(TopBoneOf(vertex, topAncestors)) == 0) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

void CheckPlacement(const Skeleton& skeleton, const Mesh& mesh, const Animation& animation,
                    const std::vector<std::size_t>& frames, FileFindings& skeletonFindings,
                    FileFindings& animationFindings) {
  const uint64_t frameCount = animation.frames.size();
  const uint64_t boundsBlock =
      mda::BlocksFor(frameCount, static_cast<uint64_t>(animation.numBones)).bounds;
  const std::vector<int32_t> topAncestors = TopAncestors(skeleton);
  std::map<int32_t, int> framesOutsideByTopBone;
  BoxComparison boxes;
  for (const std::size_t f : frames) {
    const WorstCorner worst =
        CheckFrame(skeleton, mesh, animation.frames[f], topAncestors, framesOutsideByTopBone);
    if (worst.outside > 0.0f) {
      boxes.Add(worst.placedBox, animation.frames[f].bounds);
      const Float3& p = worst.placed;
      animationFindings.Warning(FindingKind::kBounds, boundsBlock + mda::kBoundsSize * f,
                                "frame " + IntText(static_cast<int64_t>(f)) + " bounds", "",
                                "do not hold the placed vertices: surface " +
                                    IntText(static_cast<int64_t>(worst.surface)) + " vertex " +
                                    IntText(worst.vertex) + " stands at " + FloatText(p.x) + " " +
                                    FloatText(p.y) + " " + FloatText(p.z) + ", " +
                                    FloatText(worst.outside) + " outside");
    }
  }
  const std::string cause =
      framesOutsideByTopBone.empty()
          ? std::string()
          : LikelyCause(boxes, WholeCharacterOutside(mesh, topAncestors, framesOutsideByTopBone));
  for (const auto& entry : framesOutsideByTopBone) {
    const int32_t bone = entry.first;
    if (bone < 0) {
      continue;
    }
    const std::size_t index = static_cast<std::size_t>(bone);
    skeletonFindings.Warning(
        FindingKind::kOrphanPose, mds::EntryAt(index) + mds::kEntryParent,
        "bone " + IntText(bone) + " parent", "-1",
        "the vertices under bone " + IntText(bone) + " \"" + std::string(skeleton.Name(index)) +
            "\" leave the stored bounds in " +
            FramesOutside(entry.second, frames.size(), frameCount, animationFindings.file()) +
            ": " + cause);
  }
}

}  // namespace inspect
