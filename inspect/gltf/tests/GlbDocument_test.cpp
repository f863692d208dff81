// The glTF document and .glb bytes made of the records: node layout, skin, influence sets,
// animation, and bytes that a glTF reader takes back.
#include <gtest/gtest.h>

#include <sstream>

#include <cstring>

#include "GameModelFixtures.h"
#include "GlbDocument.h"
#include "GltfSceneBuilder.h"

namespace inspect {
namespace {

using testing::TwoBoneModel;
using testing::WeightPlacing;

// TwoBoneModel with `extra` more bones under the hips and one triangle whose vertices each
// carry `weights` weights of 0.1 on bones 0, 1, 2, ... in turn.
GameModel ModelWithWeights(std::size_t extra, std::size_t weights) {
  GameModel model = TwoBoneModel();
  for (std::size_t b = 0; b < extra; ++b) {
    model.skeleton.AddBone(0, "finger" + std::to_string(b));
    for (AnimationFrame& frame : model.animation.frames) frame.poses.push_back(BonePose{});
  }
  model.animation.numBones = static_cast<int32_t>(model.skeleton.bones.size());
  std::vector<MeshWeight> records;
  for (std::size_t w = 0; w < weights; ++w) {
    const int32_t bone = static_cast<int32_t>(w % model.skeleton.bones.size());
    records.push_back(WeightPlacing(model, 0, bone, {0.5f, 0.5f, 0.5f}, 0.1f));
  }
  MeshVertex vertex;
  vertex.weights = testing::KeptWeights(std::move(records));
  model.mesh.surfaces[0].vertices.assign(3, vertex);
  model.mesh.surfaces[0].triangles = {{{0, 1, 2}}};
  return model;
}

GltfExportOptions AtRate(float framesPerSecond) {
  GltfExportOptions options;
  options.framesPerSecond = framesPerSecond;
  return options;
}

const tinygltf::Accessor& AttributeAccessor(const tinygltf::Model& document,
                                            const std::string& name) {
  return document.accessors.at(
      static_cast<std::size_t>(document.meshes.at(0).primitives.at(0).attributes.at(name)));
}

TEST(GlbDocument, NodesAreTheJointsWithTheTopOnesInTheSceneThenTheSkinnedMesh) {
  const GltfSkinnedScene scene =
      BuildGltfSkinnedScene(ModelWithWeights(1, 3), "walker", GltfExportOptions{});
  const tinygltf::Model document = GltfDocumentFromScene(scene);
  // hips, knee, finger0, weightless, mesh: no node above the joints, which a reader would
  // take for one more bone; the weightless joint under the one top joint, as every joint
  ASSERT_EQ(document.nodes.size(), 5u);
  EXPECT_EQ(document.nodes[0].name, "hips");
  EXPECT_EQ(document.nodes[0].children, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(document.nodes[3].name, "weightless");
  EXPECT_EQ(document.nodes[3].scale, (std::vector<double>{0.0, 0.0, 0.0}));
  EXPECT_TRUE(document.nodes[0].scale.empty());
  EXPECT_EQ(document.nodes[4].mesh, 0);
  EXPECT_EQ(document.nodes[4].skin, 0);
  EXPECT_TRUE(document.nodes[4].rotation.empty());
  EXPECT_EQ(document.scenes.at(0).nodes, (std::vector<int>{0, 4}));

  const tinygltf::Skin& skin = document.skins.at(0);
  EXPECT_EQ(skin.joints, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(skin.skeleton, -1);  // optional: the joints' common root is plain to see
  EXPECT_EQ(skin.name, "<walker>");
  EXPECT_EQ(document.accessors.at(static_cast<std::size_t>(skin.inverseBindMatrices)).count, 4u);

  // Surface 7 takes material 7: a reader that makes a surface of each material finds it again.
  ASSERT_EQ(document.materials.size(), 8u);
  EXPECT_EQ(document.materials[7].name, "surface 7");
  EXPECT_EQ(document.meshes.at(0).primitives.at(0).material, 7);
  const tinygltf::Value& extras = document.meshes.at(0).primitives.at(0).extras;
  ASSERT_TRUE(extras.Has("surfaceId"));
  EXPECT_EQ(extras.Get("surfaceId").GetNumberAsInt(), 7);
}

TEST(GlbDocument, SeveralTopJointsStandUnderOneNodeNamedAsAnImporterNamesItsOwn) {
  GameModel model = ModelWithWeights(1, 3);
  model.skeleton.bones[2].parent = -1;  // finger0 becomes a second top bone
  const tinygltf::Model document =
      GltfDocumentFromScene(BuildGltfSkinnedScene(model, "walker", GltfExportOptions{}));
  // hips, knee, finger0, weightless, the holder, mesh
  ASSERT_EQ(document.nodes.size(), 6u);
  EXPECT_EQ(document.nodes[4].name, "<walker>");
  EXPECT_EQ(document.nodes[4].children, (std::vector<int>{0, 2, 3}));
  EXPECT_TRUE(document.nodes[4].rotation.empty() && document.nodes[4].translation.empty());
  EXPECT_EQ(document.scenes.at(0).nodes, (std::vector<int>{4, 5}));
}

TEST(GlbDocument, EveryFourInfluencesTakeOneMoreJointsAndWeightsSet) {
  struct Case {
    std::size_t extraBones;
    std::size_t weights;  // of 0.1 each: under 1, so the weightless joint adds one influence
    std::size_t sets;
    int jointType;
  };
  const Case cases[] = {
      {1, 3, 1, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE},
      {3, 4, 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE},
      {8, 8, 3, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE},
      {300, 2, 1, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},  // more joints than a byte numbers
  };
  for (const Case& c : cases) {
    const tinygltf::Model document = GltfDocumentFromScene(BuildGltfSkinnedScene(
        ModelWithWeights(c.extraBones, c.weights), "walker", GltfExportOptions{}));
    const auto& attributes = document.meshes.at(0).primitives.at(0).attributes;
    for (std::size_t set = 0; set < c.sets; ++set) {
      ASSERT_EQ(attributes.count("JOINTS_" + std::to_string(set)), 1u) << c.weights << " " << set;
      EXPECT_EQ(AttributeAccessor(document, "JOINTS_" + std::to_string(set)).componentType,
                c.jointType);
      EXPECT_EQ(AttributeAccessor(document, "WEIGHTS_" + std::to_string(set)).count, 3u);
    }
    EXPECT_EQ(attributes.count("JOINTS_" + std::to_string(c.sets)), 0u) << c.weights;
    EXPECT_EQ(attributes.count("WEIGHTS_" + std::to_string(c.sets)), 0u) << c.weights;
  }
}

TEST(GlbDocument, OneRotationAndOneTranslationChannelPerBoneKeyedAtFrameOverRate) {
  const tinygltf::Model document =
      GltfDocumentFromScene(BuildGltfSkinnedScene(ModelWithWeights(0, 1), "walker", AtRate(8.0f)));
  ASSERT_EQ(document.animations.size(), 1u);
  const tinygltf::Animation& animation = document.animations[0];
  // hips, knee, and the weightless joint, which follows the hips back to the origin at scale 0
  ASSERT_EQ(animation.channels.size(), 7u);
  const char* paths[] = {"rotation", "translation", "rotation", "translation",
                         "rotation", "translation", "scale"};
  for (std::size_t c = 0; c < 7; ++c) {
    EXPECT_EQ(animation.channels[c].target_node, static_cast<int>(std::min<std::size_t>(c / 2, 2)));
    EXPECT_EQ(animation.channels[c].target_path, paths[c]);
    EXPECT_EQ(animation.samplers.at(static_cast<std::size_t>(animation.channels[c].sampler))
                  .interpolation,
              "LINEAR");
  }
  const tinygltf::Accessor& times =
      document.accessors.at(static_cast<std::size_t>(animation.samplers[0].input));
  EXPECT_EQ(times.count, 3u);
  EXPECT_EQ(times.minValues, (std::vector<double>{0.0}));
  EXPECT_EQ(times.maxValues, (std::vector<double>{0.25}));
}

TEST(GlbDocument, BytesAreABinaryGltfThatReadsBack) {
  const tinygltf::Model document = GltfDocumentFromScene(
      BuildGltfSkinnedScene(ModelWithWeights(2, 5), "walker", GltfExportOptions{}));
  std::ostringstream written;
  std::string reason;
  ASSERT_TRUE(WriteGlb(document, written, reason)) << reason;
  const std::string bytes = written.str();
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(bytes.substr(0, 4), "glTF");
  uint32_t version = 0, length = 0;
  std::memcpy(&version, bytes.data() + 4, 4);
  std::memcpy(&length, bytes.data() + 8, 4);
  EXPECT_EQ(version, 2u);
  EXPECT_EQ(length, bytes.size());

  tinygltf::TinyGLTF reader;
  tinygltf::Model back;
  std::string error, warning;
  ASSERT_TRUE(reader.LoadBinaryFromMemory(&back, &error, &warning,
                                          reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<unsigned int>(bytes.size())))
      << error;
  EXPECT_EQ(back.nodes.size(), document.nodes.size());
  EXPECT_EQ(back.accessors.size(), document.accessors.size());
  EXPECT_EQ(back.buffers.at(0).data, document.buffers.at(0).data);
}

}  // namespace
}  // namespace inspect
