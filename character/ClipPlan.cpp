#include "ClipPlan.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace {

bool IsKept(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

std::string ClipFileName(const std::string& name, const std::string& clipPart) {
  return name + "_" + clipPart + ".mda";
}

// Refuses two clips that would both write one file: the second would replace the first.
std::string DuplicateMistake(const std::vector<PlannedClip>& clips) {
  std::set<std::string> seen;
  for (const PlannedClip& clip : clips) {
    if (!seen.insert(clip.fileName).second) {
      return "two clips would both write " + clip.fileName + " (the second is " +
             Quoted(clip.title) + ")";
    }
  }
  return "";
}

// One line of the block: `  INDEX "NAME": DURATION s, ...`. The name runs to the last `": `,
// since what follows it holds numbers and words only.
bool ReadClipLine(const std::string& line, std::size_t index, std::string& name) {
  const std::string head = "  " + std::to_string(index) + " \"";
  const std::string::size_type end = line.rfind("\": ");
  if (line.compare(0, head.size(), head) != 0 || end == std::string::npos || end < head.size())
    return false;
  name = line.substr(head.size(), end - head.size());
  return true;
}

}  // namespace

std::string FileNamePart(const std::string& clip) {
  std::string part = clip;
  for (char& c : part) {
    if (!IsKept(c)) c = '_';
  }
  return part;
}

std::string PlanClips(const std::string& name, const std::vector<std::string>& animations,
                      std::vector<PlannedClip>& clips) {
  clips.clear();
  if (animations.empty()) {
    clips.push_back({"the scene's first clip", "", name + ".mda"});
    return "";
  }
  for (const std::string& animation : animations) {
    clips.push_back({animation, animation, ClipFileName(name, FileNamePart(animation))});
  }
  return DuplicateMistake(clips);
}

std::optional<std::vector<std::string>> ClipNamesInListing(const std::string& listing) {
  std::istringstream lines(listing);
  std::string line;
  const std::string header = "animations: ";
  while (std::getline(lines, line)) {
    if (line.compare(0, header.size(), header) != 0) continue;
    std::size_t count = 0;
    try {
      count = std::stoul(line.substr(header.size()));
    } catch (const std::exception&) {
      return std::nullopt;
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
      std::string clip;
      if (!std::getline(lines, line) || !ReadClipLine(line, i, clip)) return std::nullopt;
      names.push_back(clip);
    }
    return names;
  }
  return std::nullopt;
}

std::string PlanEveryClip(const std::string& name, const std::string& listing,
                          std::vector<PlannedClip>& clips) {
  clips.clear();
  const std::optional<std::vector<std::string>> names = ClipNamesInListing(listing);
  if (!names) return "brantwick --list gave no clip list that could be read";
  if (names->empty())
    return "the scene has no animation (leave out --animation to export its pose)";
  for (std::size_t i = 0; i < names->size(); ++i) {
    const std::string& clip = (*names)[i];
    const std::string index = std::to_string(i);
    const std::string title = clip.empty() ? "clip " + index : clip;
    // brantwick takes an exact name first, then an index: a name of its own reaches its clip,
    // and an index does unless another clip bears it as a name. A clip named "all" goes by its
    // index: the name would ask for every clip.
    std::string selection;
    if (!clip.empty() && clip != "all" && std::count(names->begin(), names->end(), clip) == 1) {
      selection = clip;
    } else if (std::count(names->begin(), names->end(), index) == 0) {
      selection = index;
    } else {
      return "clip " + index + " can be named neither by its name nor by its index";
    }
    clips.push_back(
        {title, selection, ClipFileName(name, clip.empty() ? index : FileNamePart(clip))});
  }
  return DuplicateMistake(clips);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
