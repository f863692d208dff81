// What an exported ".skl" file holds, read back from the file itself so that what brantwick
// says after an export is what was written: the counts, the bone list and where each bone
// stands in the first frame and the last.
#pragma once

#include <string>
#include <vector>

struct WrittenPosition {
  double x = 0.0, y = 0.0, z = 0.0;
};

struct WrittenBone {
  long long parent = -1;
  std::string name;
  WrittenPosition first;  // its position in the first frame
  WrittenPosition last;   // and in the last
};

struct WrittenModel {
  bool readable = false;  // false for a device or a pipe, written as it is and not read back
  long long bytes = 0;
  long long vertices = 0;
  long long frames = 0;
  std::vector<WrittenBone> bones;
};

WrittenModel ReadWrittenModel(const std::string& path);
