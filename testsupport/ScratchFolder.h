// A folder of its own for a test's files, removed with everything in it when the test ends,
// and whole files read and written as the bytes they hold.
#pragma once

#include <string>
#include <vector>

class ScratchFolder {
 public:
  // Throws std::runtime_error when no folder can be made, which fails the test that asked.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

  // Writes name in the folder and answers its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  // The names in the folder, sorted: to see that nothing but the expected files is left.
  std::vector<std::string> FileNames() const;

 private:
  std::string path_;
};

// The bytes as they stand (no line-end translation); "" for a file that cannot be read.
std::string ReadFileContents(const std::string& path);
std::vector<unsigned char> ReadFileContentBytes(const std::string& path);
void WriteFileContents(const std::string& path, const std::string& bytes);
void WriteFileContents(const std::string& path, const std::vector<unsigned char>& bytes);
