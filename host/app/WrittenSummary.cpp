#include "WrittenSummary.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct SklCounts {
  long long bones = 0;
  long long vertices = 0;
  long long frames = 0;
};

// The first count of each kind the exporter wrote at the start of a line: the bone list's
// "NumBones" comes before any vertex's.
SklCounts ReadCounts(const std::string& path) {
  SklCounts counts;
  std::ifstream in(path, std::ios::binary);
  bool bonesSeen = false;
  bool verticesSeen = false;
  for (std::string line; std::getline(in, line);) {
    if (!bonesSeen && std::sscanf(line.c_str(), "NumBones %lld", &counts.bones) == 1) {
      bonesSeen = true;
    } else if (!verticesSeen && std::sscanf(line.c_str(), "NumVerts %lld", &counts.vertices) == 1) {
      verticesSeen = true;
    } else if (std::sscanf(line.c_str(), "NumFrames %lld", &counts.frames) == 1) {
      break;
    }
  }
  return counts;
}

std::string Counted(long long count, const char* one, const char* many) {
  return WithThousands(count) + " " + (count == 1 ? one : many);
}

std::string FileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const long long bytes = in ? static_cast<long long>(in.tellg()) : 0;
  if (bytes < 1000) return Counted(bytes, "byte", "bytes");
  return WithThousands((bytes + 500) / 1000) + " KB";
}

}  // namespace

std::string WithThousands(long long count) {
  std::string digits = std::to_string(count < 0 ? -count : count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return (count < 0 ? "-" : "") + digits;
}

std::string WrittenSummary(const std::string& path, double seconds) {
  char time[32];
  std::snprintf(time, sizeof time, "%.1f s", seconds);
  // A device or a pipe was written as it is and cannot be read back.
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return "wrote " + path + " in " + time;
  const SklCounts counts = ReadCounts(path);
  return "wrote " + path + ": " + Counted(counts.bones, "bone", "bones") + ", " +
         Counted(counts.vertices, "vertex", "vertices") + ", " + Counted(counts.frames, "frame", "frames") + ", " +
         FileSize(path) + " in " + time;
}
