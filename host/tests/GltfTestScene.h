// A small skinned glTF 2.0 scene written as text with its buffer embedded, for tests that
// need what only a glTF file carries: key times in seconds without a frame rate, and joints
// scaled to zero.
//
// Joints: "hips" at the top, "knee" one unit up below it, and "weightless" at the top; the
// mesh node "body" holds four vertices in two triangles, by default weighted (hips, knee,
// weightless):
//   (0, 0, 0): 0.5, 0.3, 0.2    (1, 0, 0): 0.6, 0.2, 0      (the file's sum is 0.8)
//   (0, 1, 0): 0, 0, 1          (1, 1, 0): 0, 1, 0
// One clip, "bend", turns the hips about Z at each key time.
#pragma once

#include <string>
#include <vector>

struct GltfTestScene {
  std::vector<float> keyTimes{0.0f, 0.05f, 0.1f};  // seconds
  float weightlessRestScale = 0.0f;
  // One uniform scale per key time for the weightless joint; empty: the clip leaves it alone.
  std::vector<float> weightlessScaleKeys;
  std::string topJointName = "hips";
  // Per vertex: hips, knee, weightless and an unused fourth.
  std::vector<float> weights{0.5f, 0.3f, 0.2f, 0, 0.6f, 0.2f, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0};
};

// Writes the scene to path (a ".gltf" file).
void WriteGltfTestScene(const GltfTestScene& scene, const std::string& path);
