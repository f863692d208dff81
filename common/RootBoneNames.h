// The names quarnel takes for the root bone when no "root" word names one, in the order it
// looks for them, letter case ignored. brantwick's notice on a scene without them uses the same
// names: kept here, apart from both, so that the two cannot drift apart.
#pragma once

#include <string>

inline constexpr const char* kRootBoneNames[] = {"origin", "Bip01"};

// The names as a message gives them: "origin" or "Bip01".
inline std::string RootBoneNamesText() {
  std::string text;
  for (const char* name : kRootBoneNames) {
    text += (text.empty() ? "\"" : " or \"") + std::string(name) + "\"";
  }
  return text;
}
