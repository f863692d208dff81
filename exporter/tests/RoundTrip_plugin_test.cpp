// A ".skl" written by the plug-in, read back by the converter: its loader takes it whole,
// the converter program turns it into its three files, and a skinned vertex placed from the
// loaded weights and first-frame poses lands where the scene's mesh puts it.
#include <filesystem>
#include <string>

#include "CommandRun.h"
#include "PluginTestSupport.h"
#include "SceneFixtures.h"
#include "core/Converter.h"
#include "core/ModelLoader.h"
#include "stages/BuildSurfaceVertices.h"
#include "stages/support/SkinnedVertexPosition.h"

namespace {

using RoundTrip = PluginTest;

// Two bones turning and moving between their keys, a mesh node off the origin skinned to
// both, with vertices wholly on one bone and shared between the two.
struct SkinnedScene {
  MemoryNode* body = nullptr;
  MeshData mesh;
};

SkinnedScene BuildSkinnedScene(MemoryScene& scene) {
  MemoryNode* hips = scene.AddNode("Bip01");
  hips->SetLocalTransformKey(0, TranslationMatrix(Point3(0, 0, 40)));
  hips->SetLocalTransformKey(800, RotationZMatrix(0.6f) * TranslationMatrix(Point3(2, -1, 41)));
  MemoryNode* spine = scene.AddNode("Bip01 Spine", hips);
  spine->SetLocalTransformKey(0, TranslationMatrix(Point3(0, 0, 10)));
  spine->SetLocalTransformKey(800, RotationXMatrix(-0.4f) * TranslationMatrix(Point3(0, 0.5f, 10)));
  scene.AddNode("tag_weapon", spine);

  SkinnedScene skinned;
  skinned.mesh.vertices = {Point3(1, 0, 38), Point3(-1, 1, 52), Point3(0, -1, 46),
                           Point3(2, 2, 55)};
  skinned.mesh.faces = {MakeFace(0, 1, 2, 1), MakeFace(1, 3, 2, 2)};
  skinned.mesh.textureVertices = {Point3(0, 0, 0), Point3(1, 0, 0), Point3(0, 1, 0),
                                  Point3(1, 1, 0)};
  skinned.mesh.textureFaces = {MakeTextureFace(0, 1, 2), MakeTextureFace(1, 3, 2)};
  ModifiedObject* stack = AddModifiedMeshNode(scene, "Body", skinned.mesh, &skinned.body);
  skinned.body->SetLocalTransform(TranslationMatrix(Point3(0.5f, 0, 0)));
  SkinModifier* skin = stack->AddModifierBelow<SkinModifier>();
  skin->AddBone(hips);
  skin->AddBone(spine);
  skin->SetWeights(skinned.body,
                   {{{0, 1.0f}}, {{1, 1.0f}}, {{0, 0.5f}, {1, 0.5f}}, {{0, 0.25f}, {1, 0.75f}}});
  // Frames 5 to 15: the first sample is at tick 800, on the bones' second key.
  scene.SetAnimRange(800, 2400);
  return skinned;
}

TEST_P(RoundTrip, SkinnedVertexFromFirstFramePosesMatchesTheScene) {
  SkinnedScene skinned = BuildSkinnedScene(scene);
  ASSERT_EQ(Export(), 1);

  Converter converter;
  converter.inputFileName = output;
  ASSERT_TRUE(LoadModel(converter));
  ASSERT_EQ(converter.bones.size(), 4u);  // the mesh node is a bone too
  ASSERT_EQ(converter.vertices.size(), 4u);
  ASSERT_EQ(converter.frames.size(), 7u);  // 20 / 30 of 11 frames
  BuildSurfaceVertices(converter);

  SceneObject* deformed = skinned.body->EvalWorldState(800, true);
  TriangleMesh* mesh = deformed->ConvertToTriangleMesh(800, triObjectClassID);
  ASSERT_NE(mesh, nullptr);
  Matrix3 toWorld = skinned.body->GetObjectTransform(800);
  int placed = 0;
  for (const auto& surface : converter.surfaces) {
    for (std::size_t i = 0; i < surface->surfaceVertices.size(); ++i) {
      int source = surface->surfaceVertices[i]->vertexIndex;
      Vec3 fromFile = SkinnedVertexPosition(converter, *surface, static_cast<int>(i), 0);
      Point3 inScene = mesh->GetVertex(source) * toWorld;
      SCOPED_TRACE("source vertex " + std::to_string(source));
      EXPECT_NEAR(fromFile.x, inScene.x, 1e-3f);
      EXPECT_NEAR(fromFile.y, inScene.y, 1e-3f);
      EXPECT_NEAR(fromFile.z, inScene.z, 1e-3f);
      ++placed;
    }
  }
  deformed->ReleaseTriangleMesh(mesh);
  EXPECT_EQ(placed, 6);  // three corners on each of the two surfaces
}

TEST_P(RoundTrip, ConverterProgramWritesItsThreeFiles) {
  BuildSkinnedScene(scene);
  ASSERT_EQ(Export(), 1);
  std::string base = scratch.Path() + "/model";
  const CommandRun run = RunCommand({QUARNEL_EXE, base});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  for (const char* extension : {".mds", ".mdm", ".mda"}) {
    EXPECT_TRUE(std::filesystem::exists(base + extension)) << extension;
    EXPECT_GT(ReadFileContents(base + extension).size(), 8u) << extension;
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, RoundTrip, ::testing::ValuesIn(kPluginVariants),
                         PluginVariantName);

}  // namespace
