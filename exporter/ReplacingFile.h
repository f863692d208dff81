// A file written beside its final name and moved into place only once complete, so a
// failed or interrupted write never leaves a half-written file under that name.
#pragma once

#include <cstdio>
#include <string>

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();  // removes the unfinished file unless committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool Open(const std::string& path);
  std::FILE* Stream() { return stream_; }
  // Flushes, closes and moves the file into place; false when any write failed.
  bool Commit();

 private:
  void Discard();

  std::string path_;
  std::string temporaryPath_;
  std::FILE* stream_ = nullptr;
};
