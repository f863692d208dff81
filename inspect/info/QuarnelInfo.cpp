// quarnel-info BASENAME
//
// Prints the size of BASENAME.mds, BASENAME.mdm and BASENAME.mda and the counts their headers
// give, so that a user (or a script) sees at a glance what a conversion wrote. A file that is
// missing is reported as such; a header that does not fit its file is reported as damaged.

#include <cstdint>
#include <cstdio>
#include <string>

#include <vector>

#include "FileBytes.h"

namespace {

struct FileContents {
  std::vector<unsigned char> bytes;
  uint64_t size = 0;
};

int32_t ReadInt32(const FileContents& file, uint64_t offset) {
  const unsigned char* b = file.bytes.data() + offset;
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

// The header's fields, or false when the file is missing or shorter than its header.
bool ReadHeader(const std::string& path, uint64_t headerSize, FileContents& file) {
  std::string reason;
  if (!inspect::ReadFileBytes(path, file.bytes, reason)) {
    std::printf("%-24s missing\n", path.c_str());
    return false;
  }
  file.size = file.bytes.size();
  if (file.size < headerSize || ReadInt32(file, 0) != 0x12121212) {
    std::printf("%-24s %10llu bytes  damaged: no valid header\n", path.c_str(),
                static_cast<unsigned long long>(file.size));
    return false;
  }
  return true;
}

void ShowSkeleton(const std::string& path) {
  FileContents file;
  if (ReadHeader(path, 12, file)) {
    std::printf("%-24s %10llu bytes  skeleton: %d bones\n", path.c_str(),
                static_cast<unsigned long long>(file.size), ReadInt32(file, 8));
  }
}

void ShowMesh(const std::string& path) {
  FileContents file;
  if (!ReadHeader(path, 36, file)) {
    return;
  }
  const int64_t weightBytes = static_cast<int64_t>(file.size) - ReadInt32(file, 32);
  std::printf("%-24s %10llu bytes  mesh: %d surfaces, %d triangles, %d vertices, %lld weights\n",
              path.c_str(), static_cast<unsigned long long>(file.size), ReadInt32(file, 8),
              ReadInt32(file, 12), ReadInt32(file, 16), static_cast<long long>(weightBytes / 20));
}

void ShowAnimation(const std::string& path) {
  FileContents file;
  if (ReadHeader(path, 28, file)) {
    std::printf("%-24s %10llu bytes  animation: %d frames of %d bones\n", path.c_str(),
                static_cast<unsigned long long>(file.size), ReadInt32(file, 8), ReadInt32(file, 12));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quarnel-info BASENAME\n");
    return 2;
  }
  const std::string base = argv[1];
  ShowSkeleton(base + ".mds");
  ShowMesh(base + ".mdm");
  ShowAnimation(base + ".mda");
  return 0;
}
