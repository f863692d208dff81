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
  bool exists = false;     // a regular file stands at path and is replaced
  mode_t permissions = 0;  // its permission bits, when it exists
  uid_t owner = 0;
  gid_t group = 0;
};

// Finds the target of path; 0, or the errno value that says why it cannot be written
// (EISDIR for a directory, ELOOP for a circle of links).
int FindOutputTarget(const std::string& path, OutputTarget& target);

// Whether a file could be written at path, found without writing anything, so that a long run
// can be refused before its work rather than at its end: 0, or the errno value the writing
// would fail with (EISDIR for a directory, ENOENT for a missing folder, EACCES for a folder
// that may not be written in).
int CheckOutputWritable(const std::string& path);
