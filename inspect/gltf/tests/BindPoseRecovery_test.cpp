// The bind pose recovered from the weights' offsets, on skins made in code whose bind pose is
// known and far from the frame handed in: the relative transforms come back within float
// rounding, parts that share no vertex keep the frame's pose, and a pair of bones that share
// only a line of vertices neither breaks nor spoils the rest.
#include <gtest/gtest.h>

#include <random>

#include <Eigen/Geometry>

#include "BindPoseRecovery.h"
#include "GameModelFixtures.h"
#include "RigidTransform.h"

namespace inspect {
namespace {

RigidTransform RandomRigid(std::mt19937& random) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const Eigen::Vector3d axis =
      Eigen::Vector3d(unit(random), unit(random), unit(random)).normalized();
  RigidTransform rigid;
  rigid.rotation = Eigen::AngleAxisd(3.0 * unit(random), axis).toRotationMatrix();
  rigid.translation = Eigen::Vector3d(unit(random), unit(random), unit(random)) * 2.0;
  return rigid;
}

Float3 ToFloat3(const Eigen::Vector3d& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

// A skin whose every weight was computed from `bind`, the bind pose the recovery should find.
struct KnownSkin {
  std::vector<int32_t> parents;
  std::vector<std::size_t> parentsFirst;
  std::vector<RigidTransform> bind;
  std::vector<GltfAffine> frameWorld;  // another pose altogether, as a clip's frame 0 would be
  Mesh mesh;

  explicit KnownSkin(std::vector<int32_t> boneParents, unsigned seed = 7)
      : parents(std::move(boneParents)) {
    std::mt19937 random(seed);
    for (std::size_t b = 0; b < parents.size(); ++b) {
      parentsFirst.push_back(b);  // every parent here comes before its children
      bind.push_back(RandomRigid(random));
      frameWorld.push_back(AffineFromRigid(RandomRigid(random)));
    }
    mesh.surfaces.resize(1);
  }

  // A vertex at `place` (model space) on the given bones with the given weights.
  void AddVertex(const Eigen::Vector3d& place,
                 const std::vector<std::pair<int32_t, float>>& weights) {
    std::vector<MeshWeight> records;
    for (const auto& [bone, weight] : weights) {
      const Eigen::Vector3d offset = bind[static_cast<std::size_t>(bone)].Inverse().Apply(place);
      records.push_back({bone, ToFloat3(offset), weight});
    }
    MeshVertex vertex;
    vertex.weights = testing::KeptWeights(std::move(records));
    mesh.surfaces[0].vertices.push_back(vertex);
  }

  // `count` vertices spread over a box around `centre`, shared by bones a and b.
  void ShareVertices(int32_t a, int32_t b, const Eigen::Vector3d& centre, int count,
                     unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(-0.5, 0.5);
    for (int i = 0; i < count; ++i) {
      AddVertex(centre + Eigen::Vector3d(unit(random), unit(random), unit(random)),
                {{a, 0.6f}, {b, 0.4f}});
    }
  }
};

// The largest turn (radians) and shift between two rigid transforms.
std::pair<double, double> Difference(const RigidTransform& a, const RigidTransform& b) {
  const Eigen::AngleAxisd turn(a.rotation.transpose() * b.rotation);
  return {std::abs(turn.angle()), (a.translation - b.translation).norm()};
}

void ExpectSameRelativeTransform(const KnownSkin& skin, const RecoveredBindPose& found,
                                 std::size_t a, std::size_t b) {
  const RigidTransform expected = skin.bind[a].Inverse().Then(skin.bind[b]);
  const RigidTransform recovered =
      RigidFromAffine(found.boneWorld[a]).Inverse().Then(RigidFromAffine(found.boneWorld[b]));
  const auto [angle, shift] = Difference(expected, recovered);
  EXPECT_LT(angle, 1e-6) << a << " to " << b;
  EXPECT_LT(shift, 1e-6) << a << " to " << b;
}

// Every vertex's weights place it at one point within `tolerance`.
void ExpectWeightsAgree(const Mesh& mesh, const RecoveredBindPose& found, double tolerance) {
  for (const MeshVertex& vertex : mesh.surfaces[0].vertices) {
    std::vector<Eigen::Vector3d> places;
    for (const MeshWeight& weight : vertex.weights) {
      places.push_back(RigidFromAffine(found.boneWorld[static_cast<std::size_t>(weight.bone)])
                           .Apply({weight.offset.x, weight.offset.y, weight.offset.z}));
      EXPECT_TRUE(places.back().allFinite());
    }
    for (const Eigen::Vector3d& place : places) EXPECT_LT((place - places[0]).norm(), tolerance);
  }
}

RecoveredBindPose Recover(const KnownSkin& skin) {
  return RecoverBindPose(skin.mesh, skin.parents, skin.parentsFirst, skin.frameWorld);
}

TEST(BindPoseRecovery, FindsTheKnownBindPoseOfAChainWithABranch) {
  // hips -> spine -> chest -> (left arm, right arm)
  KnownSkin skin({-1, 0, 1, 2, 2});
  const std::pair<int32_t, int32_t> shared[] = {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 4}};
  unsigned seed = 1;
  for (const auto& [a, b] : shared)
    skin.ShareVertices(a, b, skin.bind[static_cast<std::size_t>(b)].translation, 12, seed++);
  // A vertex on three bones ties them all.
  skin.AddVertex(skin.bind[2].translation, {{2, 0.5f}, {3, 0.3f}, {4, 0.2f}});

  const RecoveredBindPose found = Recover(skin);
  EXPECT_EQ(found.tiedBones, 5u);
  for (const auto& [a, b] : shared) ExpectSameRelativeTransform(skin, found, a, b);
  ExpectWeightsAgree(skin.mesh, found, 1e-5);
  // The part's first bone holds it where the frame had it.
  const auto [angle, shift] =
      Difference(RigidFromAffine(found.boneWorld[0]), RigidFromAffine(skin.frameWorld[0]));
  EXPECT_LT(angle, 1e-12);
  EXPECT_LT(shift, 1e-12);
}

TEST(BindPoseRecovery, PartsThatShareNoVertexEachKeepTheFramePoseOfTheirFirstBone) {
  // Two separate chains: 0 -> 1 and 2 -> 3 (3's parent is 1: the second part hangs from the
  // first, and only through the skeleton), and bone 4 with no weight at all under 3.
  KnownSkin skin({-1, 0, 1, 2, 3});
  skin.ShareVertices(0, 1, skin.bind[1].translation, 10, 11);
  skin.ShareVertices(2, 3, skin.bind[3].translation, 10, 12);

  const RecoveredBindPose found = Recover(skin);
  EXPECT_EQ(found.tiedBones, 4u);
  ExpectSameRelativeTransform(skin, found, 0, 1);
  ExpectSameRelativeTransform(skin, found, 2, 3);
  ExpectWeightsAgree(skin.mesh, found, 1e-5);
  // Bone 2 opens its part: relative to its parent's recovered transform it stands as in the
  // frame; bone 4, free, does the same under bone 3.
  for (std::size_t bone : {2u, 4u}) {
    const std::size_t parent = static_cast<std::size_t>(skin.parents[bone]);
    const RigidTransform frameLocal = RigidFromAffine(skin.frameWorld[parent])
                                          .Inverse()
                                          .Then(RigidFromAffine(skin.frameWorld[bone]));
    const RigidTransform foundLocal = RigidFromAffine(found.boneWorld[parent])
                                          .Inverse()
                                          .Then(RigidFromAffine(found.boneWorld[bone]));
    const auto [angle, shift] = Difference(frameLocal, foundLocal);
    EXPECT_LT(angle, 1e-9) << bone;
    EXPECT_LT(shift, 1e-9) << bone;
  }
}

TEST(BindPoseRecovery, ABoneTiedOnlyByALineOfVerticesStillMeetsThemWithoutSpoilingTheRest) {
  KnownSkin skin({-1, 0, 1});
  skin.ShareVertices(0, 1, skin.bind[1].translation, 12, 21);
  // Bone 2 shares five vertices with bone 1, all on one line: the turn about the line is free.
  for (int i = 0; i < 5; ++i) {
    skin.AddVertex(skin.bind[2].translation + Eigen::Vector3d(0.1 * i, 0.05 * i, -0.02 * i),
                   {{1, 0.5f}, {2, 0.5f}});
  }
  const RecoveredBindPose found = Recover(skin);
  EXPECT_EQ(found.tiedBones, 3u);
  ExpectSameRelativeTransform(skin, found, 0, 1);
  ExpectWeightsAgree(skin.mesh, found, 1e-5);
  for (const GltfAffine& bone : found.boneWorld)
    EXPECT_TRUE(RigidFromAffine(bone).rotation.allFinite());
}

}  // namespace
}  // namespace inspect

namespace inspect {
namespace {

// A file can tie every bone to many others, as no skeleton does: the recovery still ends, and
// the weights still agree where the ties are exact.
TEST(BindPoseRecovery, BonesTiedEachToManyOthersStillComeOut) {
  // Just past the direct factorisation's bound, with more ties than it takes: conjugate gradients.
  constexpr int kBones = 210;
  KnownSkin skin(std::vector<int32_t>(kBones, -1), 31);
  std::mt19937 random(5);
  std::uniform_int_distribution<int32_t> anyBone(0, kBones - 1);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int v = 0; v < 3 * kBones; ++v) {
    std::vector<std::pair<int32_t, float>> weights;
    for (int w = 0; w < 8; ++w) weights.push_back({anyBone(random), 0.125f});
    std::sort(weights.begin(), weights.end());
    weights.erase(std::unique(weights.begin(), weights.end()), weights.end());
    skin.AddVertex({unit(random), unit(random), unit(random)}, weights);
  }
  const RecoveredBindPose found = Recover(skin);
  EXPECT_EQ(found.tiedBones, static_cast<std::size_t>(kBones));
  ExpectWeightsAgree(skin.mesh, found, 1e-4);
}

}  // namespace
}  // namespace inspect
