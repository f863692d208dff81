// A character as read from disk: its skeleton and mesh once and every clip, with how each file
// was found and everything found wrong with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CharacterFiles.h"
#include "Finding.h"
#include "place/PlacementBudget.h"
#include "read/GameRecords.h"

namespace inspect {

// One file as it was found on disk.
struct GameFileStatus {
  std::string path;
  bool wanted = false;       // asked for: all three for a base name, one for a file's own path
  bool found = false;        // could be read from disk
  std::string unreadReason;  // why it could not, when wanted and not found
  bool readable = false;     // its layout could be followed; its record is filled
  uint64_t size = 0;         // bytes, when found
};

struct LoadedClip {
  std::string name;  // from its file name, as CharacterFiles.h gives it
  GameFileStatus file;
  Animation animation;          // filled when file.readable
  PlacementCoverage placement;  // the frames the placement check covered
};

struct LoadedCharacter {
  std::string name;  // the character's name, for titles
  GameFileStatus skeletonFile;
  GameFileStatus meshFile;
  Skeleton skeleton;  // filled when skeletonFile.readable
  Mesh mesh;          // filled when meshFile.readable
  std::vector<LoadedClip> clips;
  std::vector<ClaimedClip> claimedClips;  // clip files beside it of longer characters
  Findings findings;                      // every fault and warning, file by file (see Findings)
};

}  // namespace inspect
