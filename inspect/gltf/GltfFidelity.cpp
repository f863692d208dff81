#include "GltfFidelity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GltfSceneBuilder.h"
#include "GltfSkinning.h"
#include "GltfVertices.h"
#include "Placement.h"

namespace inspect {

namespace {

double Distance(const GltfPoint& a, const GltfPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

GltfPoint ToPoint(const Float3& p) { return {p.x, p.y, p.z}; }

double VertexDisagreement(const MeshVertex& vertex, const std::vector<GltfAffine>& boneWorld) {
  GltfPoint sum;
  double total = 0.0;
  for (const MeshWeight& weight : vertex.weights) {
    GltfPoint place;
    if (!RestPlaceOfWeight(weight, boneWorld, place)) continue;
    sum = {sum.x + weight.weight * place.x, sum.y + weight.weight * place.y, sum.z + weight.weight * place.z};
    total += weight.weight;
  }
  if (!(total != 0.0)) return 0.0;
  const GltfPoint together{sum.x / total, sum.y / total, sum.z / total};
  double largest = 0.0;
  for (const MeshWeight& weight : vertex.weights) {
    GltfPoint place;
    if (RestPlaceOfWeight(weight, boneWorld, place)) largest = std::max(largest, Distance(place, together));
  }
  return largest;
}

// Calls visit(game vertex, glTF vertex) for every vertex the .glb holds.
template <typename Visit>
void ForEachExportedVertex(const Mesh& mesh, const GltfSkinnedScene& scene, Visit visit) {
  std::size_t primitive = 0;
  for (const MeshSurface& surface : mesh.surfaces) {
    if (!HasGltfPrimitive(surface) || primitive >= scene.primitives.size()) continue;
    const std::vector<GltfVertex>& exported = scene.primitives[primitive++].vertices;
    for (std::size_t v = 0; v < surface.vertices.size() && v < exported.size(); ++v) visit(surface.vertices[v], exported[v]);
  }
}

}  // namespace

double BoundsDiagonal(const Animation& animation) {
  if (animation.frames.empty()) return 0.0;
  GltfPoint low{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                std::numeric_limits<double>::max()};
  GltfPoint high{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                 std::numeric_limits<double>::lowest()};
  for (const AnimationFrame& frame : animation.frames) {
    low = {std::min<double>(low.x, frame.bounds.min.x), std::min<double>(low.y, frame.bounds.min.y),
           std::min<double>(low.z, frame.bounds.min.z)};
    high = {std::max<double>(high.x, frame.bounds.max.x), std::max<double>(high.y, frame.bounds.max.y),
            std::max<double>(high.z, frame.bounds.max.z)};
  }
  return Distance(low, high);
}

double LargestWeightDisagreement(const Mesh& mesh, const std::vector<GltfAffine>& boneWorld) {
  double largest = 0.0;
  for (const MeshSurface& surface : mesh.surfaces) {
    if (!HasGltfPrimitive(surface)) continue;
    for (const MeshVertex& vertex : surface.vertices) largest = std::max(largest, VertexDisagreement(vertex, boneWorld));
  }
  return largest;
}

double ShareOfDiagonal(double distance, double diagonal) { return diagonal > 0.0 ? distance / diagonal : 0.0; }

GltfFidelity MeasureGltfFidelity(const GameModel& model, const GltfSkinnedScene& scene) {
  GltfFidelity fidelity;
  fidelity.boundsDiagonal = BoundsDiagonal(model.animation);
  fidelity.weightDisagreement =
      LargestWeightDisagreement(model.mesh, JointWorldTransforms(scene.joints, JointRestPoses(scene.joints)));

  for (std::size_t f = 0; f < model.animation.frames.size(); ++f) {
    const std::vector<ModelPose> poses = ComposeModelPoses(model.skeleton, model.animation.frames[f]);
    const std::vector<GltfAffine> matrices =
        SkinningMatrices(scene.joints, JointWorldTransforms(scene.joints, JointPosesAt(scene.joints, f)));
    ForEachExportedVertex(model.mesh, scene, [&](const MeshVertex& vertex, const GltfVertex& exported) {
      const double distance =
          Distance(ToPoint(ToGltfAxes(scene.axes, PlaceVertex(vertex, poses))), SkinnedGltfPosition(exported, matrices));
      if (distance > fidelity.largestDistance) {
        fidelity.largestDistance = distance;
        fidelity.largestDistanceFrame = f;
      }
    });
  }
  return fidelity;
}

}  // namespace inspect
