// What the game's files cannot carry, as the import finds and measures it: bone scale that
// changes from the bind pose, and a clip that holds every node still.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <assimp/anim.h>

#include "GltfTestScene.h"
#include "SceneImport.h"
#include "ScratchFolder.h"
#include "Uncarried.h"

namespace {

struct ScaleCase {
  const char* name;
  std::vector<float> scaleKeys;  // the weightless joint's, one a key time; its rest scale is 1
  std::string said;              // "" for nothing
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class ScaleMotion : public ::testing::TestWithParam<ScaleCase> {};

// GltfTestScene.h's point (0, 1, 0) hangs from the weightless joint alone, one unit from its
// origin: scaled 2, it stands one unit farther, 0.707 of the square's diagonal.
TEST_P(ScaleMotion, IsSaidWithHowFarItPutsAVertexWhenAScaleDiffersFromTheBind) {
  ScratchFolder scratch;
  GltfTestScene scene;
  scene.weightlessRestScale = 1.0f;
  scene.weightlessScaleKeys = GetParam().scaleKeys;
  const std::string path = scratch.Path() + "/scene.gltf";
  WriteGltfTestScene(scene, path);
  ImportResult result = ImportScene(path, "");
  ASSERT_NE(result.imported, nullptr) << result.error;
  EXPECT_EQ(result.imported->ScaleMotionNotice(), GetParam().said);
  EXPECT_EQ(result.imported->losses, std::vector<std::string>{});  // nothing else is lost
}

const std::string kScaledTwice =
    "bone \"weightless\" changes scale during the clip from the bind pose, which the game's poses "
    "do not carry: a "
    "vertex lands up to 1 (70.7% of the model's size) from where the scene shows it";

INSTANTIATE_TEST_SUITE_P(
    Scales, ScaleMotion,
    ::testing::Values(ScaleCase{"NotKeyed", {}, ""}, ScaleCase{"KeyedAsBound", {1, 1, 1}, ""},
                      ScaleCase{"Growing", {1, 2, 2}, kScaledTwice},
                      ScaleCase{"AwayFromTheBindAllThrough", {2, 2, 2}, kScaledTwice}));

// One channel with the keys given, for ClipMovesNoNode.
struct StillCase {
  const char* name;
  std::vector<aiVector3D> positions;
  std::vector<aiQuaternion> rotations;
  std::vector<aiVector3D> scales;
  bool still;
};

template <typename Key, typename Value>
Key* Keys(const std::vector<Value>& values) {
  Key* keys = new Key[values.size()];
  for (std::size_t k = 0; k < values.size(); ++k) keys[k] = Key(double(k), values[k]);
  return keys;
}

TEST(ClipMovesNoNode, OnlyWhenEveryKindOfKeyStaysAsItStarts) {
  const aiVector3D at(1, 2, 3), there(1, 2, 3.01f), one(1, 1, 1);
  const aiQuaternion turn(0.7071068f, 0, 0, 0.7071068f), same(-0.7071068f, 0, 0, -0.7071068f),
      other(1, 0, 0, 0);
  const StillCase cases[] = {
      {"held still", {at, at}, {turn, turn}, {one, one}, true},
      {"a turn and its negation, which turn alike", {at}, {turn, same}, {one}, true},
      {"one key each", {at}, {turn}, {one}, true},
      {"moved", {at, there}, {turn}, {one}, false},
      {"turned", {at}, {turn, other}, {one}, false},
      {"scaled", {at}, {turn}, {one, aiVector3D(1, 1, 2)}, false},
  };
  for (const StillCase& c : cases) {
    SCOPED_TRACE(c.name);
    aiAnimation clip;
    clip.mNumChannels = 1;
    clip.mChannels = new aiNodeAnim*[1];
    aiNodeAnim* channel = clip.mChannels[0] = new aiNodeAnim;
    channel->mNumPositionKeys = static_cast<unsigned>(c.positions.size());
    channel->mPositionKeys = Keys<aiVectorKey>(c.positions);
    channel->mNumRotationKeys = static_cast<unsigned>(c.rotations.size());
    channel->mRotationKeys = Keys<aiQuatKey>(c.rotations);
    channel->mNumScalingKeys = static_cast<unsigned>(c.scales.size());
    channel->mScalingKeys = Keys<aiVectorKey>(c.scales);
    EXPECT_EQ(ClipMovesNoNode(clip), c.still);
  }
  EXPECT_TRUE(ClipMovesNoNode(aiAnimation()));  // a clip without channels: shape keys alone
}

}  // namespace
