#include "OutputTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "SystemError.h"

namespace {

// The kernel gives up on a chain of links after 40; so do we, with the same error.
constexpr int kMostLinksFollowed = 40;

// The name a dangling link leads to, through any further links: the file to create.
int FindDanglingTarget(const std::string& link, std::string& created) {
  std::filesystem::path current = link;
  for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
    std::error_code error;
    std::filesystem::path next = std::filesystem::read_symlink(current, error);
    if (error) return error.value();
    if (next.is_relative()) next = current.parent_path() / next;
    struct stat status;
    if (lstat(next.c_str(), &status) != 0) {
      if (errno != ENOENT) return LastSystemError();
      created = next.string();
      return 0;
    }
    if (!S_ISLNK(status.st_mode)) return EEXIST;  // it appeared meanwhile; the caller may retry
    current = next;
  }
  return ELOOP;
}

// A link to a regular file: the file is replaced under its own name, the link untouched.
int FindLinkedFile(const std::string& link, std::string& file) {
  char* resolved = realpath(link.c_str(), nullptr);
  if (resolved == nullptr) return LastSystemError();
  file = resolved;
  std::free(resolved);
  return 0;
}

int TargetOfExisting(const std::string& path, const struct stat& followed, OutputTarget& target) {
  if (S_ISDIR(followed.st_mode)) return EISDIR;
  if (!S_ISREG(followed.st_mode)) {
    // Opened through the path itself, so a link to a device or a pipe reaches it as the
    // kernel resolves it (links under /proc/self/fd name no file that could be looked up).
    target.kind = OutputKind::kWriteDirect;
    target.path = path;
    return 0;
  }
  target.kind = OutputKind::kReplaceFile;
  target.exists = true;
  target.permissions = followed.st_mode & 07777;
  target.owner = followed.st_uid;
  target.group = followed.st_gid;
  struct stat own;
  if (lstat(path.c_str(), &own) != 0) return LastSystemError();
  if (!S_ISLNK(own.st_mode)) {
    target.path = path;
    return 0;
  }
  return FindLinkedFile(path, target.path);
}

}  // namespace

int FindOutputTarget(const std::string& path, OutputTarget& target) {
  target = OutputTarget{};
  if (path.empty()) return ENOENT;
  struct stat followed;
  if (stat(path.c_str(), &followed) == 0) return TargetOfExisting(path, followed, target);
  if (errno != ENOENT) return LastSystemError();

  target.kind = OutputKind::kReplaceFile;
  struct stat own;
  if (lstat(path.c_str(), &own) != 0) {
    if (errno != ENOENT) return LastSystemError();
    target.path = path;  // nothing there yet (a missing folder shows when the file is made)
    return 0;
  }
  if (!S_ISLNK(own.st_mode)) return ENOENT;
  return FindDanglingTarget(path, target.path);
}

int CheckOutputWritable(const std::string& path) {
  OutputTarget target;
  if (int error = FindOutputTarget(path, target); error != 0) return error;
  if (target.kind == OutputKind::kWriteDirect) return 0;  // opened as it is, when it is written
  // A replaced file is made beside its target and renamed: its folder must take new files.
  std::filesystem::path folder = std::filesystem::path(target.path).parent_path();
  if (folder.empty()) folder = ".";
  return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : LastSystemError();
}
