// Reading a character's game files from disk, and checking them together.
#pragma once

#include <string>
#include <vector>

#include "Character.h"
#include "CharacterFiles.h"
#include "Finding.h"
#include "GameFiles.h"

namespace inspect {

// Reads every file files names (a missing one, or one that cannot be read, is a fault of kind
// "open"), then checks them together (CheckCharacter) and adds those findings. A character
// without clips is valid: it has nothing to pose.
LoadedCharacter ReadCharacter(const CharacterFiles& files);

// One animation beside its skeleton and mesh, for code that works on a single clip.
struct LoadedGameModel {
  GameModel model;  // hasSkeleton etc. say which records are filled
  Findings findings;  // every fault and warning, file by file (see Findings)
  GameFileStatus skeletonFile;
  GameFileStatus meshFile;
  GameFileStatus animationFile;
};

// name is a base name (reads NAME.mds, NAME.mdm and NAME.mda, all three wanted) or the path of
// one file ending in ".mds", ".mdm" or ".mda" (reads that file alone), read and checked as
// ReadCharacter does.
LoadedGameModel ReadGameFiles(const std::string& name);

}  // namespace inspect
