#include "GltfCommandLine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace inspect {

const char* const kGltfUsage =
    "Usage: quarnel-gltf BASENAME OUTPUT.glb [--fps N] [--bind-frame F] [--axes scene|game] [--max-weights N]";

namespace {

bool ParseRate(const std::string& text, float& rate) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(text.c_str(), &end);
  if (*end != '\0' || errno != 0 || !(value >= kSlowestFramesPerSecond && value <= kFastestFramesPerSecond)) return false;
  rate = value;
  return true;
}

bool ParseWholeNumber(const std::string& text, std::size_t& frame) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  if (errno != 0 || value > 0x7fffffffULL) return false;  // a frame count is a 32-bit number
  frame = static_cast<std::size_t>(value);
  return true;
}

bool ParseAxes(const std::string& text, GltfAxes& axes) {
  if (text == "scene") axes = GltfAxes::Scene;
  else if (text == "game") axes = GltfAxes::Game;
  else return false;
  return true;
}

bool EndsWithGlb(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".glb";
}

}  // namespace

bool ParseGltfCommandLine(const std::vector<std::string>& args, GltfCommandLine& commandLine, std::string& error) {
  // A person asking for help gets it, whatever else the line holds.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      commandLine.help = true;
      return true;
    }
  }
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--fps" || arg == "--bind-frame" || arg == "--axes" || arg == "--max-weights") {
      if (i + 1 == args.size()) {
        error = arg + " needs a value";
        return false;
      }
      const std::string& value = args[++i];
      std::size_t number = 0;
      if (arg == "--fps" && !ParseRate(value, commandLine.framesPerSecond)) {
        error = "--fps takes a number of frames per second from 0.001 to 1000, not '" + value + "'";
        return false;
      }
      if (arg == "--bind-frame") {
        if (!ParseWholeNumber(value, number)) {
          error = "--bind-frame takes a frame number from 0 up, not '" + value + "'";
          return false;
        }
        commandLine.bindFrame = number;
      }
      if (arg == "--axes" && !ParseAxes(value, commandLine.axes)) {
        error = "--axes takes scene or game, not '" + value + "'";
        return false;
      }
      if (arg == "--max-weights") {
        if (!ParseWholeNumber(value, number) || number == 0) {
          error = "--max-weights takes a number of weights from 1 up, not '" + value + "'";
          return false;
        }
        commandLine.maxWeights = number;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option '" + arg + "'";
      return false;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) {
    error = positional.size() < 2 ? "needs a base name and an output file"
                                  : "one base name and one output file, not '" + positional[2] + "' as well";
    return false;
  }
  commandLine.baseName = positional[0];
  commandLine.outputPath = positional[1];
  if (!EndsWithGlb(commandLine.outputPath)) {
    error = "the output file's name must end in .glb: " + commandLine.outputPath;
    return false;
  }
  return true;
}

}  // namespace inspect
