#include "WrittenModel.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

namespace {

// "Bone 3 2 name" or "Bone 3 2 "a name"" as the exporter writes the bone list; a nameless
// bone ends after its parent.
WrittenBone BoneOfLine(const std::string& line) {
  WrittenBone bone;
  int nameAt = 0;
  long long number = 0;
  if (std::sscanf(line.c_str(), "Bone %lld %lld %n", &number, &bone.parent, &nameAt) < 2)
    return bone;
  bone.name = line.substr(static_cast<std::size_t>(nameAt));
  if (bone.name.size() >= 2 && bone.name.front() == '"' && bone.name.back() == '"') {
    bone.name = bone.name.substr(1, bone.name.size() - 2);
  }
  return bone;
}

// The "Offset x y z" lines of the frames: each frame's bones in bone order, every frame's
// positions written over the last one's, the first frame's kept apart.
void ReadPositions(std::ifstream& in, WrittenModel* model) {
  long long frame = -1;
  long long bone = -1;
  for (std::string line; std::getline(in, line);) {
    long long number = 0;
    WrittenPosition position;
    if (std::sscanf(line.c_str(), " Frame %lld", &number) == 1) {
      frame = number;
    } else if (std::sscanf(line.c_str(), " Bone %lld", &number) == 1) {
      bone = number;
    } else if (std::sscanf(line.c_str(), " Offset %lf %lf %lf", &position.x, &position.y,
                           &position.z) == 3) {
      if (frame < 0 || bone < 0 || bone >= static_cast<long long>(model->bones.size())) continue;
      WrittenBone& written = model->bones[static_cast<std::size_t>(bone)];
      if (frame == 0) written.first = position;
      written.last = position;
    }
  }
}

}  // namespace

WrittenModel ReadWrittenModel(const std::string& path) {
  WrittenModel model;
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return model;
  model.readable = true;
  model.bytes = static_cast<long long>(status.st_size);
  std::ifstream in(path, std::ios::binary);
  long long bonesLeft = -1;  // the bone list's lines still to come; -1 before its count
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    long long count = 0;
    if (bonesLeft > 0) {
      model.bones.push_back(BoneOfLine(line));
      --bonesLeft;
    } else if (bonesLeft < 0 && std::sscanf(line.c_str(), "NumBones %lld", &count) == 1) {
      bonesLeft = count;  // the first "NumBones" is the bone list's; later ones are vertices'
    } else if (std::sscanf(line.c_str(), "NumVerts %lld", &count) == 1) {
      model.vertices = count;
    } else if (std::sscanf(line.c_str(), "NumFrames %lld", &count) == 1) {
      model.frames = count;
      ReadPositions(in, &model);
      break;
    }
  }
  return model;
}
