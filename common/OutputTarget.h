// What an output path stands for, and so how it may be written without harming it.
#pragma once

#include <sys/types.h>

#include <string>

enum class OutputKind {
  kReplaceFile,  // a regular file or none yet: written beside it and renamed into place
  kWriteDirect,  // a device, a FIFO, a socket: opened and written as it is
};

struct OutputTarget {
  OutputKind kind = OutputKind::kReplaceFile;
  // The name to write: the path itself, or for a symbolic link the file at the end of it,
  // so that the link stays a link.
  std::string path;
  bool exists = false;       // a regular file stands at path and is replaced
  mode_t permissions = 0;    // its permission bits, when it exists
  uid_t owner = 0;
  gid_t group = 0;
};

// Finds the target of path; 0, or the errno value that says why it cannot be written
// (EISDIR for a directory, ELOOP for a circle of links).
int FindOutputTarget(const std::string& path, OutputTarget& target);
