#include "GltfVertices.h"

#include <algorithm>
#include <cmath>

#include "GltfAffine.h"

namespace inspect {

namespace {

bool IsBone(int32_t bone, const std::vector<ModelPose>& poses) {
  return bone >= 0 && static_cast<std::size_t>(bone) < poses.size();
}

double WeightSum(const MeshVertex& vertex) {
  double sum = 0.0;
  for (const MeshWeight& weight : vertex.weights) sum += weight.weight;
  return sum;
}

// One influence per bone: two weights on one bone blend the same rest position through the
// same matrix, so their sum is exact, and glTF forbids a joint twice in one vertex.
std::vector<GltfInfluence> BoneInfluences(const MeshVertex& vertex, const std::vector<ModelPose>& poses,
                                          double divisor) {
  std::vector<GltfInfluence> influences;
  std::vector<double> sums;
  for (const MeshWeight& weight : vertex.weights) {
    if (weight.weight == 0.0f || !IsBone(weight.bone, poses)) continue;
    const uint16_t joint = static_cast<uint16_t>(weight.bone);
    auto found = std::find_if(influences.begin(), influences.end(),
                              [joint](const GltfInfluence& influence) { return influence.joint == joint; });
    if (found == influences.end()) {
      influences.push_back({joint, 0.0f});
      sums.push_back(weight.weight);
    } else {
      sums[static_cast<std::size_t>(found - influences.begin())] += weight.weight;
    }
  }
  for (std::size_t i = 0; i < influences.size(); ++i) influences[i].weight = static_cast<float>(sums[i] / divisor);
  return influences;
}

Float3 Along(const ModelPose& pose, const Float3& v) {
  return {v.x * pose.axes[0].x + v.y * pose.axes[1].x + v.z * pose.axes[2].x,
          v.x * pose.axes[0].y + v.y * pose.axes[1].y + v.z * pose.axes[2].y,
          v.x * pose.axes[0].z + v.y * pose.axes[1].z + v.z * pose.axes[2].z};
}

}  // namespace

Float3 GltfNormal(const MeshVertex& vertex, const std::vector<ModelPose>& bindPoses) {
  Float3 model = vertex.normal;
  if (!vertex.weights.empty() && IsBone(vertex.weights[0].bone, bindPoses)) {
    model = Along(bindPoses[static_cast<std::size_t>(vertex.weights[0].bone)], vertex.normal);
  }
  const Float3 up = ToYUp(model);
  const double length = std::sqrt(double(up.x) * up.x + double(up.y) * up.y + double(up.z) * up.z);
  if (!(length > 0.0) || !std::isfinite(length)) return {0.0f, 1.0f, 0.0f};
  return {static_cast<float>(up.x / length), static_cast<float>(up.y / length), static_cast<float>(up.z / length)};
}

GltfVertex BuildGltfVertex(const MeshVertex& vertex, const std::vector<ModelPose>& bindPoses, uint16_t weightlessJoint) {
  GltfVertex result;
  result.normal = GltfNormal(vertex, bindPoses);
  // glTF counts v from the top of the image, the game (as the modelling host) from the bottom.
  result.uv[0] = vertex.u;
  result.uv[1] = 1.0f - vertex.v;

  const double weightSum = WeightSum(vertex);
  if (!(weightSum > 0.0)) {
    result.influences.push_back({weightlessJoint, 1.0f});
    return result;
  }
  const double divisor = std::max(weightSum, 1.0);
  result.influences = BoneInfluences(vertex, bindPoses, divisor);
  const double missingShare = 1.0 - weightSum / divisor;
  if (missingShare > 0.0) result.influences.push_back({weightlessJoint, static_cast<float>(missingShare)});

  const Float3 placed = ToYUp(PlaceVertex(vertex, bindPoses));
  const double stretch = weightSum < 1.0 ? 1.0 / weightSum : 1.0;
  result.position = {static_cast<float>(placed.x * stretch), static_cast<float>(placed.y * stretch),
                     static_cast<float>(placed.z * stretch)};
  return result;
}

}  // namespace inspect
