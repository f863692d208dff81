// The command line of quarnel-gltf: BASENAME OUTPUT.glb [--fps N] [--bind-frame F].
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace inspect {

struct GltfCommandLine {
  bool help = false;
  std::string baseName;
  std::string outputPath;
  // The game files store no rate; 20 is the exporter's default sample rate.
  float framesPerSecond = 20.0f;
  std::size_t bindFrame = 0;
};

extern const char* const kGltfUsage;

// args are the arguments after the program name. On a fault, error says what is wrong.
bool ParseGltfCommandLine(const std::vector<std::string>& args, GltfCommandLine& commandLine, std::string& error);

}  // namespace inspect
