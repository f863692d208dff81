#include "SafeOutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// errno after a failed call; EIO should a library call fail without saying why, so that a
// message never reads "Success".
int LastError() { return errno != 0 ? errno : EIO; }

// Tells apart the temporaries of several outputs written at once by one process.
std::atomic<unsigned> temporaryCounter{0};

std::string TemporaryNameFor(const std::string& path) {
  return path + ".part-" + std::to_string(getpid()) + "-" + std::to_string(temporaryCounter++);
}

}  // namespace

std::string OutputErrorText(int error) { return std::strerror(error); }

SafeOutputFile::~SafeOutputFile() { Discard(); }

bool SafeOutputFile::Open(const std::string& path, std::string& reason) {
  Discard();
  error_ = 0;
  int error = FindOutputTarget(path, target_);
  if (error == 0) {
    error = target_.kind == OutputKind::kWriteDirect ? OpenDirect() : OpenReplacement();
  }
  return error == 0 || Fail(error, reason);
}

// A fresh file beside the target, with the target's permission bits (and, where the system
// allows it, its owner) so that replacing it does not widen or narrow who may read it.
int SafeOutputFile::OpenReplacement() {
  const mode_t mode = target_.exists ? 0600 : 0666;  // a new file: as any new file, by umask
  int descriptor = -1;
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    temporaryPath_ = TemporaryNameFor(target_.path);
    descriptor = open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) {
    const int error = LastError();
    temporaryPath_.clear();
    return error;
  }
  if (target_.exists) {
    if (fchown(descriptor, target_.owner, target_.group) != 0) {
      // Only the superuser may give a file away; anyone else's copy stays their own.
    }
    if (fchmod(descriptor, target_.permissions) != 0) {
      const int error = LastError();
      close(descriptor);
      return error;
    }
  }
  return AttachStream(descriptor);
}

// A device or a FIFO is written as it stands: replacing it would destroy it.
int SafeOutputFile::OpenDirect() {
  const int descriptor = open(target_.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return LastError();
  struct stat opened;
  if (fstat(descriptor, &opened) != 0 || S_ISREG(opened.st_mode)) {
    // A regular file took its place after it was looked at; writing into it in place could
    // leave a mix of old and new, so the caller is told rather than the file spoilt.
    close(descriptor);
    return EAGAIN;
  }
  return AttachStream(descriptor);
}

// The stream over the open descriptor; the descriptor is closed when that fails.
int SafeOutputFile::AttachStream(int descriptor) {
  stream_ = fdopen(descriptor, "wb");
  if (stream_ != nullptr) return 0;
  const int error = LastError();
  close(descriptor);
  return error;
}

// Flushes, syncs a file that replaces another to disk and closes; 0 or the first error. The sync
// makes the rename safe: after a crash the path holds either the old file or the whole new one,
// never a new one cut short in place of the old. A file where none stood has nothing to lose
// that way, and is not held up waiting for the disk: a build writes many of them.
int SafeOutputFile::Close() {
  errno = 0;
  int error = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) error = LastError();
  const bool replacesFile = !temporaryPath_.empty() && target_.exists;
  if (error == 0 && replacesFile && fsync(fileno(stream_)) != 0) error = LastError();
  errno = 0;
  // The close can fail on its own (a network file system reports a full disk only there).
  if (std::fclose(stream_) != 0 && error == 0) error = LastError();
  stream_ = nullptr;
  return error;
}

bool SafeOutputFile::Commit(std::string& reason) {
  if (stream_ == nullptr) return Fail(error_ != 0 ? error_ : EBADF, reason);
  int error = Close();
  if (error == 0 && !temporaryPath_.empty()) {
    if (std::rename(temporaryPath_.c_str(), target_.path.c_str()) == 0) {
      temporaryPath_.clear();
    } else {
      error = LastError();
    }
  }
  return error == 0 || Fail(error, reason);
}

bool SafeOutputFile::Abandon(int error, std::string& reason) { return Fail(error, reason); }

bool SafeOutputFile::Fail(int error, std::string& reason) {
  Discard();
  error_ = error;
  reason = OutputErrorText(error);
  return false;
}

void SafeOutputFile::Discard() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temporaryPath_.empty()) {
    unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
}

bool WriteOutputBytes(const std::string& path, const void* data, std::size_t size,
                      std::string& reason) {
  SafeOutputFile file;
  if (!file.Open(path, reason)) return false;
  errno = 0;
  // The error is taken at the write itself: a later flush may not see it again.
  if (size > 0 && std::fwrite(data, 1, size, file.Stream()) != size) {
    return file.Abandon(LastError(), reason);
  }
  return file.Commit(reason);
}
