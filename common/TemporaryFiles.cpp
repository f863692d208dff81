#include "TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kMarker = ".part-";

// Tells apart the temporaries of several outputs written at once by one process.
std::atomic<unsigned> temporaryCounter{0};

// A fixed list that a signal handler can walk without taking a lock or allocating: each slot
// holds a name of its own (strdup) or nothing.
constexpr int kSlots = 64;
std::atomic<char*> remembered[kSlots];

void RemoveAndReraise(int signal) {
  RemoveRememberedTemporaries();
  // The handler was installed to reset itself: the signal, raised again, now ends the process
  // once this handler returns, as it would have without it.
  raise(signal);
}

// "DIGITS-DIGITS" to its end: the process id, or 0 when text is not of that form.
long ProcessIdIn(const char* text) {
  char* end = nullptr;
  errno = 0;
  const long pid = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '-' || pid <= 0) return 0;
  const char* counter = end + 1;
  if (*counter == '\0') return 0;
  for (const char* c = counter; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return 0;
  }
  return pid;
}

// The marker is added at the end of a name that may hold it already.
const char* LastMarkerIn(const char* name) {
  const char* last = nullptr;
  for (const char* found = std::strstr(name, kMarker); found != nullptr;
       found = std::strstr(found + 1, kMarker)) {
    last = found;
  }
  return last;
}

// The temporaries are those of the files the commands write: a user's own "notes.part-12-3"
// is no output's, and is never touched.
bool NamesAnOutput(const char* name, const char* marker) {
  const std::size_t length = static_cast<std::size_t>(marker - name);
  for (const char* extension : {".skl", ".mds", ".mdm", ".mda", ".glb", ".html"}) {
    const std::size_t size = std::strlen(extension);
    if (length > size && std::strncmp(marker - size, extension, size) == 0) return true;
  }
  return false;
}

bool ProcessExists(long pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// A leftover is ours, a plain file, and unlocked: a live writer holds its lock until it closes.
bool IsAbandoned(int folder, const char* name) {
  struct stat status;
  if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISREG(status.st_mode) || status.st_uid != geteuid()) return false;
  const int descriptor = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool unlocked = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
  close(descriptor);
  return unlocked;
}

}  // namespace

std::string TemporaryNameFor(const std::string& path) {
  return path + kMarker + std::to_string(getpid()) + "-" + std::to_string(temporaryCounter++);
}

int RememberTemporary(const std::string& name) {
  char* copy = strdup(name.c_str());
  if (copy == nullptr) return -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    char* empty = nullptr;
    if (remembered[slot].compare_exchange_strong(empty, copy)) return slot;
  }
  std::free(copy);
  return -1;
}

void ForgetTemporary(int ticket) {
  if (ticket < 0 || ticket >= kSlots) return;
  std::free(remembered[ticket].exchange(nullptr));
}

void RemoveRememberedTemporaries() {
  for (auto& slot : remembered) {
    const char* name = slot.load();
    if (name != nullptr) unlink(name);
  }
}

void RemoveTemporariesOnSignals() {
  struct sigaction removing = {};
  removing.sa_handler = RemoveAndReraise;
  sigemptyset(&removing.sa_mask);
  removing.sa_flags = SA_RESETHAND;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current;
    // A signal ignored when the program started (nohup, a shell's background job) stays so.
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaction(signal, &removing, nullptr);
  }
}

int RemoveLeftoverTemporaries(const std::string& folder) {
  const int descriptor =
      open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return 0;
  DIR* listing = fdopendir(descriptor);
  if (listing == nullptr) {
    close(descriptor);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = readdir(listing)) {
    const char* marker = LastMarkerIn(entry->d_name);
    if (marker == nullptr || !NamesAnOutput(entry->d_name, marker)) continue;
    const long pid = ProcessIdIn(marker + std::strlen(kMarker));
    if (pid == 0 || pid == getpid() || ProcessExists(pid)) continue;
    if (IsAbandoned(descriptor, entry->d_name) && unlinkat(descriptor, entry->d_name, 0) == 0)
      ++removed;
  }
  closedir(listing);
  return removed;
}
