// Placing bones and vertices as the game does, checked on made-up poses and against the bounds
// the converter stored for every frame of a real conversion.

#include "place/Placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CharacterReader.h"
#include "ConvertedSample.h"

namespace inspect {
namespace {

void ExpectNear(const Float3& actual, const Float3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-6f) << what;
}

const float kHalfRoot = 0.70710678f;

TEST(Placement, QuaternionAxes) {
  const struct {
    Quaternion rotation;
    Float3 x, y, z;
  } cases[] = {
      {{0, 0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // X along +Y, Y along -X: the format page's example.
      {{0, 0, -kHalfRoot, kHalfRoot}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      // Half a turn about X: Y and Z reversed.
      {{1, 0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
  };
  for (const auto& test : cases) {
    Float3 axes[3];
    AxesFromQuaternion(test.rotation, axes);
    ExpectNear(axes[0], test.x, "X");
    ExpectNear(axes[1], test.y, "Y");
    ExpectNear(axes[2], test.z, "Z");
  }
}

// Bone 0's parent is bone 1, which stands after it; bone 2 has a parent cycle with itself.
TEST(Placement, ComposesChildrenUnderParentsInAnyOrder) {
  Skeleton skeleton;
  skeleton.AddBone(1, "child");
  skeleton.AddBone(-1, "parent");
  skeleton.AddBone(2, "loop");
  AnimationFrame frame;
  frame.poses.resize(3);
  frame.poses[0].position = {1, 0, 0};
  frame.poses[1].rotation = {0, 0, -kHalfRoot, kHalfRoot};
  frame.poses[1].position = {5, 0, 0};
  frame.poses[2].position = {0, 0, 7};
  const std::vector<ModelPose> poses = ComposeModelPoses(skeleton, frame);
  ASSERT_EQ(poses.size(), 3u);
  ExpectNear(poses[0].position, {5, 1, 0}, "child one unit along the parent's X, which is +Y");
  ExpectNear(poses[0].axes[0], {0, 1, 0}, "child X");
  ExpectNear(poses[1].position, {5, 0, 0}, "parent");
  ExpectNear(poses[2].position, {0, 0, 7}, "a bone in a cycle stands as its record says");

  const std::vector<MeshWeight> weights = {
      {0, {0, 2, 0}, 0.5f}, {1, {0, 0, 1}, 0.25f}, {9, {1, 1, 1}, 0.25f}};
  MeshVertex vertex;
  vertex.weights = MeshWeights(weights.data(), weights.size());
  // 0.5 * ((5,1,0) + 2 * (-1,0,0)) + 0.25 * ((5,0,0) + (0,0,1)); bone 9 does not exist.
  ExpectNear(PlaceVertex(vertex, poses), {2.75f, 0.5f, 0.25f}, "vertex");
}

// The converter stores for every frame the box of the skinned triangle corners and the origin;
// placing the corners the game's way must give that same box.
TEST(Placement, PlacedCornersFillEachFramesStoredBounds) {
  const LoadedGameModel loaded = ReadGameFiles(inspect_test::WalkerFiles().baseName);
  const GameModel& model = loaded.model;
  ASSERT_TRUE(model.hasSkeleton && model.hasMesh && model.hasAnimation);
  for (std::size_t f = 0; f < model.animation.frames.size(); ++f) {
    const AnimationFrame& frame = model.animation.frames[f];
    const std::vector<ModelPose> poses = ComposeModelPoses(model.skeleton, frame);
    Float3 low, high;  // the origin is always inside
    for (const MeshSurface& surface : model.mesh.surfaces) {
      for (const MeshTriangle& triangle : surface.triangles) {
        for (int32_t corner : triangle.corners) {
          const Float3 p =
              PlaceVertex(surface.vertices.at(static_cast<std::size_t>(corner)), poses);
          low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
          high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
      }
    }
    const FrameBounds& stored = frame.bounds;
    // Float error of the two ways of placing, relative to the model's size.
    const float tolerance = 1e-4f * (1.0f + std::fabs(stored.radius));
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_NEAR(low.x, stored.min.x, tolerance);
    EXPECT_NEAR(low.y, stored.min.y, tolerance);
    EXPECT_NEAR(low.z, stored.min.z, tolerance);
    EXPECT_NEAR(high.x, stored.max.x, tolerance);
    EXPECT_NEAR(high.y, stored.max.y, tolerance);
    EXPECT_NEAR(high.z, stored.max.z, tolerance);
  }
}

}  // namespace
}  // namespace inspect
