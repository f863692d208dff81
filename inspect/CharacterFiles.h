// Which files make up a character on disk, from the name a command line gives.
//
// A game loads a character as NAME.mds and NAME.mdm once and one .mda per clip: NAME.mda, or
// NAME_CLIP.mda for each clip, as quarnel_add_character writes them. Every command that reads
// game files finds them the same way, through FindCharacterFiles.
#pragma once

#include <string>
#include <vector>

namespace inspect {

struct ClipFile {
  std::string name;  // the file name without "NAME_" and ".mda" (NAME.mda's clip is named NAME)
  std::string path;
};

// A .mda beside NAME whose file name begins with "NAME_" but that belongs to a longer
// character (one with a .mds of its own beside it): said when NAME is left without clips.
struct ClaimedClip {
  std::string path;
  std::string owner;  // the path of the character it belongs to, without an extension
};

struct CharacterFiles {
  std::string name;      // the last part of NAME's path: the character's name in titles
  std::string skeleton;  // NAME.mds, or "" when another file is read alone
  std::string mesh;      // NAME.mdm, or "" when another file is read alone
  std::vector<ClipFile> clips;
  std::vector<ClaimedClip> claimed;  // NAME_*.mda files of longer characters, in name order
};

// How a path ending in ".mds", ".mdm" or ".mda" is taken.
enum class GameFilePath {
  kCharacter,  // the character the file belongs to, as if its name had been given
  kAlone,      // that one file alone (the readers' --alone)
};

// NAME gives NAME.mds, NAME.mdm and every clip beside them: NAME.mda and each NAME_*.mda, in
// the order of their file names. A .mda belongs to the character with the longest name that
// has a .mds beside it: with hero.mds and hero_boss.mds, hero_boss_run.mda is a clip of
// hero_boss, not of hero. clipPaths, when not empty, are the clips instead (in the order given).
// A path ending in ".mds" or ".mdm" stands for the character of that name; one ending in
// ".mda" for the character it belongs to by the same rule (hero_walk.mda is hero's when
// hero.mds stands beside it, else the character hero_walk). With GameFilePath::kAlone such a
// path is that one file alone.
//
// Only the folder is looked at here; a missing or unreadable file is for the reader to report.
// False, with error set, for words that make no character: clips given with one file read
// alone, a file alone that is no game file, or a clip whose path does not end in ".mda".
bool FindCharacterFiles(const std::string& name, const std::vector<std::string>& clipPaths,
                        CharacterFiles& files, std::string& error,
                        GameFilePath meaning = GameFilePath::kCharacter);

// The character a path ending in ".mds", ".mdm" or ".mda" stands for (as above), without an
// extension; any other path as it is.
std::string CharacterOfPath(const std::string& path);

// The clip name of a .mda at path: its file name without ".mda" and without the name of the
// character it belongs to (the longest name with a .mds beside it) and the "_" after it.
std::string ClipNameOf(const std::string& path);

}  // namespace inspect
