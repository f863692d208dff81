// Which clips a run exports and the file each one's animation goes to, as quarnel_add_character
// has always named them: NAME.mda for the scene's first clip when none is asked for, else
// NAME_CLIP.mda for each, characters other than letters, digits, '_', '-' and '.' in CLIP made
// '_'.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct PlannedClip {
  std::string title;      // how messages name it: the clip's name, or the scene's first clip
  std::string selection;  // brantwick's --animation value; "" exports the scene's first clip
  std::string fileName;   // NAME.mda or NAME_CLIP.mda, without the folder
};

// The clips the --animation values ask for (never "all": see ClipsOfScene). "" with clips set,
// else the mistake (two clips that would write one file).
std::string PlanClips(const std::string& name, const std::vector<std::string>& animations,
                      std::vector<PlannedClip>& clips);

// Every clip of a scene, from `brantwick --list`'s text, each selected by its name or, when
// another clip shares it, by its index; a clip without a name is named by its index. "" with clips
// set, else what is wrong.
std::string PlanEveryClip(const std::string& name, const std::string& listing,
                          std::vector<PlannedClip>& clips);

// The clip names of `brantwick --list`'s "animations:" block, in index order; none when the
// text holds no such block.
std::optional<std::vector<std::string>> ClipNamesInListing(const std::string& listing);

// CLIP as a file name's part: letters, digits, '_', '-' and '.' kept, anything else '_'.
std::string FileNamePart(const std::string& clip);

// text in double quotes, as messages name a clip: "Walk".
std::string Quoted(const std::string& text);
