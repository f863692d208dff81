#include "GltfVertices.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace inspect {

namespace {

bool IsBone(int32_t bone, const std::vector<GltfAffine>& restWorld) {
  return bone >= 0 && static_cast<std::size_t>(bone) < restWorld.size();
}

double WeightSum(const MeshVertex& vertex) {
  double sum = 0.0;
  for (const MeshWeight& weight : vertex.weights) sum += weight.weight;
  return sum;
}

// A vertex's influence per joint: looked up along the few a vertex usually has, and in a table
// once there are more, so that a vertex with thousands of weights costs linear time in them.
class InfluenceIndex {
 public:
  explicit InfluenceIndex(const std::vector<GltfInfluence>& influences) : influences_(influences) {}

  // The influence of joint, or influences.size() when it has none yet; Add must follow then.
  std::size_t Find(uint16_t joint) const {
    if (table_.empty()) {
      for (std::size_t i = 0; i < influences_.size(); ++i) {
        if (influences_[i].joint == joint) return i;
      }
      return influences_.size();
    }
    const auto found = table_.find(joint);
    return found == table_.end() ? influences_.size() : found->second;
  }

  // Called after the influence of joint is appended.
  void Add(uint16_t joint) {
    if (!table_.empty()) {
      table_.emplace(joint, influences_.size() - 1);
    } else if (influences_.size() > kFew) {
      for (std::size_t i = 0; i < influences_.size(); ++i) table_.emplace(influences_[i].joint, i);
    }
  }

 private:
  static constexpr std::size_t kFew = 16;
  const std::vector<GltfInfluence>& influences_;
  std::unordered_map<uint16_t, std::size_t> table_;
};

// One influence per bone, in the order of their first weights: two weights on one bone blend
// the same rest position through the same matrix, so their sum is exact, and glTF forbids a
// joint twice in one vertex.
std::vector<GltfInfluence> BoneInfluences(const MeshVertex& vertex,
                                          const std::vector<GltfAffine>& restWorld,
                                          double divisor) {
  std::vector<GltfInfluence> influences;
  std::vector<double> sums;
  InfluenceIndex index(influences);
  for (const MeshWeight& weight : vertex.weights) {
    if (weight.weight == 0.0f || !IsBone(weight.bone, restWorld)) continue;
    const uint16_t joint = static_cast<uint16_t>(weight.bone);
    const std::size_t found = index.Find(joint);
    if (found == influences.size()) {
      influences.push_back({joint, 0.0f});
      sums.push_back(weight.weight);
      index.Add(joint);
    } else {
      sums[found] += weight.weight;
    }
  }
  for (std::size_t i = 0; i < influences.size(); ++i)
    influences[i].weight = static_cast<float>(sums[i] / divisor);
  return influences;
}

// The weights' sum at rest: each offset placed by its bone's rest transform, times its weight.
GltfPoint RestSum(const MeshVertex& vertex, const std::vector<GltfAffine>& restWorld) {
  GltfPoint sum;
  for (const MeshWeight& weight : vertex.weights) {
    GltfPoint place;
    if (!RestPlaceOfWeight(weight, restWorld, place)) continue;
    sum.x += weight.weight * place.x;
    sum.y += weight.weight * place.y;
    sum.z += weight.weight * place.z;
  }
  return sum;
}

}  // namespace

bool RestPlaceOfWeight(const MeshWeight& weight, const std::vector<GltfAffine>& restWorld,
                       GltfPoint& place) {
  if (weight.weight == 0.0f || !IsBone(weight.bone, restWorld)) return false;
  place = ApplyAffine(restWorld[static_cast<std::size_t>(weight.bone)],
                      {weight.offset.x, weight.offset.y, weight.offset.z});
  return true;
}

Float3 GltfNormal(const MeshVertex& vertex, const std::vector<GltfAffine>& restWorld,
                  GltfAxes axes) {
  GltfAffine turn = GameToGltf(axes);
  if (!vertex.weights.empty() && IsBone(vertex.weights[0].bone, restWorld)) {
    turn = restWorld[static_cast<std::size_t>(vertex.weights[0].bone)];
  }
  turn.translation[0] = turn.translation[1] = turn.translation[2] = 0.0;
  const GltfPoint turned = ApplyAffine(turn, {vertex.normal.x, vertex.normal.y, vertex.normal.z});
  const double length = std::sqrt(turned.x * turned.x + turned.y * turned.y + turned.z * turned.z);
  if (!(length > 0.0) || !std::isfinite(length)) return {0.0f, 1.0f, 0.0f};
  return {static_cast<float>(turned.x / length), static_cast<float>(turned.y / length),
          static_cast<float>(turned.z / length)};
}

void KeepHeaviestInfluences(std::vector<GltfInfluence>& influences, std::size_t most) {
  if (most == 0 || influences.size() <= most) return;
  std::stable_sort(
      influences.begin(), influences.end(),
      [](const GltfInfluence& a, const GltfInfluence& b) { return a.weight > b.weight; });
  influences.resize(most);
  double sum = 0.0;
  for (const GltfInfluence& influence : influences) sum += influence.weight;
  if (!(sum > 0.0)) return;
  for (GltfInfluence& influence : influences)
    influence.weight = static_cast<float>(influence.weight / sum);
}

GltfVertex BuildGltfVertex(const MeshVertex& vertex, const std::vector<GltfAffine>& restWorld,
                           GltfAxes axes, uint16_t weightlessJoint) {
  GltfVertex result;
  result.normal = GltfNormal(vertex, restWorld, axes);
  // glTF counts v from the top of the image, the game (as the modelling host) from the bottom.
  result.uv[0] = vertex.u;
  result.uv[1] = 1.0f - vertex.v;

  const double weightSum = WeightSum(vertex);
  if (!(weightSum > 0.0)) {
    result.influences.push_back({weightlessJoint, 1.0f});
    return result;
  }
  const double divisor = std::max(weightSum, 1.0);
  result.influences = BoneInfluences(vertex, restWorld, divisor);
  const double missingShare = 1.0 - weightSum / divisor;
  if (missingShare > 0.0)
    result.influences.push_back({weightlessJoint, static_cast<float>(missingShare)});

  const GltfPoint sum = RestSum(vertex, restWorld);
  const double stretch = weightSum < 1.0 ? 1.0 / weightSum : 1.0;
  result.position = {static_cast<float>(sum.x * stretch), static_cast<float>(sum.y * stretch),
                     static_cast<float>(sum.z * stretch)};
  return result;
}

}  // namespace inspect
