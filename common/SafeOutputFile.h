// Writing an output file so that its path only ever holds a complete file, and so that
// whatever stands at the path is never harmed: a regular file (or a new one) is written under
// a temporary name beside it and renamed into place, keeping the permission bits of what it
// replaces; a symbolic link has its target replaced (the link stays; a dangling link's target
// is created); a path that is not a regular file (device, FIFO) is written directly, never
// replaced or removed; a directory is refused. A failure leaves whatever stood at the path as
// it was and gives its cause as a person reads it ("No space left on device", "Is a directory").
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "OutputTarget.h"

// Writes size bytes to path as above; false with reason set when it could not.
bool WriteOutputBytes(const std::string& path, const void* data, std::size_t size,
                      std::string& reason);

// The same for a file written as a stream, piece by piece.
class SafeOutputFile {
 public:
  SafeOutputFile() = default;
  ~SafeOutputFile();  // discards an unfinished file unless committed
  SafeOutputFile(const SafeOutputFile&) = delete;
  SafeOutputFile& operator=(const SafeOutputFile&) = delete;

  bool Open(const std::string& path, std::string& reason);
  std::FILE* Stream() { return stream_; }
  // Flushes and closes the stream and moves the file into place; false when any write failed.
  bool Commit(std::string& reason);
  // The errno value of the last failure, 0 when none: for callers that hand the cause on
  // through errno.
  int ErrorNumber() const { return error_; }

  // Ends the file with a failure of the caller's (a write the caller checked itself).
  bool Abandon(int error, std::string& reason);

 private:
  int OpenReplacement();
  int OpenDirect();
  int AttachStream(int descriptor);
  int Close();
  void Discard();
  bool Fail(int error, std::string& reason);

  OutputTarget target_;
  std::string temporaryPath_;
  std::FILE* stream_ = nullptr;
  int error_ = 0;
};

// The system's text for an errno value.
std::string OutputErrorText(int error);
