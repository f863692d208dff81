#include "CharacterSet.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <system_error>

#include "CharacterFiles.h"
#include "FolderLock.h"
#include "OutputTarget.h"
#include "SafeOutputFile.h"
#include "SystemError.h"

namespace fs = std::filesystem;

namespace {

// A file in place of one output: staged under a temporary name beside the path it replaces,
// so that the final move is a rename within one folder. `kept` is a second name for what
// stood there, to put back if the set fails.
struct Placement {
  std::string from;  // the work folder's file
  std::string path;  // as the caller named it
  OutputTarget target;
  std::string staged;
  std::string kept;
  bool moved = false;
};

// A free name beside path, reserved by creating it empty.
int ReserveBeside(const std::string& path, const std::string& purpose, std::string& reserved) {
  std::string pattern = FolderOf(path) + "/." + fs::path(path).filename().string() + "." + purpose +
                        "-" + std::to_string(getpid()) + "-XXXXXX";
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) return LastSystemError();
  close(descriptor);
  reserved = pattern;
  return 0;
}

int CopyInto(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  out.close();
  return in && out ? 0 : EIO;
}

mode_t NewFilePermissions() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The new file beside its target, with the permission bits of what it replaces, or of a new
// file.
int Stage(Placement& placement) {
  if (int error = ReserveBeside(placement.target.path, "new", placement.staged)) return error;
  if (rename(placement.from.c_str(), placement.staged.c_str()) != 0) {
    if (errno != EXDEV) return LastSystemError();
    if (int error = CopyInto(placement.from, placement.staged)) return error;
  }
  const mode_t permissions =
      placement.target.exists ? placement.target.permissions : NewFilePermissions();
  return chmod(placement.staged.c_str(), permissions) == 0 ? 0 : LastSystemError();
}

// A second name for the file the set replaces; where the file system has no such names, the
// file is copied.
int Keep(Placement& placement) {
  if (!placement.target.exists) return 0;
  if (int error = ReserveBeside(placement.target.path, "old", placement.kept)) return error;
  unlink(placement.kept.c_str());
  if (link(placement.target.path.c_str(), placement.kept.c_str()) == 0) return 0;
  return CopyInto(placement.target.path, placement.kept);
}

void PutBack(const Placement& placement) {
  if (!placement.moved) return;
  if (placement.target.exists) {
    rename(placement.kept.c_str(), placement.target.path.c_str());
  } else {
    unlink(placement.target.path.c_str());
  }
}

void RemoveLeftovers(const std::vector<Placement>& placements) {
  for (const Placement& placement : placements) {
    if (!placement.staged.empty()) unlink(placement.staged.c_str());
    if (!placement.kept.empty()) unlink(placement.kept.c_str());
  }
}

std::string Reason(const std::string& path, int error) {
  return path + ": cannot write: " + OutputErrorText(error);
}

// A device or a FIFO takes the bytes as they come: it has nothing to keep or put back.
bool WriteDirect(const Placement& placement, std::string& reason) {
  std::ifstream in(placement.from, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  if (WriteOutputBytes(placement.target.path, bytes.data(), bytes.size(), why)) return true;
  reason = placement.path + ": cannot write: " + why;
  return false;
}

// A run ended by SIGKILL or a crash leaves its work folder, or a staged or kept file, beside
// the output: each carries its run's process id, and those of runs that no longer exist go.
// Only these exact shapes of this character's name are touched.
void RemoveDeadRunsLeftovers(const std::string& outputFolder, const std::string& name) {
  std::string escaped;
  for (char c : name) {
    if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) escaped += '\\';
    escaped += c;
  }
  const std::regex leftover("\\." + escaped +
                            "(\\.quarnel-character|(\\.mds|\\.mdm|\\.mda|_[^/"
                            "]*\\.mda)\\.(new|old))-([0-9]+)-[A-Za-z0-9]{6}");
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(outputFolder, error)) {
    const std::string file = entry.path().filename().string();
    std::smatch match;
    if (!std::regex_match(file, match, leftover)) continue;
    const long pid = std::strtol(match[4].str().c_str(), nullptr, 10);
    if (pid <= 0 || pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)
      continue;
    struct stat status;
    if (lstat(entry.path().c_str(), &status) != 0 || status.st_uid != geteuid()) continue;
    std::error_code ignored;
    fs::remove_all(entry.path(), ignored);
  }
}

}  // namespace

CharacterSet::~CharacterSet() {
  if (!work_.empty()) {
    std::error_code ignored;
    fs::remove_all(work_, ignored);
  }
  if (!placed_) RemoveCreatedFolders();
}

void CharacterSet::RemoveCreatedFolders() {
  for (auto folder = createdFolders_.rbegin(); folder != createdFolders_.rend(); ++folder) {
    if (rmdir(folder->c_str()) != 0) break;  // not empty: something else is in it now
  }
}

bool CharacterSet::Open(const std::string& outputFolder, const std::string& name,
                        std::string& reason) {
  std::vector<std::string> missing;
  for (fs::path folder = outputFolder; !folder.empty() && !fs::exists(folder);
       folder = folder.parent_path()) {
    missing.insert(missing.begin(), folder.string());
    if (folder == folder.parent_path()) break;
  }
  for (const std::string& folder : missing) {
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
      reason = folder + ": cannot write: " + OutputErrorText(LastSystemError());
      return false;
    }
    createdFolders_.push_back(folder);
  }
  RemoveDeadRunsLeftovers(outputFolder, name);
  std::string pattern =
      outputFolder + "/." + name + ".quarnel-character-" + std::to_string(getpid()) + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    reason = outputFolder + ": cannot write: " + OutputErrorText(LastSystemError());
    return false;
  }
  work_ = pattern;
  return true;
}

bool CharacterSet::Place(const std::vector<std::pair<std::string, std::string>>& moves,
                         std::string& reason) {
  std::vector<Placement> placements;
  for (const auto& [from, path] : moves) {
    Placement placement{from, path, {}, "", "", false};
    if (int error = FindOutputTarget(path, placement.target)) {
      reason = Reason(path, error);
      return false;
    }
    placements.push_back(placement);
  }
  for (Placement& placement : placements) {
    if (placement.target.kind != OutputKind::kReplaceFile) continue;
    if (int error = Stage(placement)) {
      reason = Reason(placement.path, error);
      RemoveLeftovers(placements);
      return false;
    }
    if (int error = Keep(placement)) {
      reason = Reason(placement.path, error);
      RemoveLeftovers(placements);
      return false;
    }
  }
  // A device or a FIFO is written first: what it took cannot be taken back, so nothing is
  // renamed unless every one of them took its bytes.
  for (const Placement& placement : placements) {
    if (placement.target.kind == OutputKind::kWriteDirect && !WriteDirect(placement, reason)) {
      RemoveLeftovers(placements);
      return false;
    }
  }
  // Each rename is whole; should one fail, the earlier ones are undone in reverse. Runs on one
  // name at once rename one at a time, so each ends with one run's whole set.
  FolderLock lock(FolderOf(placements.empty() ? std::string(".") : placements[0].target.path));
  for (std::size_t i = 0; i < placements.size(); ++i) {
    Placement& placement = placements[i];
    if (placement.target.kind != OutputKind::kReplaceFile) continue;
    if (rename(placement.staged.c_str(), placement.target.path.c_str()) != 0) {
      reason = Reason(placement.path, LastSystemError());
      for (std::size_t j = i; j-- > 0;) PutBack(placements[j]);
      RemoveLeftovers(placements);
      return false;
    }
    placement.moved = true;
    placement.staged.clear();
  }
  placed_ = true;
  RemoveLeftovers(placements);
  return true;
}

std::vector<std::string> ClipsNotWritten(const std::string& character,
                                         const std::vector<std::string>& written) {
  inspect::CharacterFiles files;
  std::string ignored;
  std::vector<std::string> others;
  if (!inspect::FindCharacterFiles(character, {}, files, ignored)) return others;
  for (const inspect::ClipFile& clip : files.clips) {
    if (std::find(written.begin(), written.end(), clip.path) == written.end())
      others.push_back(clip.path);
  }
  return others;
}
