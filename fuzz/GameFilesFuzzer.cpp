// The game-file reader, its checks and quarnel-info's summary on one input that holds all
// three files:
//
//   uint32 skeleton size, uint32 mesh size, the .mds bytes, the .mdm bytes, the .mda bytes
//
// (little-endian sizes, cut to what the input holds). Each file is copied into a buffer of its
// exact size, so a read past its end is caught. Then the model is checked, every frame's poses
// are composed and every vertex placed (as the commands that draw the model do, whatever the
// findings), and the summary is written in text and JSON.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "GameFileReader.h"
#include "GameModelChecks.h"
#include "Placement.h"
#include "info/ModelFacts.h"
#include "info/SummaryJson.h"
#include "info/SummaryText.h"

namespace {

uint32_t TakeSize(const uint8_t*& data, std::size_t& size) {
  uint32_t value = 0;
  for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) {
    value |= static_cast<uint32_t>(*data) << (8 * i);
  }
  return value;
}

std::vector<unsigned char> TakeBytes(const uint8_t*& data, std::size_t& size, std::size_t count) {
  const std::size_t taken = count < size ? count : size;
  std::vector<unsigned char> bytes(data, data + taken);
  data += taken;
  size -= taken;
  return bytes;
}

void PlaceEverything(const inspect::GameModel& model) {
  for (const inspect::AnimationFrame& frame : model.animation.frames) {
    const std::vector<inspect::ModelPose> poses = inspect::ComposeModelPoses(model.skeleton, frame);
    for (const inspect::MeshSurface& surface : model.mesh.surfaces) {
      for (const inspect::MeshVertex& vertex : surface.vertices) {
        inspect::PlaceVertex(vertex, poses);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const uint32_t skeletonSize = TakeSize(data, size);
  const uint32_t meshSize = TakeSize(data, size);
  const std::vector<unsigned char> mds = TakeBytes(data, size, skeletonSize);
  const std::vector<unsigned char> mdm = TakeBytes(data, size, meshSize);
  const std::vector<unsigned char> mda = TakeBytes(data, size, size);

  inspect::LoadedGameModel loaded;
  inspect::GameModel& model = loaded.model;
  model.hasSkeleton = inspect::ReadSkeleton(mds.data(), mds.size(), "f.mds", model.skeleton, loaded.findings);
  model.hasMesh = inspect::ReadMesh(mdm.data(), mdm.size(), "f.mdm", model.mesh, loaded.findings);
  model.hasAnimation =
      inspect::ReadAnimation(mda.data(), mda.size(), "f.mda", model.animation, loaded.findings);
  inspect::CheckGameModel(model, {"f.mds", "f.mdm", "f.mda"}, loaded.findings);
  PlaceEverything(model);

  for (inspect::GameFileStatus* file : {&loaded.skeletonFile, &loaded.meshFile, &loaded.animationFile}) {
    file->wanted = file->found = true;
  }
  loaded.skeletonFile.readable = model.hasSkeleton;
  loaded.meshFile.readable = model.hasMesh;
  loaded.animationFile.readable = model.hasAnimation;
  const inspect::ModelFacts facts = inspect::GatherFacts(model);
  static std::FILE* const sink = std::fopen("/dev/null", "w");
  inspect::PrintSummary(loaded, facts, sink);
  inspect::SummaryJson(loaded, facts, false).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return 0;
}
