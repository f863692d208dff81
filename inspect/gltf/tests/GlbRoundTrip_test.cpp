// Real conversions (the sample; the demo model from a bind-pose frame 0 and as the demo
// exports it, whose bind pose is recovered from the offsets) written as .glb, read back with
// assimp and skinned frame by frame the way a viewer does, against the game's placement read
// from the game files.
#include <gtest/gtest.h>

#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "CharacterReader.h"
#include "GltfAffine.h"
#include "GltfAxes.h"
#include "GltfSceneBuilder.h"
#include "place/Placement.h"

namespace inspect {
namespace {

const std::string kModels = GLTF_TEST_MODELS;
constexpr double kKeysPerSecond = 20.0;  // quarnel-gltf's default, as the fixture runs it

// How far the .glb may stray from the game: within float noise where the weights agree on a
// bind pose (frame 0's, or the one recovered from them); the sample's hand-made weights do not
// agree on any, so its figure is only compared.
enum class Fidelity { kExact, kCompared };

struct Model {
  std::string name;
  Fidelity fidelity;
};

std::vector<Model> TestModels() {
  std::vector<Model> models = {{"walker", Fidelity::kCompared}};
  if (GLTF_WITH_WUSON)
    models.insert(models.end(), {{"wuson_bind", Fidelity::kExact}, {"wuson", Fidelity::kExact}});
  return models;
}

GameModel ReadModel(const std::string& name) {
  const LoadedGameModel loaded = ReadGameFiles(kModels + "/" + name);
  EXPECT_FALSE(HasFaults(loaded.findings)) << name;
  return loaded.model;
}

// A model's game files and its .glb as assimp reads it.
struct ReadBack {
  explicit ReadBack(const std::string& name)
      : model(ReadModel(name)), scene(importer.ReadFile(kModels + "/" + name + ".glb", 0)) {}
  GameModel model;
  Assimp::Importer importer;
  const aiScene* scene;
};

double BoundsDiagonal(const GameModel& model) {
  Float3 low = model.animation.frames.at(0).bounds.min,
         high = model.animation.frames.at(0).bounds.max;
  for (const AnimationFrame& frame : model.animation.frames) {
    low = {std::min(low.x, frame.bounds.min.x), std::min(low.y, frame.bounds.min.y),
           std::min(low.z, frame.bounds.min.z)};
    high = {std::max(high.x, frame.bounds.max.x), std::max(high.y, frame.bounds.max.y),
            std::max(high.z, frame.bounds.max.z)};
  }
  return std::sqrt(double(high.x - low.x) * (high.x - low.x) +
                   double(high.y - low.y) * (high.y - low.y) +
                   double(high.z - low.z) * (high.z - low.z));
}

// The .glb as assimp reads it, posed at one key of its one animation.
class AssimpPose {
 public:
  AssimpPose(const aiScene& scene, std::size_t key) : scene_(scene), key_(key) {}

  aiMatrix4x4 World(const aiNode* node) {
    auto found = world_.find(node);
    if (found != world_.end()) return found->second;
    const aiMatrix4x4 world = node->mParent ? World(node->mParent) * Local(node) : Local(node);
    return world_[node] = world;
  }

 private:
  aiMatrix4x4 Local(const aiNode* node) const {
    const aiAnimation& animation = *scene_.mAnimations[0];
    for (unsigned c = 0; c < animation.mNumChannels; ++c) {
      const aiNodeAnim& channel = *animation.mChannels[c];
      if (channel.mNodeName != node->mName) continue;
      EXPECT_NEAR(channel.mRotationKeys[key_].mTime,
                  key_ / kKeysPerSecond * animation.mTicksPerSecond, 1e-3);
      const aiVector3D scale =
          key_ < channel.mNumScalingKeys ? channel.mScalingKeys[key_].mValue : aiVector3D(1, 1, 1);
      return aiMatrix4x4(scale, channel.mRotationKeys[key_].mValue,
                         channel.mPositionKeys[key_].mValue);
    }
    return node->mTransformation;
  }

  const aiScene& scene_;
  std::size_t key_;
  std::map<const aiNode*, aiMatrix4x4> world_;
};

std::vector<aiVector3D> SkinnedPositions(const aiScene& scene, const aiMesh& mesh,
                                         AssimpPose& pose) {
  std::vector<aiVector3D> positions(mesh.mNumVertices, aiVector3D(0, 0, 0));
  for (unsigned b = 0; b < mesh.mNumBones; ++b) {
    const aiBone& bone = *mesh.mBones[b];
    const aiNode* node = scene.mRootNode->FindNode(bone.mName);
    EXPECT_NE(node, nullptr) << bone.mName.C_Str();
    if (node == nullptr) continue;
    const aiMatrix4x4 skinning = pose.World(node) * bone.mOffsetMatrix;
    for (unsigned w = 0; w < bone.mNumWeights; ++w) {
      const aiVertexWeight& weight = bone.mWeights[w];
      positions[weight.mVertexId] += weight.mWeight * (skinning * mesh.mVertices[weight.mVertexId]);
    }
  }
  return positions;
}

// The largest distance, over every frame and vertex, between assimp's skinning of the .glb
// and the game's placement.
double LargestDistanceThroughAssimp(const GameModel& model, const aiScene& scene) {
  double largest = 0.0;
  for (std::size_t f = 0; f < model.animation.frames.size(); ++f) {
    const std::vector<ModelPose> poses =
        ComposeModelPoses(model.skeleton, model.animation.frames[f]);
    AssimpPose pose(scene, f);
    unsigned meshIndex = 0;
    for (const MeshSurface& surface : model.mesh.surfaces) {
      if (!HasGltfPrimitive(surface)) continue;
      const aiMesh& mesh = *scene.mMeshes[meshIndex++];
      EXPECT_EQ(mesh.mNumVertices, surface.vertices.size());
      const std::vector<aiVector3D> skinned = SkinnedPositions(scene, mesh, pose);
      for (std::size_t v = 0; v < surface.vertices.size() && v < skinned.size(); ++v) {
        const Float3 game = ToGltfAxes(GltfAxes::kScene, PlaceVertex(surface.vertices[v], poses));
        largest = std::max(largest, std::sqrt(std::pow(double(skinned[v].x) - game.x, 2) +
                                              std::pow(double(skinned[v].y) - game.y, 2) +
                                              std::pow(double(skinned[v].z) - game.z, 2)));
      }
    }
  }
  return largest;
}

// At rest, the largest distance between the place one weight gives its vertex (its offset
// placed by the inverse of its bone's offset matrix, as assimp reads the inverse bind matrix)
// and the vertex's rest position in the .glb.
double WeightDisagreementAtRestThroughAssimp(const GameModel& model, const aiScene& scene) {
  double largest = 0.0;
  unsigned meshIndex = 0;
  for (const MeshSurface& surface : model.mesh.surfaces) {
    if (!HasGltfPrimitive(surface)) continue;
    const aiMesh& mesh = *scene.mMeshes[meshIndex++];
    std::map<std::string, aiMatrix4x4> bindOf;
    for (unsigned b = 0; b < mesh.mNumBones; ++b) {
      bindOf[mesh.mBones[b]->mName.C_Str()] = aiMatrix4x4(mesh.mBones[b]->mOffsetMatrix).Inverse();
    }
    for (std::size_t v = 0; v < surface.vertices.size() && v < mesh.mNumVertices; ++v) {
      for (const MeshWeight& weight : surface.vertices[v].weights) {
        if (weight.weight == 0.0f) continue;
        const aiVector3D place = bindOf.at(std::string(model.skeleton.Name(weight.bone))) *
                                 aiVector3D(weight.offset.x, weight.offset.y, weight.offset.z);
        largest = std::max(largest, double((place - mesh.mVertices[v]).Length()));
      }
    }
  }
  return largest;
}

struct PrintedFigures {
  double diagonal = -1.0;
  double disagreement = -1.0;
  double distance = -1.0;
};

PrintedFigures ReadPrintedFigures(const std::string& name) {
  std::ifstream file(kModels + "/" + name + ".txt");
  std::stringstream text;
  text << file.rdbuf();
  const std::string printed = text.str();
  PrintedFigures figures;
  std::smatch match;
  if (std::regex_search(printed, match, std::regex("Bounds' diagonal over all frames: (\\S+)\n"))) {
    figures.diagonal = std::stod(match[1]);
  }
  if (std::regex_search(printed, match,
                        std::regex("weights at rest: (\\S+) \\((\\S+) of the diagonal\\)"))) {
    figures.disagreement = std::stod(match[1]);
  }
  if (std::regex_search(
          printed, match,
          std::regex("game's placement: (\\S+) in frame \\d+ \\((\\S+) of the diagonal"))) {
    figures.distance = std::stod(match[1]);
  }
  return figures;
}

// The figures are printed with three significant digits.
void ExpectPrintedNear(double printed, double computed, const std::string& what) {
  EXPECT_NEAR(printed, computed, 0.005 * computed + 1e-12) << what;
}

// Where the weights agree on a bind pose, assimp's skinning of the .glb lands within 1e-5 of the
// bounds' diagonal of the game's placement in every frame; the printed figures match the same
// computation made here from the game files and assimp's reading.
TEST(GlbRoundTrip, AssimpSkinningAgreesWithTheGameAndWithThePrintedFigures) {
  for (const Model& m : TestModels()) {
    const ReadBack readBack(m.name);
    ASSERT_NE(readBack.scene, nullptr) << m.name << ": " << readBack.importer.GetErrorString();
    const GameModel& model = readBack.model;
    const PrintedFigures printed = ReadPrintedFigures(m.name);
    const double diagonal = BoundsDiagonal(model);
    ExpectPrintedNear(printed.diagonal, diagonal, m.name + " diagonal");
    // assimp works in single precision: its figures may differ from the double ones by float noise.
    const double disagreement = WeightDisagreementAtRestThroughAssimp(model, *readBack.scene);
    EXPECT_NEAR(printed.disagreement, disagreement, 0.005 * disagreement + 1e-6 * diagonal)
        << m.name;
    const double distance = LargestDistanceThroughAssimp(model, *readBack.scene);
    EXPECT_NEAR(printed.distance, distance, 0.005 * distance + 1e-6 * diagonal) << m.name;
    if (m.fidelity == Fidelity::kExact) {
      EXPECT_LT(distance, 1e-5 * diagonal) << m.name;
      EXPECT_LT(disagreement, 1e-5 * diagonal) << m.name;
    }
  }
}

TEST(GlbRoundTrip, AssimpSeesTheBonesSurfacesAndTextureCoordinatesOfTheGameFiles) {
  for (const Model& m : TestModels()) {
    const ReadBack readBack(m.name);
    ASSERT_NE(readBack.scene, nullptr) << m.name << ": " << readBack.importer.GetErrorString();
    const GameModel& model = readBack.model;
    const aiScene* scene = readBack.scene;
    ASSERT_EQ(scene->mNumAnimations, 1u) << m.name;
    EXPECT_EQ(scene->mAnimations[0]->mChannels[0]->mNumRotationKeys, model.animation.frames.size())
        << m.name;

    for (std::size_t b = 0; b < model.skeleton.bones.size(); ++b) {
      const SkeletonBone& bone = model.skeleton.bones[b];
      const std::string name(model.skeleton.Name(b));
      const aiNode* node = scene->mRootNode->FindNode(name.c_str());
      ASSERT_NE(node, nullptr) << m.name << ": " << name;
      // A top bone stands in the scene itself: no node between them reads back as a bone.
      const aiNode* parent =
          bone.parent < 0
              ? scene->mRootNode
              : scene->mRootNode->FindNode(std::string(model.skeleton.Name(bone.parent)).c_str());
      EXPECT_EQ(node->mParent, parent) << m.name << ": " << name;
    }

    unsigned meshIndex = 0;
    for (const MeshSurface& surface : model.mesh.surfaces) {
      if (!HasGltfPrimitive(surface)) continue;
      ASSERT_LT(meshIndex, scene->mNumMeshes) << m.name;
      const aiMesh& mesh = *scene->mMeshes[meshIndex++];
      ASSERT_EQ(mesh.mNumVertices, surface.vertices.size()) << m.name;
      ASSERT_EQ(mesh.mNumFaces, surface.triangles.size()) << m.name;
      ASSERT_NE(mesh.mTextureCoords[0], nullptr) << m.name;
      // assimp counts v from the bottom of the image, as the game does: the same numbers come back.
      for (std::size_t v = 0; v < surface.vertices.size(); ++v) {
        EXPECT_NEAR(mesh.mTextureCoords[0][v].x, surface.vertices[v].u, 1e-6) << m.name << " " << v;
        EXPECT_NEAR(mesh.mTextureCoords[0][v].y, surface.vertices[v].v, 1e-6) << m.name << " " << v;
      }
      for (std::size_t t = 0; t < surface.triangles.size(); ++t) {
        for (unsigned c = 0; c < 3; ++c) {
          EXPECT_EQ(mesh.mFaces[t].mIndices[c],
                    static_cast<unsigned>(surface.triangles[t].corners[c]))
              << m.name;
        }
      }
    }
    EXPECT_EQ(meshIndex, scene->mNumMeshes) << m.name;
  }
}

}  // namespace
}  // namespace inspect
