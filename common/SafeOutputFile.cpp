#include "SafeOutputFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "FaultInjection.h"
#include "FolderLock.h"
#include "HeldSignals.h"
#include "SystemError.h"
#include "TemporaryFiles.h"

namespace {

// The first output into a folder clears it of earlier runs' leftovers; once per folder, so a
// command writing several files reads the folder once.
void RemoveLeftoversOnce(const std::string& folder) {
  static std::mutex guard;
  static std::set<std::string> cleared;
  {
    std::lock_guard<std::mutex> lock(guard);
    if (!cleared.insert(folder).second) return;
  }
  RemoveLeftoverTemporaries(folder);
}

// A file without a name is linked through its descriptor's entry under /proc, the one way an
// ordinary user may give it a name; without /proc mounted the temporary is named from the start.
bool UnnamedFilesCanBeNamed() {
  static const bool possible = access("/proc/self/fd", X_OK) == 0;
  return possible;
}

int OpenUnnamed(const std::string& folder, mode_t mode) {
#ifdef O_TMPFILE
  if (UnnamedFilesCanBeNamed()) return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#endif
  (void)folder;
  (void)mode;
  return -1;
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
  const std::string folder = FolderOf(target_.path);
  RemoveLeftoversOnce(folder);
  const mode_t mode = target_.exists ? 0600 : 0666;  // a new file: as any new file, by umask
  int descriptor = OpenUnnamed(folder, mode);
  unnamed_ = descriptor >= 0;
  if (!unnamed_) descriptor = OpenNamed(mode);
  if (descriptor < 0) return LastSystemError();
  // Held while the file is open: a later run leaves alone a temporary that someone holds.
  flock(descriptor, LOCK_EX | LOCK_NB);
  if (target_.exists) {
    if (fchown(descriptor, target_.owner, target_.group) != 0) {
      // Only the superuser may give a file away; anyone else's copy stays their own.
    }
    if (fchmod(descriptor, target_.permissions) != 0) {
      const int error = LastSystemError();
      close(descriptor);
      ForgetName();
      return error;
    }
  }
  return AttachStream(descriptor);
}

// The temporary is listed for removal before it exists, so that no moment passes in which a
// signal could leave it behind.
int SafeOutputFile::OpenNamed(mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath_ = TemporaryNameFor(target_.path);
    ticket_ = RememberTemporary(temporaryPath_);
    const int descriptor =
        open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor >= 0) return descriptor;
    const int error = LastSystemError();
    ForgetTemporary(ticket_);
    ticket_ = -1;
    temporaryPath_.clear();
    if (error != EEXIST) {
      errno = error;
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

// A device or a FIFO is written as it stands: replacing it would destroy it.
int SafeOutputFile::OpenDirect() {
  const int descriptor = open(target_.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return LastSystemError();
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
  const int error = LastSystemError();
  close(descriptor);
  ForgetName();
  return error;
}

// The finished file without a name gets a fresh temporary one beside its target (a link cannot
// replace a file, the rename after it does).
int SafeOutputFile::NameUnnamedFile() {
  const std::string descriptorPath = "/proc/self/fd/" + std::to_string(fileno(stream_));
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath_ = TemporaryNameFor(target_.path);
    ticket_ = RememberTemporary(temporaryPath_);
    if (linkat(AT_FDCWD, descriptorPath.c_str(), AT_FDCWD, temporaryPath_.c_str(),
               AT_SYMLINK_FOLLOW) == 0) {
      return 0;
    }
    const int error = LastSystemError();
    ForgetTemporary(ticket_);
    ticket_ = -1;
    temporaryPath_.clear();
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

// Flushes, syncs a file that replaces another to disk, names it and closes; 0 or the first
// error. The sync makes the rename safe: after a crash the path holds either the old file or
// the whole new one, never a new one cut short in place of the old. A file where none stood has
// nothing to lose that way, and is not held up waiting for the disk: a build writes many of them.
int SafeOutputFile::Close() {
  errno = 0;
  int error = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) error = LastSystemError();
  SignalAtFaultPoint("writing");
  const bool replacesFile = target_.kind == OutputKind::kReplaceFile && target_.exists;
  if (error == 0 && replacesFile && fsync(fileno(stream_)) != 0) error = LastSystemError();
  if (error == 0 && unnamed_) error = NameUnnamedFile();
  errno = 0;
  // The close can fail on its own (a network file system reports a full disk only there).
  if (std::fclose(stream_) != 0 && error == 0) error = LastSystemError();
  stream_ = nullptr;
  return error;
}

bool SafeOutputFile::Finish(std::string& reason) {
  if (finished_) return true;
  if (stream_ == nullptr) return Fail(error_ != 0 ? error_ : EBADF, reason);
  const int error = Close();
  if (error != 0) return Fail(error, reason);
  finished_ = true;
  return true;
}

bool SafeOutputFile::MoveIntoPlace(std::string& reason) {
  if (!finished_) return Fail(error_ != 0 ? error_ : EBADF, reason);
  if (temporaryPath_.empty()) return true;  // written directly
  if (std::rename(temporaryPath_.c_str(), target_.path.c_str()) != 0)
    return Fail(LastSystemError(), reason);
  temporaryPath_.clear();
  ForgetName();
  return true;
}

bool SafeOutputFile::Commit(std::string& reason) {
  if (!Finish(reason)) return false;
  SignalAtFaultPoint("committing");
  return MoveIntoPlace(reason);
}

bool SafeOutputFile::Abandon(int error, std::string& reason) { return Fail(error, reason); }

bool SafeOutputFile::Fail(int error, std::string& reason) {
  Discard();
  error_ = error;
  reason = OutputErrorText(error);
  return false;
}

void SafeOutputFile::ForgetName() {
  ForgetTemporary(ticket_);
  ticket_ = -1;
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
  ForgetName();
  unnamed_ = false;
  finished_ = false;
}

bool WriteOutputBytes(const std::string& path, const void* data, std::size_t size,
                      std::string& reason) {
  SafeOutputFile file;
  if (!file.Open(path, reason)) return false;
  errno = 0;
  // The error is taken at the write itself: a later flush may not see it again.
  if (size > 0 && std::fwrite(data, 1, size, file.Stream()) != size) {
    return file.Abandon(LastSystemError(), reason);
  }
  return file.Commit(reason);
}

bool CommitOutputSet(SafeOutputFile* const* files, std::size_t count, std::string& failedPath,
                     std::string& reason) {
  for (std::size_t i = 0; i < count; ++i) {
    failedPath = files[i]->TargetPath();
    if (!files[i]->Finish(reason)) return false;
  }
  if (count == 0) return true;
  FolderLock lock(FolderOf(files[0]->TargetPath()));
  SignalAtFaultPoint("committing");
  // A signal that ends the command comes before the first rename or after the last, never
  // between two: the set goes in whole.
  HeldSignals held({SIGINT, SIGTERM, SIGHUP});
  for (std::size_t i = 0; i < count; ++i) {
    failedPath = files[i]->TargetPath();
    if (!files[i]->MoveIntoPlace(reason)) return false;
  }
  failedPath.clear();
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}
