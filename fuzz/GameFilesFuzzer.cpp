// The game-file reader, its checks and quarnel-info's summary on one input that holds all
// three files:
//
//   uint32 skeleton size, uint32 mesh size, the .mds bytes, the .mdm bytes, the .mda bytes
//
// (little-endian sizes, cut to what the input holds), read and checked by the commands' own
// character reader from memory. Then every frame's poses are composed and every vertex placed
// (as the commands that draw the model do, whatever the findings; within a placement budget),
// and the summary is written in text and JSON.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "CharacterReader.h"
#include "info/ModelFacts.h"
#include "info/SummaryJson.h"
#include "info/SummaryText.h"
#include "place/Placement.h"
#include "place/PlacementBudget.h"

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

// The placement budget of one input: the commands' own budget would let an input of a few
// kilobytes take a second under the sanitizers, and the fuzzer is to run hundreds a second.
// A small budget also sends most inputs with frames through the sampling path. The page's
// reader is fuzzed with the same budget (PageReaderFuzzer.mjs).
constexpr uint64_t kPlacementBudget = 4000;

// Findings kept of each kind, for the same reason: past them they are counted, which is the
// path a file with a finding per float takes.
constexpr uint64_t kKeptFindingsPerKind = 3;

// As the commands that draw the model do, whatever the findings, within the budget.
void PlaceEverything(const inspect::LoadedCharacter& character,
                     const inspect::Animation& animation) {
  const auto frames = inspect::FramesWithinBudget(character.skeleton, character.mesh, {&animation},
                                                  kPlacementBudget);
  for (const std::size_t f : frames[0]) {
    const std::vector<inspect::ModelPose> poses =
        inspect::ComposeModelPoses(character.skeleton, animation.frames[f]);
    for (const inspect::MeshSurface& surface : character.mesh.surfaces) {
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
  inspect::CharacterFiles files;
  files.name = "f";
  files.skeleton = "f.mds";
  files.mesh = "f.mdm";
  files.clips = {{"f", "f.mda"}};
  inspect::FilesInMemory bytes;
  bytes[files.skeleton] = TakeBytes(data, size, skeletonSize);
  bytes[files.mesh] = TakeBytes(data, size, meshSize);
  bytes[files.clips[0].path] = TakeBytes(data, size, size);
  const inspect::LoadedCharacter character =
      inspect::ReadCharacter(files, bytes, {kKeptFindingsPerKind, kPlacementBudget});
  PlaceEverything(character, character.clips[0].animation);

  const inspect::ModelFacts facts = inspect::GatherFacts(character);
  static std::FILE* const sink = std::fopen("/dev/null", "w");
  inspect::PrintSummary(character, facts, sink);
  inspect::SummaryJson(character, facts, false)
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return 0;
}
