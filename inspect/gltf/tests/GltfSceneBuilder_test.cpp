// The records of a .glb built from game models made in code: joints, rest positions and
// influences that reproduce the game's placement, normals, texture coordinates, the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "GameModelFixtures.h"
#include "GlbDocument.h"
#include "GltfFidelity.h"
#include "GltfJoints.h"
#include "GltfSceneBuilder.h"
#include "GltfSkinning.h"
#include "GltfVertices.h"
#include "place/Placement.h"

namespace inspect {
namespace {

using testing::KeptWeights;
using testing::SetBounds;
using testing::StoredTurnAboutZ;
using testing::TwoBoneModel;
using testing::WeightPlacing;

MeshVertex VertexWith(std::vector<MeshWeight> weights) {
  MeshVertex vertex;
  vertex.weights = KeptWeights(std::move(weights));
  return vertex;
}

void AddTriangleOverAll(MeshSurface& surface) { surface.triangles.push_back({{0, 1, 2}}); }

// The rest pose from `frame`, in the game's own axes unless told otherwise.
GltfExportOptions FromFrame(std::size_t frame, GltfAxes axes = GltfAxes::kGame) {
  GltfExportOptions options;
  options.bindFrame = frame;
  options.axes = axes;
  return options;
}

double Gap(const GltfPoint& a, const Float3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

TEST(GltfPoseFromBonePose, ConjugatesAndNormalisesTheStoredQuaternion) {
  const float h = static_cast<float>(std::sqrt(0.5));
  struct Case {
    Quaternion stored;
    float expected[4];
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
      {{0.0f, 0.0f, -h, h}, {0.0f, 0.0f, h, h}},             // X axis along +Y: +90 degrees about Z
      {{0.0f, 0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},  // too long
      {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},  // no rotation at all
      {{0.6f, 0.0f, 0.0f, -0.8f}, {-0.6f, 0.0f, 0.0f, -0.8f}},  // sign kept as stored
  };
  for (const Case& c : cases) {
    BonePose pose;
    pose.rotation = c.stored;
    pose.position = {1.0f, -2.0f, 3.0f};
    const GltfNodePose result = GltfPoseFromBonePose(pose);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(result.rotation[i], c.expected[i], 1e-7) << i;
    EXPECT_EQ(result.translation[0], 1.0f);
    EXPECT_EQ(result.translation[1], -2.0f);
    EXPECT_EQ(result.translation[2], 3.0f);
  }
}

TEST(GltfSceneBuilder, JointsAreTheBonesWithTheirHierarchyKeyedInEveryFrame) {
  GameModel model = TwoBoneModel(4);
  model.skeleton.AddBone(-1, "tag_weapon");
  model.animation.numBones = 3;
  for (AnimationFrame& frame : model.animation.frames) frame.poses.push_back(BonePose{});
  const GltfSkinnedScene scene = BuildGltfSkinnedScene(model, "walker", FromFrame(2));

  ASSERT_EQ(scene.joints.size(), 3u);
  EXPECT_EQ(scene.weightlessJoint, -1);
  const char* names[] = {"hips", "knee", "tag_weapon"};
  const int32_t parents[] = {-1, 0, -1};
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_EQ(scene.joints[j].name, names[j]);
    EXPECT_EQ(scene.joints[j].parent, parents[j]);
    ASSERT_EQ(scene.joints[j].keys.at(0).size(), 4u);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(scene.joints[j].rest.rotation[i], scene.joints[j].keys[0][2].rotation[i]);
  }
  // The knee's key in frame 3 is its stored pose, turned into glTF's sense.
  EXPECT_NEAR(scene.joints[1].keys[0][3].rotation[2], std::sin(45.0 * M_PI / 180.0), 1e-6);
  EXPECT_EQ(scene.joints[1].keys[0][3].translation[0], 1.0f);
}

// Vertices whose weights agree on the vertex's place in the bind frame, with weight sums of 1,
// below 1 (pruned) and none: skinned by the .glb they land where the game places them
// in every frame, not only in the bind frame.
TEST(GltfSceneBuilder, SkinningReproducesTheGamePlacementInEveryFrameWhenWeightsAgree) {
  for (std::size_t bindFrame : {0u, 2u})
    for (GltfAxes axes : {GltfAxes::kScene, GltfAxes::kGame}) {
      GameModel model = TwoBoneModel(5);
      const Float3 places[] = {
          {0.0f, 1.0f, 1.0f}, {-1.0f, 1.5f, 1.2f}, {0.3f, 0.8f, 0.2f}, {1.0f, 2.0f, 3.0f}};
      std::vector<MeshVertex>& vertices = model.mesh.surfaces[0].vertices;
      vertices.push_back(VertexWith({WeightPlacing(model, bindFrame, 0, places[0], 1.0f)}));
      vertices.push_back(VertexWith({WeightPlacing(model, bindFrame, 1, places[1], 0.5f),
                                     WeightPlacing(model, bindFrame, 0, places[1], 0.5f)}));
      vertices.push_back(VertexWith({WeightPlacing(model, bindFrame, 1, places[2], 0.4f),
                                     WeightPlacing(model, bindFrame, 0, places[2], 0.2f)}));
      vertices.push_back(VertexWith({WeightPlacing(model, bindFrame, 0, places[3], 0.25f)}));
      vertices.push_back(VertexWith({}));
      model.mesh.surfaces[0].triangles = {{{0, 1, 2}}, {{2, 3, 4}}};
      SetBounds(model);

      const GltfSkinnedScene scene =
          BuildGltfSkinnedScene(model, "walker", FromFrame(bindFrame, axes));
      ASSERT_EQ(scene.primitives.size(), 1u);
      ASSERT_EQ(scene.weightlessJoint, 2);
      for (std::size_t f = 0; f < model.animation.frames.size(); ++f) {
        const std::vector<ModelPose> poses =
            ComposeModelPoses(model.skeleton, model.animation.frames[f]);
        const std::vector<GltfAffine> matrices = SkinningMatrices(
            scene.joints, JointWorldTransforms(scene.joints, JointPosesAt(scene.joints, 0, f)));
        for (std::size_t v = 0; v < vertices.size(); ++v) {
          const GltfPoint skinned = SkinnedGltfPosition(scene.primitives[0].vertices[v], matrices);
          EXPECT_LT(Gap(skinned, ToGltfAxes(axes, PlaceVertex(vertices[v], poses))), 1e-5)
              << "bind " << bindFrame << " frame " << f << " vertex " << v;
        }
      }
      const GltfFidelity fidelity =
          MeasureGltfFidelity(SourceOfModel(model, "walker", "walker"), scene);
      EXPECT_LT(fidelity.weightDisagreement, 1e-5);
      EXPECT_LT(fidelity.clips.at(0).largestDistance, 1e-5);
      EXPECT_GT(fidelity.boundsDiagonal, 1.0);
    }
}

TEST(GltfSceneBuilder, TheWeightlessJointCarriesTheShareTheGameLeavesOut) {
  GameModel model = TwoBoneModel();
  const Float3 place{0.2f, 0.3f, 0.4f};
  std::vector<MeshVertex>& vertices = model.mesh.surfaces[0].vertices;
  vertices.push_back(VertexWith(
      {WeightPlacing(model, 0, 1, place, 0.5f), WeightPlacing(model, 0, 0, place, 0.25f)}));
  vertices.push_back(VertexWith(
      {WeightPlacing(model, 0, 0, place, 1.5f), WeightPlacing(model, 0, 1, place, 0.5f)}));
  vertices.push_back(VertexWith({}));
  AddTriangleOverAll(model.mesh.surfaces[0]);
  const GltfSkinnedScene scene = BuildGltfSkinnedScene(model, "walker", FromFrame(0));
  ASSERT_EQ(scene.weightlessJoint, 2);
  EXPECT_EQ(scene.joints[2].scale, 0.0f);
  // Under the one top joint, as glTF wants every joint, yet standing at the origin in every frame.
  EXPECT_EQ(scene.joints[2].parent, 0);
  for (std::size_t f = 0; f < model.animation.frames.size(); ++f) {
    const GltfAffine world =
        JointWorldTransforms(scene.joints, JointPosesAt(scene.joints, 0, f))[2];
    for (double t : world.translation) EXPECT_NEAR(t, 0.0, 1e-6) << f;
  }

  struct Expected {
    std::vector<std::pair<uint16_t, float>> influences;
    float stretch;  // rest position = the game's bind-frame place times this
  };
  const Expected expected[] = {
      {{{1, 0.5f}, {0, 0.25f}, {2, 0.25f}}, 1.0f / 0.75f},
      {{{0, 0.75f}, {1, 0.25f}}, 1.0f},  // above 1: divided, exact in the bind frame only
      {{{2, 1.0f}}, 0.0f},
  };
  const std::vector<ModelPose> bindPoses =
      ComposeModelPoses(model.skeleton, model.animation.frames[0]);
  for (std::size_t v = 0; v < 3; ++v) {
    const GltfVertex& vertex = scene.primitives[0].vertices[v];
    ASSERT_EQ(vertex.influences.size(), expected[v].influences.size()) << v;
    for (std::size_t i = 0; i < vertex.influences.size(); ++i) {
      EXPECT_EQ(vertex.influences[i].joint, expected[v].influences[i].first) << v << " " << i;
      EXPECT_FLOAT_EQ(vertex.influences[i].weight, expected[v].influences[i].second)
          << v << " " << i;
    }
    const Float3 game = ToGltfAxes(GltfAxes::kGame, PlaceVertex(vertices[v], bindPoses));
    EXPECT_NEAR(vertex.position.x, game.x * expected[v].stretch, 1e-6) << v;
    EXPECT_NEAR(vertex.position.y, game.y * expected[v].stretch, 1e-6) << v;
    EXPECT_NEAR(vertex.position.z, game.z * expected[v].stretch, 1e-6) << v;
  }
}

TEST(GltfSceneBuilder, WeightsOnOneBoneBecomeOneInfluence) {
  GameModel model = TwoBoneModel();
  const Float3 place{0.2f, 0.3f, 0.4f};
  model.mesh.surfaces[0].vertices.assign(3, VertexWith({WeightPlacing(model, 0, 1, place, 0.5f),
                                                        WeightPlacing(model, 0, 0, place, 0.3f),
                                                        WeightPlacing(model, 0, 1, place, 0.2f)}));
  AddTriangleOverAll(model.mesh.surfaces[0]);
  const GltfSkinnedScene scene = BuildGltfSkinnedScene(model, "walker", FromFrame(0));
  const GltfVertex& vertex = scene.primitives[0].vertices[0];
  ASSERT_EQ(vertex.influences.size(), 2u);
  EXPECT_EQ(vertex.influences[0].joint, 1);
  EXPECT_FLOAT_EQ(vertex.influences[0].weight, 0.7f);
  EXPECT_EQ(vertex.influences[1].joint, 0);
  EXPECT_EQ(scene.weightlessJoint, -1);
}

TEST(GltfSceneBuilder, WeightDisagreementIsTheLargestGapBetweenAWeightAndItsVertexAtRest) {
  GameModel model = TwoBoneModel();
  std::vector<MeshVertex>& vertices = model.mesh.surfaces[0].vertices;
  vertices.push_back(VertexWith({WeightPlacing(model, 1, 0, {1.0f, 0.0f, 0.0f}, 0.4f),
                                 WeightPlacing(model, 1, 1, {1.0f, 0.0f, 0.5f}, 0.3f),
                                 WeightPlacing(model, 1, 0, {1.0f, 0.3f, 0.0f}, 0.3f)}));
  // A weight of 0 (one that named no bone) places nothing, wherever its offset points.
  vertices.push_back(VertexWith({WeightPlacing(model, 1, 0, {2.0f, 2.0f, 2.0f}, 1.0f),
                                 WeightPlacing(model, 1, 1, {9.0f, 9.0f, 9.0f}, 0.0f)}));
  vertices.push_back(vertices.back());
  AddTriangleOverAll(model.mesh.surfaces[0]);
  SetBounds(model);
  const GltfSkinnedScene scene = BuildGltfSkinnedScene(model, "walker", FromFrame(1));
  const GltfFidelity fidelity =
      MeasureGltfFidelity(SourceOfModel(model, "walker", "walker"), scene);
  // The vertex stands at the weights' mean (1, 0.09, 0.15); the weight on the knee is furthest.
  EXPECT_NEAR(fidelity.weightDisagreement, std::sqrt(0.09 * 0.09 + 0.35 * 0.35), 1e-5);
  // The .glb puts the vertex at its weighted place in the bind frame: the gap shows in other
  // frames.
  EXPECT_GT(fidelity.clips.at(0).largestDistance, 0.01);
  EXPECT_NE(fidelity.clips.at(0).largestDistanceFrame, 1u);
}

TEST(GltfSceneBuilder, NormalsTurnFromTheFirstBoneIntoYUpAndTextureRowsCountFromTheTop) {
  GameModel model = TwoBoneModel();
  std::vector<MeshVertex>& vertices = model.mesh.surfaces[0].vertices;
  struct Case {
    std::vector<MeshWeight> weights;
    Float3 stored;
    Float3 expected;
  };
  // In the bind frame 0 the hips' X axis points along model +Y.
  const MeshWeight onHips = WeightPlacing(model, 0, 0, {0.0f, 0.0f, 0.0f}, 1.0f);
  const Case cases[] = {
      {{onHips}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
      {{onHips}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
      {{}, {0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},       // model axes, scaled to unit length
      {{onHips}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},  // no normal: straight up
  };
  for (const Case& c : cases) {
    MeshVertex vertex = VertexWith(c.weights);
    vertex.normal = c.stored;
    vertex.u = 0.25f;
    vertex.v = 0.75f;
    vertices.push_back(vertex);
  }
  model.mesh.surfaces[0].triangles = {{{0, 1, 2}}, {{1, 2, 3}}};
  const GltfSkinnedScene scene = BuildGltfSkinnedScene(model, "walker", FromFrame(0));
  for (std::size_t v = 0; v < 4; ++v) {
    const GltfVertex& vertex = scene.primitives[0].vertices[v];
    EXPECT_NEAR(vertex.normal.x, cases[v].expected.x, 1e-6) << v;
    EXPECT_NEAR(vertex.normal.y, cases[v].expected.y, 1e-6) << v;
    EXPECT_NEAR(vertex.normal.z, cases[v].expected.z, 1e-6) << v;
    EXPECT_EQ(vertex.uv[0], 0.25f);
    EXPECT_EQ(vertex.uv[1], 0.25f);
  }
}

// The scene's axes undo the converter's quarter turn about Z, then stand Z up as glTF's Y up.
TEST(GltfSceneBuilder, AGamePointLandsInTheAxesAsked) {
  struct Case {
    GltfAxes axes;
    GltfPoint expected;  // of the game point (1, 2, 3)
  };
  const Case cases[] = {{GltfAxes::kGame, {1.0, 3.0, -2.0}}, {GltfAxes::kScene, {2.0, 3.0, 1.0}}};
  for (const Case& c : cases) {
    GameModel model = TwoBoneModel();
    model.animation.frames[0].poses[0] = BonePose{};  // hips at the origin with the model's axes
    model.mesh.surfaces[0].vertices.assign(
        3, VertexWith({WeightPlacing(model, 0, 0, {1.0f, 2.0f, 3.0f}, 1.0f)}));
    AddTriangleOverAll(model.mesh.surfaces[0]);
    const GltfSkinnedScene scene = BuildGltfSkinnedScene(model, "walker", FromFrame(0, c.axes));
    const GltfPoint skinned = SkinnedGltfPosition(
        scene.primitives[0].vertices[0],
        SkinningMatrices(scene.joints,
                         JointWorldTransforms(scene.joints, JointPosesAt(scene.joints, 0, 0))));
    EXPECT_NEAR(skinned.x, c.expected.x, 1e-6);
    EXPECT_NEAR(skinned.y, c.expected.y, 1e-6);
    EXPECT_NEAR(skinned.z, c.expected.z, 1e-6);
    // The top joint carries the turn itself: the game's up is glTF's up.
    const GltfAffine hips = JointWorldTransforms(scene.joints, JointRestPoses(scene.joints))[0];
    EXPECT_NEAR(ApplyAffine(hips, {0.0, 0.0, 1.0}).y, 1.0, 1e-6);
  }
}

TEST(GltfSceneBuilder, SurfacesWithoutTrianglesAreLeftOutAndTrianglesKeepTheirStoredCorners) {
  GameModel model = TwoBoneModel();
  const MeshVertex vertex = VertexWith({WeightPlacing(model, 0, 0, {0.0f, 0.0f, 0.0f}, 1.0f)});
  model.mesh.surfaces.resize(3);
  model.mesh.surfaces[0].vertices.assign(2, vertex);  // vertices but no triangle
  model.mesh.surfaces[1].id = 9;
  model.mesh.surfaces[1].vertices.assign(4, vertex);
  model.mesh.surfaces[1].triangles = {{{3, 1, 0}}, {{0, 2, 3}}};
  model.mesh.surfaces[2].id = 11;
  const GltfSkinnedScene scene = BuildGltfSkinnedScene(model, "walker", FromFrame(0));
  ASSERT_EQ(scene.primitives.size(), 1u);
  EXPECT_EQ(scene.primitives[0].surfaceId, 9);
  EXPECT_EQ(scene.primitives[0].vertices.size(), 4u);
  EXPECT_EQ(scene.primitives[0].indices, (std::vector<uint32_t>{3, 1, 0, 0, 2, 3}));
}

// Ten more bones under the knee, each turning its own way in every frame.
void AddFingerBones(GameModel& model) {
  for (int finger = 0; finger < 10; ++finger) {
    model.skeleton.AddBone(1, "finger" + std::to_string(finger));
    for (std::size_t f = 0; f < model.animation.frames.size(); ++f) {
      BonePose pose;
      pose.rotation = StoredTurnAboutZ(7.0f * finger * f);
      pose.position = {0.1f * finger, 0.2f, 0.0f};
      model.animation.frames[f].poses.push_back(pose);
    }
  }
  model.animation.numBones = static_cast<int32_t>(model.skeleton.bones.size());
}

// A vertex of `bones` weights (on hips, knee and the fingers), agreeing on `place` in frame 0.
MeshVertex VertexOnBones(const GameModel& model, int bones, const Float3& place) {
  std::vector<MeshWeight> weights;
  for (int bone = 0; bone < bones; ++bone)
    weights.push_back(WeightPlacing(model, 0, bone, place, 0.9f / bones));
  return VertexWith(weights);
}

// Vertices of twelve, nine and six weights (with the weightless joint, four, three and two sets)
// among vertices of one weight: the triangles that need one or two sets stay together, each
// other count gets a primitive of its own, in the order of their first triangles; a vertex goes
// into each primitive that uses it, and every copy is placed exactly.
TEST(GltfSceneBuilder, ASurfaceIsSplitByTheJointSetsItsTrianglesNeed) {
  GameModel model = TwoBoneModel(4);
  AddFingerBones(model);
  std::vector<MeshVertex>& vertices = model.mesh.surfaces[0].vertices;
  vertices.push_back(VertexOnBones(model, 12, {0.0f, 1.0f, 1.0f}));
  for (int v = 1; v <= 6; ++v) vertices.push_back(VertexOnBones(model, 1, {0.3f * v, 1.0f, 0.5f}));
  vertices.push_back(VertexOnBones(model, 6, {1.0f, 2.0f, 0.0f}));
  vertices.push_back(VertexOnBones(model, 9, {1.5f, 0.5f, 0.5f}));
  vertices.push_back(VertexOnBones(model, 12, {2.0f, 2.0f, 2.0f}));  // in no triangle
  const std::vector<MeshTriangle> triangles = {{{1, 2, 3}}, {{0, 1, 2}}, {{5, 6, 7}},
                                               {{3, 4, 5}}, {{2, 3, 8}}, {{2, 3, 4}}};
  model.mesh.surfaces[0].triangles = triangles;
  SetBounds(model);

  const GltfSkinnedScene scene = BuildGltfSkinnedScene(model, "walker", FromFrame(0));
  struct Expected {
    std::size_t sets;
    std::vector<uint32_t> sourceVertices;
    std::vector<MeshTriangle> triangles;
  };
  const Expected expected[] = {
      {2, {1, 2, 3, 4, 5, 6, 7}, {triangles[0], triangles[2], triangles[3], triangles[5]}},
      {4, {0, 1, 2}, {triangles[1]}},
      {3, {2, 3, 8}, {triangles[4]}},
  };
  ASSERT_EQ(scene.primitives.size(), 3u);
  const tinygltf::Model document = GltfDocumentFromScene(scene);
  for (std::size_t p = 0; p < 3; ++p) {
    const GltfPrimitive& primitive = scene.primitives[p];
    EXPECT_EQ(primitive.surfaceId, 7);
    EXPECT_EQ(primitive.sourceVertices, expected[p].sourceVertices);
    std::size_t sets = 0;
    for (const GltfVertex& vertex : primitive.vertices)
      sets = std::max(sets, (vertex.influences.size() + 3) / 4);
    EXPECT_EQ(sets, expected[p].sets) << p;
    const std::map<std::string, int>& attributes = document.meshes[0].primitives[p].attributes;
    EXPECT_EQ(attributes.count("JOINTS_" + std::to_string(sets - 1)), 1u) << p;
    EXPECT_EQ(attributes.count("JOINTS_" + std::to_string(sets)), 0u) << p;
    ASSERT_EQ(primitive.indices.size(), 3 * expected[p].triangles.size());
    for (std::size_t t = 0; t < expected[p].triangles.size(); ++t) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(primitive.sourceVertices.at(primitive.indices[3 * t + k]),
                  expected[p].triangles[t].corners[k]);
      }
    }
  }
  for (std::size_t f = 0; f < model.animation.frames.size(); ++f) {
    const std::vector<ModelPose> poses =
        ComposeModelPoses(model.skeleton, model.animation.frames[f]);
    const std::vector<GltfAffine> matrices = SkinningMatrices(
        scene.joints, JointWorldTransforms(scene.joints, JointPosesAt(scene.joints, 0, f)));
    for (const GltfPrimitive& primitive : scene.primitives) {
      for (std::size_t v = 0; v < primitive.vertices.size(); ++v) {
        const MeshVertex& source = vertices[primitive.sourceVertices[v]];
        EXPECT_LT(Gap(SkinnedGltfPosition(primitive.vertices[v], matrices),
                      ToGltfAxes(GltfAxes::kGame, PlaceVertex(source, poses))),
                  1e-5)
            << "frame " << f << " vertex " << primitive.sourceVertices[v];
      }
    }
  }
  EXPECT_LT(MeasureGltfFidelity(SourceOfModel(model, "walker", "walker"), scene)
                .clips.at(0)
                .largestDistance,
            1e-5);
}

// Weights that disagree at rest put the .glb's vertex off the game's by a distance that changes
// from frame to frame. Past the budget, an even sample of the frames is measured.
TEST(GltfFidelity, PastThePlacementBudgetAnEvenSampleOfTheFramesIsMeasured) {
  GameModel model = TwoBoneModel(40);
  model.mesh.surfaces[0].vertices = {
      VertexWith({WeightPlacing(model, 0, 0, {0.0f, 1.0f, 0.0f}, 0.5f),
                  WeightPlacing(model, 0, 1, {0.0f, 1.5f, 0.5f}, 0.5f)}),
      VertexWith({WeightPlacing(model, 0, 1, {1.0f, 0.0f, 0.0f}, 1.0f)}),
      VertexWith({WeightPlacing(model, 0, 0, {0.0f, 0.0f, 1.0f}, 1.0f)})};
  AddTriangleOverAll(model.mesh.surfaces[0]);
  SetBounds(model);
  const GltfSource source = SourceOfModel(model, "walker", "walker");
  const GltfSkinnedScene scene = BuildGltfSkinnedScene(model, "walker", FromFrame(0));
  const uint64_t perFrame = PlacementStepsPerFrame(model.skeleton, model.mesh);

  const GltfFidelity every = MeasureGltfFidelity(source, scene);
  EXPECT_EQ(every.clips.at(0).coverage.framesChecked, 40u);
  EXPECT_EQ(DescribePlacementSample("walker.mda", every.clips[0].coverage), "");
  const GltfFidelity sampled = MeasureGltfFidelity(source, scene, 10 * perFrame);
  const GltfFidelity::Clip& clip = sampled.clips.at(0);
  EXPECT_EQ(clip.coverage.frames, 40u);
  EXPECT_EQ(clip.coverage.framesChecked, 10u);
  EXPECT_EQ(clip.largestDistanceFrame % 4, 0u);
  EXPECT_GT(clip.largestDistance, 0.0);
  EXPECT_LE(clip.largestDistance, every.clips[0].largestDistance);
  EXPECT_EQ(sampled.weightDisagreement, every.weightDisagreement);
  EXPECT_EQ(DescribePlacementSample("walker.mda", clip.coverage)
                .rfind("walker.mda: placement checked in 10 of 40 frames", 0),
            0u);
}

TEST(GltfSceneBuilder, NumbersThatOverflowAFloatAreNamedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    float hipsHeight;   // model Y of the hips in every frame
    float kneeReach;    // the knee's distance along the hips' X axis
    float vertexReach;  // the vertex's offset along the hips' X axis
    const char* expected;
  };
  const Case cases[] = {
      {"sound", 1.0f, 1.0f, 1.0f, ""},
      {"knee past the float range", 3e38f, 3e38f, 1.0f, "the inverse bind matrix of bone knee"},
      {"vertex past the float range", 3e38f, 1.0f, 3e38f, "vertex 0 of surface 7"},
  };
  for (const Case& c : cases) {
    GameModel model = TwoBoneModel();
    for (AnimationFrame& frame : model.animation.frames) {
      frame.poses[0].position.y = c.hipsHeight;
      frame.poses[1].position.x = c.kneeReach;
    }
    // The hips' X axis points along model +Y, so the reach adds to their height.
    model.mesh.surfaces[0].vertices.assign(3, VertexWith({{0, {c.vertexReach, 0.0f, 0.0f}, 1.0f}}));
    AddTriangleOverAll(model.mesh.surfaces[0]);
    EXPECT_EQ(FindNonFiniteGltfNumber(BuildGltfSkinnedScene(model, "walker", FromFrame(0))),
              c.expected)
        << c.what;
  }
}

TEST(GltfExportProblem, NamesTheFileAndWhatCannotBeCarried) {
  struct Case {
    const char* what;
    std::size_t frames;
    std::size_t bindFrame;
    void (*damage)(GameModel&);
    const char* expected;
  };
  const Case cases[] = {
      {"sound", 3, 2, [](GameModel&) {}, ""},
      {"no frames", 0, 0, [](GameModel&) {},
       "out/w.mda: has no frames, and an animation needs one"},
      {"bind frame past the end", 3, 3, [](GameModel&) {},
       "out/w.mda: has no frame 3 to take the rest pose from (frames 0 to 2)"},
      {"poses short", 3, 0, [](GameModel& m) { m.animation.frames[1].poses.pop_back(); },
       "out/w.mda: frame 1 holds 1 poses for 2 bones"},
      {"negative weight", 3, 0,
       [](GameModel& m) {
         m.mesh.surfaces[0].vertices.resize(2);
         m.mesh.surfaces[0].vertices[1].weights = KeptWeights({{0, {}, -0.5f}});
       },
       "out/w.mdm: vertex 1 of surface 0 has a negative weight (-0.500000), which glTF cannot "
       "carry"},
      {"too many weights", 3, 0,
       [](GameModel& m) {
         m.mesh.surfaces[0].vertices.resize(1);
         m.mesh.surfaces[0].vertices[0].weights =
             KeptWeights(std::vector<MeshWeight>(kMostInfluences + 1, {0, {}, 0.01f}));
       },
       "out/w.mdm: vertex 0 of surface 0 has 65 weights, more than the 64 a .glb carries "
       "(--max-weights keeps the "
       "heaviest)"},
  };
  for (const Case& c : cases) {
    GameModel model = TwoBoneModel(c.frames);
    c.damage(model);
    EXPECT_EQ(FindGltfExportProblem(SourceOfModel(model, "out/w", "w"), c.bindFrame), c.expected)
        << c.what;
  }
}

}  // namespace
}  // namespace inspect

namespace inspect {
namespace {

// A character with two clips and one with none: one animation per clip, named after it, each
// skinned where the game places its vertices; without a clip the .glb has no animation and the
// mesh stands at rest.
TEST(GltfSceneBuilder, EveryClipOfACharacterIsOneNamedAnimation) {
  GameModel walk = TwoBoneModel(4);
  const GameModel run = TwoBoneModel(2);
  const Float3 place{0.3f, 0.8f, 0.2f};
  std::vector<MeshVertex>& vertices = walk.mesh.surfaces[0].vertices;
  // Placed in walk's frame 2, so that no clip's frame 0 is the bind pose: it is recovered.
  for (int i = 0; i < 3; ++i) {
    const Float3 at{place.x + 0.5f * i, place.y - 0.25f * i, place.z + 0.125f * i * i};
    vertices.push_back(
        VertexWith({WeightPlacing(walk, 2, 1, at, 0.5f), WeightPlacing(walk, 2, 0, at, 0.5f)}));
  }
  vertices.push_back(VertexWith({WeightPlacing(walk, 2, 0, {1.0f, 1.0f, 1.0f}, 1.0f)}));
  walk.mesh.surfaces[0].triangles = {{{0, 1, 2}}, {{1, 2, 3}}};
  SetBounds(walk);
  GameModel runWithBounds = run;
  runWithBounds.mesh = walk.mesh;
  SetBounds(runWithBounds);

  GltfSource source = SourceOfModel(walk, "hero", "walk");
  source.clips.push_back({"run", "hero_run.mda", &runWithBounds.animation});
  const GltfSkinnedScene scene = BuildGltfSkinnedScene(source, "hero", GltfExportOptions{});
  ASSERT_EQ(scene.clips.size(), 2u);
  EXPECT_EQ(scene.clips[1].name, "run");
  EXPECT_EQ(scene.clips[1].frameCount, 2u);
  const GltfFidelity fidelity = MeasureGltfFidelity(source, scene);
  ASSERT_EQ(fidelity.clips.size(), 2u);
  for (const GltfFidelity::Clip& clip : fidelity.clips) EXPECT_LT(clip.largestDistance, 1e-5);

  const tinygltf::Model document = GltfDocumentFromScene(scene);
  ASSERT_EQ(document.animations.size(), 2u);
  EXPECT_EQ(document.animations[0].name, "walk");
  EXPECT_EQ(document.animations[1].name, "run");

  GltfSource still = source;
  still.clips.clear();
  const GltfSkinnedScene atRest = BuildGltfSkinnedScene(still, "hero", GltfExportOptions{});
  EXPECT_TRUE(atRest.clips.empty());
  EXPECT_TRUE(GltfDocumentFromScene(atRest).animations.empty());
  EXPECT_EQ(atRest.primitives.at(0).vertices.size(), vertices.size());
  // The weights still agree at the recovered rest.
  EXPECT_LT(LargestWeightDisagreement(
                walk.mesh, JointWorldTransforms(atRest.joints, JointRestPoses(atRest.joints))),
            1e-5);
}

}  // namespace
}  // namespace inspect

namespace inspect {
namespace {

// The stored root movement, summed from the first frame, comes back into the top bones' keys;
// a child's keys stay as stored.
TEST(GltfSceneBuilder, AddTravelPutsTheStoredRootMovementBackIntoTheTopBones) {
  GameModel model = TwoBoneModel(3);
  model.animation.frames[1].rootDelta = {1.0f, 0.0f, 0.0f};
  model.animation.frames[2].rootDelta = {0.5f, 2.0f, 0.0f};
  GltfExportOptions options = FromFrame(0);
  const GltfSkinnedScene still = BuildGltfSkinnedScene(model, "walker", options);
  options.addTravel = true;
  const GltfSkinnedScene walking = BuildGltfSkinnedScene(model, "walker", options);
  // Game (x, y, z) is (x, z, -y) in the game's own axes turned Y up.
  const float expected[3][3] = {{0, 0, 0}, {1, 0, 0}, {1.5f, 0, -2}};
  for (std::size_t f = 0; f < 3; ++f) {
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(walking.joints[0].keys[0][f].translation[axis] -
                      still.joints[0].keys[0][f].translation[axis],
                  expected[f][axis], 1e-6)
          << f << " " << axis;
      EXPECT_EQ(walking.joints[1].keys[0][f].translation[axis],
                still.joints[1].keys[0][f].translation[axis]);
    }
  }
}

}  // namespace
}  // namespace inspect
