#include "read/FileBytes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace inspect {

namespace {

template <typename Bytes>
bool ReadInto(const std::string& path, Bytes& bytes, std::string& reason) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    reason = std::strerror(errno);
    return false;
  }
  // Read in pieces rather than trusting a size asked beforehand: the file may be a pipe or change
  // while it is read. The size of a regular file is room asked for at once, so that the bytes
  // take their size once instead of twice while the buffer grows, and a file too large for
  // memory fails before it is read.
  struct stat status;
  if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode)) {
    bytes.reserve(static_cast<std::size_t>(status.st_size));
  }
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

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& bytes,
                   std::string& reason) {
  return ReadInto(path, bytes, reason);
}

bool ReadFileText(const std::string& path, std::string& bytes, std::string& reason) {
  return ReadInto(path, bytes, reason);
}

}  // namespace inspect
