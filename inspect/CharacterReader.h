// Reading a character's game files, from disk or from memory, and checking them together.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CharacterFiles.h"
#include "Finding.h"
#include "LoadedCharacter.h"
#include "read/GameRecords.h"

namespace inspect {

// Reads every file files names (a missing one, or one that cannot be read, is a fault of kind
// "open"), then checks them together (CheckCharacter) and adds those findings. A character
// without clips is valid: it has nothing to pose.
LoadedCharacter ReadCharacter(const CharacterFiles& files);

// Files already in memory, by the paths a CharacterFiles names them with.
using FilesInMemory = std::map<std::string, std::vector<unsigned char>>;

// How much one reading keeps and places; the commands use the defaults. The fuzz target sets
// them small, so that it runs hundreds of inputs a second.
struct ReadingLimits {
  uint64_t keptFindingsPerKind = kKeptFindingsPerKind;
  uint64_t placementBudget = kPlacementBudget;
};

// The same reading and checks on files held in memory: a path that bytes does not hold is a
// file that cannot be read (a fault of kind "open").
LoadedCharacter ReadCharacter(const CharacterFiles& files, const FilesInMemory& bytes,
                              const ReadingLimits& limits);

// One animation beside its skeleton and mesh, for code that works on a single clip.
struct LoadedGameModel {
  GameModel model;    // hasSkeleton etc. say which records are filled
  Findings findings;  // every fault and warning, file by file (see Findings)
  GameFileStatus skeletonFile;
  GameFileStatus meshFile;
  GameFileStatus animationFile;
};

// "FILE: cannot read: REASON" for each wanted file that could not be read, in the order read:
// what a command says of them on standard error, after its program's name.
std::vector<std::string> UnreadFiles(const LoadedCharacter& character);

// name is a base name (reads NAME.mds, NAME.mdm and NAME.mda, all three wanted) or the path of
// one file ending in ".mds", ".mdm" or ".mda" (reads that file alone), read and checked as
// ReadCharacter does.
LoadedGameModel ReadGameFiles(const std::string& name);

}  // namespace inspect
