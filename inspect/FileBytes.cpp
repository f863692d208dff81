#include "FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace inspect {

bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& bytes, std::string& reason) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    reason = std::strerror(errno);
    return false;
  }
  // Read in pieces rather than trusting a size asked beforehand: the file may be a pipe or change
  // while it is read.
  unsigned char buffer[65536];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) {
    reason = std::strerror(error);
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace inspect
