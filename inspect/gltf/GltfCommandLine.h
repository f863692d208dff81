// The command line of quarnel-gltf, read with the project's convention (common/CommandLine.h):
//   quarnel-gltf NAME OUTPUT.glb [--clip FILE.mda]... [--fps N] [--bind-frame F]
//                [--axes scene|game] [--max-weights N] [--add-travel]
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "CommandReport.h"
#include "GltfAxes.h"

namespace inspect {

struct GltfCommandLine {
  std::string name;  // the character: NAME.mds, NAME.mdm and its clips
  std::string outputPath;
  std::vector<std::string> clips;  // --clip: the clips instead of those found beside NAME
  // The game files store no rate; 20 is the exporter's default sample rate.
  float framesPerSecond = 20.0f;
  std::optional<std::size_t> bindFrame;  // none: a bind pose frame 0, or one recovered
  GltfAxes axes = GltfAxes::kScene;
  std::size_t maxWeights = 0;  // 0: every weight
  bool addTravel = false;
  bool json = false;  // --json: the figures printed as one JSON document
};

// Key times k / fps must stay finite and apart in single precision.
constexpr float kSlowestFramesPerSecond = 0.001f;
constexpr float kFastestFramesPerSecond = 1000.0f;

extern const char* const kGltfUsage;

// args are the arguments after the program name. kMistake leaves mistake saying what is wrong.
CommandLineRequest ReadGltfCommandLine(const std::vector<std::string>& args, GltfCommandLine& line,
                                       std::string& mistake);

}  // namespace inspect
