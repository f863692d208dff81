// From the three game files of one base name to the records of one .glb: the skin's joints,
// one primitive per surface that has triangles, one animation.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "GameFiles.h"
#include "GltfAxes.h"
#include "GltfSkinnedScene.h"

namespace inspect {

// What keeps a model the reader found sound from becoming a .glb, naming the file it is in;
// empty when nothing does. baseName is the path the three files share.
// Past kMostInfluences weights on one vertex, its primitive's every vertex would carry that
// many joint and weight sets: refused, unless maxInfluences keeps fewer.
std::string FindGltfExportProblem(const GameModel& model, const std::string& baseName, std::size_t bindFrame,
                                  std::size_t maxInfluences = 0);

// The most weights one vertex may carry into a .glb (16 joint and weight sets).
constexpr std::size_t kMostInfluences = 64;

// A surface without triangles draws nothing, and glTF has no empty primitive: it is left out.
inline bool HasGltfPrimitive(const MeshSurface& surface) { return !surface.triangles.empty(); }

struct GltfExportOptions {
  // The frame whose poses give the rest pose. Without one, frame 0 gives it when every vertex's
  // weights agree there (it is a bind pose); otherwise the rest pose is recovered from the
  // weights' offsets (BindPoseRecovery.h).
  std::optional<std::size_t> bindFrame;
  float framesPerSecond = 20.0f;
  GltfAxes axes = GltfAxes::Scene;
  std::size_t maxInfluences = 0;  // 0: every influence
};

// Only for a model FindGltfExportProblem passed. name becomes the mesh's, skin's and animation's.
GltfSkinnedScene BuildGltfSkinnedScene(const GameModel& model, const std::string& name, const GltfExportOptions& options);

// Sound files can still hold numbers whose products overflow a float (a vertex placed past
// 3.4e38, a pose whose inverse does not fit): a .glb holding one would look valid and draw
// nothing. Names the first such number, or empty when every number is finite.
std::string FindNonFiniteGltfNumber(const GltfSkinnedScene& scene);

}  // namespace inspect
