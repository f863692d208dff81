#include "core/OutputFile.h"

#include <cstdio>

#include "SafeOutputFile.h"
#include "core/RefusalLine.h"

namespace {

bool PrintCannotWrite(const std::string& path, const std::string& reason) {
  std::printf("Cannot write %s: %s\n", path.c_str(), reason.c_str());
  std::fflush(stdout);
  SayRefusal(path, "cannot write: " + reason);
  return false;
}

}  // namespace

bool ReportCannotWrite(const std::string& path, int error) {
  return PrintCannotWrite(path, OutputErrorText(error));
}

bool WriteOutputFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  return WriteOutputFile(path, bytes.data(), bytes.size());
}

bool WriteOutputFile(const std::string& path, const unsigned char* bytes, std::size_t size) {
  std::string reason;
  return WriteOutputBytes(path, bytes, size, reason) || PrintCannotWrite(path, reason);
}
