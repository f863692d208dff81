#include "check/PlacementChecks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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
    const bool underParent = IsBoneOf(skeleton, parent) && top[static_cast<std::size_t>(parent)] >= 0;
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
        const float outside = DistanceOutside(placed, frame.bounds);
        if (outside <= tolerance) {
          continue;
        }
        if (!vertex.weights.empty()) {
          topBonesOutside[TopBoneOf(vertex, topAncestors)] = true;
        }
        if (outside > worst.outside) {
          worst = {outside, s, corner, placed};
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
      framesChecked < frames ? " of the " + IntText(static_cast<int64_t>(framesChecked)) + " checked" : "";
  return counted + sample + " of " + file;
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
  for (const std::size_t f : frames) {
    const WorstCorner worst = CheckFrame(skeleton, mesh, animation.frames[f], topAncestors, framesOutsideByTopBone);
    if (worst.outside > 0.0f) {
      const Float3& p = worst.placed;
      animationFindings.Warning(
          FindingKind::Bounds, boundsBlock + mda::kBoundsSize * f, "frame " + IntText(static_cast<int64_t>(f)) + " bounds",
          "", "do not hold the placed vertices: surface " + IntText(static_cast<int64_t>(worst.surface)) +
                  " vertex " + IntText(worst.vertex) + " stands at " + FloatText(p.x) + " " +
                  FloatText(p.y) + " " + FloatText(p.z) + ", " + FloatText(worst.outside) +
                  " outside");
    }
  }
  for (const auto& entry : framesOutsideByTopBone) {
    const int32_t bone = entry.first;
    if (bone < 0) {
      continue;
    }
    const std::size_t index = static_cast<std::size_t>(bone);
    skeletonFindings.Warning(
        FindingKind::OrphanPose, mds::EntryAt(index) + mds::kEntryParent,
        "bone " + IntText(bone) + " parent", "-1",
        "the vertices under bone " + IntText(bone) + " \"" + std::string(skeleton.Name(index)) +
            "\" leave the stored bounds in " +
            FramesOutside(entry.second, frames.size(), frameCount, animationFindings.file()) +
            ": its poses are likely relative to a parent not in the file, which the game "
            "cannot place");
  }
}

}  // namespace inspect
