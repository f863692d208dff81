// Writing an output file so that its path only ever holds a complete file, and so that
// whatever stands at the path is never harmed: a regular file (or a new one) is written under
// a temporary name beside it and renamed into place, keeping the permission bits of what it
// replaces; a symbolic link has its target replaced (the link stays; a dangling link's target
// is created); a path that is not a regular file (device, FIFO) is written directly, never
// replaced or removed; a directory is refused. A failure leaves whatever stood at the path as
// it was and gives its cause as a person reads it ("No space left on device", "Is a directory").
//
// Where the file system allows it (Linux's O_TMPFILE) the bytes go to a file with no name at
// all, so a process killed while writing leaves nothing behind; the finished file is linked to
// a fresh temporary name and renamed over the target, and only between those two calls does a
// name exist. Elsewhere the temporary is named from the start. Either way its name carries the
// process id and is removed when a signal ends the program (see TemporaryFiles.h), and the
// first file written into a folder removes the leftovers of processes that no longer exist.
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
  // Flushes, syncs (a file that replaces another) and closes the file under its temporary name,
  // leaving the target as it stands; false when any write failed. Several files finished this
  // way can be moved into place together (CommitOutputSet).
  bool Finish(std::string& reason);
  // Finishes the file if need be and moves it into place; false when any step failed.
  bool Commit(std::string& reason);
  // After Finish: the rename into place, the one step left.
  bool MoveIntoPlace(std::string& reason);
  // The path the file replaces (the end of a link), once opened.
  const std::string& TargetPath() const { return target_.path; }
  // The errno value of the last failure, 0 when none: for callers that hand the cause on
  // through errno.
  int ErrorNumber() const { return error_; }

  // Ends the file with a failure of the caller's (a write the caller checked itself).
  bool Abandon(int error, std::string& reason);

 private:
  int OpenReplacement();
  int OpenNamed(mode_t mode);
  int OpenDirect();
  int AttachStream(int descriptor);
  int Close();
  int NameUnnamedFile();
  void ForgetName();
  void Discard();
  bool Fail(int error, std::string& reason);

  OutputTarget target_;
  std::string temporaryPath_;  // the temporary's name, while it has one
  int ticket_ = -1;            // its place in the list removed on a signal
  bool unnamed_ = false;       // written as a file without a name (O_TMPFILE)
  bool finished_ = false;
  std::FILE* stream_ = nullptr;
  int error_ = 0;
};

// Moves finished files into place together, as one set: every file is finished first (a
// failure there leaves every target as it stood), then the folder of the first is locked
// (flock) while they are renamed, so that runs writing the same set at once end with one run's
// whole set, never a mix of two. On failure failedPath names the file and reason says why.
bool CommitOutputSet(SafeOutputFile* const* files, std::size_t count, std::string& failedPath,
                     std::string& reason);

// The folder an output at path is written in ("." for a bare name).
std::string FolderOf(const std::string& path);

// The system's text for an errno value.
std::string OutputErrorText(int error);
