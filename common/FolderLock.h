// A lock on the folder a set of files is written in, held while its files are renamed into
// place, so that runs on one name at once end with one run's whole set: the folder stands for
// the whole run (unlike an input, which a new export may replace meanwhile) and no lock file is
// made that could be left behind. A file system that cannot lock a folder leaves the set
// unlocked.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : descriptor_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (descriptor_ >= 0) flock(descriptor_, LOCK_EX);
  }
  ~FolderLock() {
    if (descriptor_ >= 0) close(descriptor_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int descriptor_;
};
