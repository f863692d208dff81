// The command line of quarnel-gltf: BASENAME OUTPUT.glb [--fps N] [--bind-frame F]
// [--axes scene|game] [--max-weights N].
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "GltfAxes.h"

namespace inspect {

struct GltfCommandLine {
  bool help = false;
  std::string baseName;
  std::string outputPath;
  // The game files store no rate; 20 is the exporter's default sample rate.
  float framesPerSecond = 20.0f;
  std::optional<std::size_t> bindFrame;  // none: a bind pose frame 0, or one recovered
  GltfAxes axes = GltfAxes::Scene;
  std::size_t maxWeights = 0;  // 0: every weight
};

// Key times k / fps must stay finite and apart in single precision.
constexpr float kSlowestFramesPerSecond = 0.001f;
constexpr float kFastestFramesPerSecond = 1000.0f;

extern const char* const kGltfUsage;

// args are the arguments after the program name. On a fault, error says what is wrong.
bool ParseGltfCommandLine(const std::vector<std::string>& args, GltfCommandLine& commandLine, std::string& error);

}  // namespace inspect
