// A folder of its own for a test's files, removed with everything in it at the end.
#pragma once

#include <string>
#include <vector>

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& Path() const { return path_; }
  std::vector<std::string> FileNames() const;

 private:
  std::string path_;
};

bool FileExistsAt(const std::string& path);
long long FileSizeAt(const std::string& path);  // -1 when missing
void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);
