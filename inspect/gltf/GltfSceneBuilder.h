// From the three game files of one base name to the records of one .glb: the skin's joints,
// one primitive per surface that has triangles, one animation.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "GltfAxes.h"
#include "GltfSkinnedScene.h"
#include "read/GameRecords.h"

namespace inspect {

// A character as the .glb carries it: one skeleton, one mesh and its clips, each clip one
// animation. The files are named in messages.
struct GltfClipSource {
  std::string name;
  std::string file;
  const Animation* animation = nullptr;
};

struct GltfSource {
  const Skeleton* skeleton = nullptr;
  const Mesh* mesh = nullptr;
  std::string skeletonFile;
  std::string meshFile;
  std::vector<GltfClipSource> clips;
};

// The three game files of one base name as a character with one clip, named after `clipName`.
GltfSource SourceOfModel(const GameModel& model, const std::string& baseName,
                         const std::string& clipName);

// What keeps a character the reader found sound from becoming a .glb, naming the file it is in;
// empty when nothing does. A vertex of more than kMostInfluences weights is refused, named with
// its weight count, unless maxInfluences keeps fewer: every four weights are one more joint and
// weight set for each corner of its triangles, and the .glb's size stays bounded by the files'.
std::string FindGltfExportProblem(const GltfSource& source, std::size_t bindFrame,
                                  std::size_t maxInfluences = 0);

// The most weights one vertex may carry into a .glb (16 joint and weight sets, 17 with the
// weightless joint's share).
constexpr std::size_t kMostInfluences = 64;

// A surface without triangles draws nothing, and glTF has no empty primitive: it is left out.
inline bool HasGltfPrimitive(const MeshSurface& surface) { return !surface.triangles.empty(); }

struct GltfExportOptions {
  // The frame of the first clip whose poses give the rest pose. Without one, its frame 0 gives
  // it when every vertex's weights agree there (it is a bind pose); otherwise the rest pose is
  // recovered from the weights' offsets (BindPoseRecovery.h), once for every clip.
  std::optional<std::size_t> bindFrame;
  float framesPerSecond = 20.0f;
  GltfAxes axes = GltfAxes::kScene;
  std::size_t maxInfluences = 0;  // 0: every influence
  // Puts the stored root movement back into the top bones' keys (AddRootTravel): the files do
  // not say whether the converter took it out of the poses, so the user does.
  bool addTravel = false;
};

// Only for a character FindGltfExportProblem passed. name becomes the mesh's and the skin's.
GltfSkinnedScene BuildGltfSkinnedScene(const GltfSource& source, const std::string& name,
                                       const GltfExportOptions& options);

// One model, one clip named after it.
GltfSkinnedScene BuildGltfSkinnedScene(const GameModel& model, const std::string& name,
                                       const GltfExportOptions& options);

// Sound files can still hold numbers whose products overflow a float (a vertex placed past
// 3.4e38, a pose whose inverse does not fit): a .glb holding one would look valid and draw
// nothing. Names the first such number, or empty when every number is finite.
std::string FindNonFiniteGltfNumber(const GltfSkinnedScene& scene);

}  // namespace inspect
