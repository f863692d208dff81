// What an exported ".skl" file holds, read back from the file itself so that what brantwick
// says after an export is what was written: the counts and the bone list.
#pragma once

#include <string>
#include <vector>

struct WrittenBone {
  long long parent = -1;
  std::string name;
};

struct WrittenModel {
  bool readable = false;  // false for a device or a pipe, written as it is and not read back
  long long bytes = 0;
  long long vertices = 0;
  long long frames = 0;
  std::vector<WrittenBone> bones;
};

WrittenModel ReadWrittenModel(const std::string& path);
