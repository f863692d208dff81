#include "CharacterFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace inspect {
namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() > tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsGameFilePath(const std::string& path) {
  return EndsWith(path, ".mds") || EndsWith(path, ".mdm") || EndsWith(path, ".mda");
}

// A path split where its last part begins: "out/hero" is "out/" and "hero".
struct SplitPath {
  std::string folder;  // as given, with its '/', or "" for the working folder
  std::string file;
};

SplitPath Split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return {"", path};
  }
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool HasSkeletonBeside(const std::string& folder, const std::string& character) {
  std::error_code ignored;
  return fs::is_regular_file(folder + character + ".mds", ignored);
}

// The character a clip file (its name without ".mda") belongs to: the longest of the name
// itself and its parts before each '_' that has a .mds in folder; "" when none has.
std::string OwnerOf(const std::string& folder, const std::string& stem) {
  if (HasSkeletonBeside(folder, stem)) {
    return stem;
  }
  for (std::size_t underscore = stem.rfind('_'); underscore != std::string::npos && underscore > 0;
       underscore = stem.rfind('_', underscore - 1)) {
    const std::string candidate = stem.substr(0, underscore);
    if (HasSkeletonBeside(folder, candidate)) {
      return candidate;
    }
  }
  return "";
}

// stem's clip name within character: without "CHARACTER_"; a clip named like its character
// keeps that name.
std::string ClipNameWithin(const std::string& character, const std::string& stem) {
  if (!character.empty() && stem.size() > character.size() + 1 &&
      stem.compare(0, character.size() + 1, character + "_") == 0) {
    return stem.substr(character.size() + 1);
  }
  return stem;
}

std::string StemOf(const std::string& fileName) { return fileName.substr(0, fileName.size() - 4); }

// NAME.mda and NAME_*.mda in NAME's folder that belong to NAME, in file-name order; those that
// a longer character claims go to claimed. A folder that cannot be listed has none: the
// missing .mds says what is wrong.
std::vector<ClipFile> ClipsBeside(const SplitPath& name, std::vector<ClaimedClip>& claimed) {
  std::vector<std::string> fileNames;
  std::vector<std::string> claimedNames;
  std::error_code error;
  const fs::path folder = name.folder.empty() ? fs::path(".") : fs::path(name.folder);
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string fileName = entry->path().filename().string();
    if (!EndsWith(fileName, ".mda")) {
      continue;
    }
    const std::string stem = StemOf(fileName);
    const bool named =
        stem == name.file || (stem.size() > name.file.size() + 1 &&
                              stem.compare(0, name.file.size() + 1, name.file + "_") == 0);
    std::error_code ignored;
    if (!named || !fs::is_regular_file(entry->path(), ignored)) {
      continue;
    }
    // A longer character's skeleton beside it claims the clip.
    const std::string owner = OwnerOf(name.folder, stem);
    (owner.size() > name.file.size() ? claimedNames : fileNames).push_back(fileName);
  }
  std::sort(fileNames.begin(), fileNames.end());
  std::sort(claimedNames.begin(), claimedNames.end());
  for (const std::string& fileName : claimedNames) {
    claimed.push_back(
        {name.folder + fileName, name.folder + OwnerOf(name.folder, StemOf(fileName))});
  }
  std::vector<ClipFile> clips;
  for (const std::string& fileName : fileNames) {
    clips.push_back({ClipNameWithin(name.file, StemOf(fileName)), name.folder + fileName});
  }
  return clips;
}

}  // namespace

std::string ClipNameOf(const std::string& path) {
  const SplitPath split = Split(path);
  const std::string stem = EndsWith(split.file, ".mda") ? StemOf(split.file) : split.file;
  return ClipNameWithin(OwnerOf(split.folder, stem), stem);
}

std::string CharacterOfPath(const std::string& path) {
  if (!IsGameFilePath(path)) {
    return path;
  }
  const SplitPath split = Split(path);
  const std::string stem = StemOf(split.file);
  if (!EndsWith(path, ".mda")) {
    return split.folder + stem;
  }
  const std::string owner = OwnerOf(split.folder, stem);
  return split.folder + (owner.empty() ? stem : owner);
}

bool FindCharacterFiles(const std::string& given, const std::vector<std::string>& clipPaths,
                        CharacterFiles& files, std::string& error, GameFilePath meaning) {
  files = CharacterFiles();
  if (meaning == GameFilePath::kAlone) {
    const std::string& name = given;
    if (!IsGameFilePath(name)) {
      error = "--alone reads one file: a path ending in .mds, .mdm or .mda, not " + name;
      return false;
    }
    if (!clipPaths.empty()) {
      error = "clips go with a character's name, not with one file read alone (" + name + ")";
      return false;
    }
    files.name = StemOf(Split(name).file);
    if (EndsWith(name, ".mds")) {
      files.skeleton = name;
    } else if (EndsWith(name, ".mdm")) {
      files.mesh = name;
    } else {
      files.clips.push_back({ClipNameOf(name), name});
    }
    return true;
  }
  const std::string name = CharacterOfPath(given);
  const SplitPath split = Split(name);
  files.name = split.file;
  files.skeleton = name + ".mds";
  files.mesh = name + ".mdm";
  if (clipPaths.empty()) {
    files.clips = ClipsBeside(split, files.claimed);
    return true;
  }
  for (const std::string& path : clipPaths) {
    if (!EndsWith(path, ".mda")) {
      error = "a clip is a .mda file, not " + path;
      return false;
    }
    const std::string stem = StemOf(Split(path).file);
    const std::string clipName = ClipNameWithin(split.file, stem);
    files.clips.push_back({clipName != stem ? clipName : ClipNameOf(path), path});
  }
  return true;
}

}  // namespace inspect
