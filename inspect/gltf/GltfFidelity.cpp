#include "GltfFidelity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GltfAffine.h"
#include "GltfSceneBuilder.h"
#include "GltfSkinning.h"
#include "Placement.h"

namespace inspect {

namespace {

double Distance(const GltfPoint& a, const GltfPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

GltfPoint ToPoint(const Float3& p) { return {p.x, p.y, p.z}; }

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

// Where each weight alone, at full weight, puts the vertex. A weight of 0 (one that named no
// bone) puts it nowhere.
std::vector<GltfPoint> PlacesOfWeights(const MeshVertex& vertex, const std::vector<ModelPose>& poses) {
  std::vector<GltfPoint> places;
  MeshVertex single;
  single.weights.resize(1);
  for (const MeshWeight& weight : vertex.weights) {
    if (weight.weight == 0.0f) continue;
    single.weights[0] = weight;
    single.weights[0].weight = 1.0f;
    places.push_back(ToPoint(PlaceVertex(single, poses)));
  }
  return places;
}

double WeightDisagreement(const MeshVertex& vertex, const std::vector<ModelPose>& poses) {
  const std::vector<GltfPoint> places = PlacesOfWeights(vertex, poses);
  double largest = 0.0;
  for (std::size_t a = 0; a < places.size(); ++a) {
    for (std::size_t b = a + 1; b < places.size(); ++b) largest = std::max(largest, Distance(places[a], places[b]));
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

double ShareOfDiagonal(double distance, double diagonal) { return diagonal > 0.0 ? distance / diagonal : 0.0; }

GltfFidelity MeasureGltfFidelity(const GameModel& model, const GltfSkinnedScene& scene, std::size_t bindFrame) {
  GltfFidelity fidelity;
  fidelity.boundsDiagonal = BoundsDiagonal(model.animation);

  const std::vector<ModelPose> bindPoses = ComposeModelPoses(model.skeleton, model.animation.frames[bindFrame]);
  ForEachExportedVertex(model.mesh, scene, [&](const MeshVertex& vertex, const GltfVertex&) {
    fidelity.weightDisagreement = std::max(fidelity.weightDisagreement, WeightDisagreement(vertex, bindPoses));
  });

  for (std::size_t f = 0; f < model.animation.frames.size(); ++f) {
    const std::vector<ModelPose> poses = ComposeModelPoses(model.skeleton, model.animation.frames[f]);
    const std::vector<GltfAffine> matrices =
        SkinningMatrices(scene.joints, JointWorldTransforms(scene.joints, JointPosesAt(scene.joints, f)));
    ForEachExportedVertex(model.mesh, scene, [&](const MeshVertex& vertex, const GltfVertex& exported) {
      const double distance =
          Distance(ToPoint(ToYUp(PlaceVertex(vertex, poses))), SkinnedGltfPosition(exported, matrices));
      if (distance > fidelity.largestDistance) {
        fidelity.largestDistance = distance;
        fidelity.largestDistanceFrame = f;
      }
    });
  }
  return fidelity;
}

}  // namespace inspect
