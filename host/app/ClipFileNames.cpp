#include "ClipFileNames.h"

#include <filesystem>
#include <map>

namespace {

// Letters, digits, '-' and '.' stay; anything else (a slash, a space, a colon, bytes of other
// scripts) becomes '_', so the name works on every file system and in every shell. A name
// with nothing left, or one of only dots, is the clip's index.
std::string SafeClipName(const std::string& name, std::size_t index) {
  std::string safe;
  bool onlyDots = true;
  for (char c : name) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.';
    safe += kept ? c : '_';
    onlyDots = onlyDots && c == '.';
  }
  return safe.empty() || onlyDots ? std::to_string(index) : safe;
}

}  // namespace

std::vector<std::string> ClipOutputPaths(const std::string& output,
                                         const std::vector<std::string>& clipNames) {
  std::vector<std::string> names;
  std::map<std::string, int> uses;
  for (std::size_t i = 0; i < clipNames.size(); ++i) {
    names.push_back(SafeClipName(clipNames[i], i));
    ++uses[names.back()];
  }
  std::map<std::string, int> numbered;
  const std::filesystem::path path(output);
  std::vector<std::string> paths;
  for (std::string& name : names) {
    if (uses[name] > 1) name += "_" + std::to_string(++numbered[name]);
    std::filesystem::path file =
        path.parent_path() / (path.stem().string() + "_" + name + path.extension().string());
    paths.push_back(file.string());
  }
  return paths;
}
