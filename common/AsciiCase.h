// Names compared without regard to letter case, as the converter's bone names and the
// plug-in's surface names are: byte by byte with ASCII letters folded to one case, other bytes
// matching exactly, whatever the user's locale.
#pragma once

#include <cstddef>
#include <string>

inline char FoldAsciiCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool BeginsWithIgnoringCase(const std::string& name, const std::string& prefix) {
  if (name.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (FoldAsciiCase(name[i]) != FoldAsciiCase(prefix[i])) {
      return false;
    }
  }
  return true;
}

// The name with its ASCII letters in lower case, for a word looked up without regard to case.
inline std::string AsciiLowered(std::string name) {
  for (char& c : name) c = FoldAsciiCase(c);
  return name;
}

inline bool EqualsIgnoringCase(const std::string& name, const std::string& other) {
  return name.size() == other.size() && BeginsWithIgnoringCase(name, other);
}
