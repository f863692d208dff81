#include "core/OutputFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/FileIo.h"

namespace {

// errno after a failed call; EIO should a library call fail without saying why, so the
// message never reads "Success".
int LastError() {
  return errno != 0 ? errno : EIO;
}

// A replaced file keeps its permission bits, as it would if it were overwritten in place;
// a new file gets those that fopen would give it.
mode_t PermissionsFor(const std::string& path) {
  struct stat existing;
  if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    return existing.st_mode & 07777;
  }
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes and closes the open temporary file; 0 on success, else the error.
int FillTemporary(int descriptor, const std::string& path,
                  const std::vector<unsigned char>& bytes) {
  if (fchmod(descriptor, PermissionsFor(path)) != 0) {
    const int error = LastError();
    close(descriptor);
    return error;
  }
  std::FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    const int error = LastError();
    close(descriptor);
    return error;
  }
  errno = 0;
  const bool written = WriteBytes(file, bytes.data(), bytes.size());
  int error = written ? 0 : LastError();
  errno = 0;
  // The close flushes the buffered tail, so it can fail on its own (a full disk, a quota).
  if (!CloseFile(file) && error == 0) {
    error = LastError();
  }
  return error;
}

}  // namespace

bool ReportCannotWrite(const std::string& path, int error) {
  std::printf("Cannot write %s: %s\n", path.c_str(), std::strerror(error));
  return false;
}

bool WriteOutputFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  // Same directory as the target, so the final rename never crosses file systems.
  std::string temporary = path + ".XXXXXX";
  errno = 0;
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) {
    return ReportCannotWrite(path, LastError());
  }
  int error = FillTemporary(descriptor, path, bytes);
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = LastError();
  }
  if (error != 0) {
    unlink(temporary.c_str());
    return ReportCannotWrite(path, error);
  }
  return true;
}
