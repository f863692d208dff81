// Reading a converted model from disk: the three files of a base name, or one of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Finding.h"
#include "GameFiles.h"

namespace inspect {

// One of the three files as it was found on disk.
struct GameFileStatus {
  std::string path;
  bool wanted = false;    // asked for: all three for a base name, one for a file's own path
  bool found = false;     // could be read from disk
  bool readable = false;  // its layout could be followed; its record in the model is filled
  uint64_t size = 0;      // bytes, when found
};

struct LoadedGameModel {
  GameModel model;  // hasSkeleton etc. say which records are filled
  std::vector<Finding> findings;  // every fault and warning, file by file
  GameFileStatus skeletonFile;
  GameFileStatus meshFile;
  GameFileStatus animationFile;
};

// name is a base name (reads NAME.mds, NAME.mdm and NAME.mda) or the path of one file ending in
// ".mds", ".mdm" or ".mda" (reads that file alone). A wanted file that cannot be read is a fault
// of kind "open". Then the model is checked (CheckGameModel), its findings added.
LoadedGameModel ReadGameFiles(const std::string& name);

}  // namespace inspect
