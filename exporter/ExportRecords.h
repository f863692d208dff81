// What an export collects: bones, vertices with weights, triangles, surfaces and sampled
// frames. Each list owns its records, each allocated on its own; records refer to each
// other by position.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Geometry.h"

template <typename Record>
using OwnedList = std::vector<std::unique_ptr<Record>>;

struct ExportBone {
  std::string name;
  int32_t parent = -1;  // index in bones, -1 for none
};

struct ExportWeight {
  int32_t bone = -1;  // index in bones, -1 when the bone's node is not exported
  Point3 offset;      // the vertex's position in the bone's axes
  float weight = 0.0f;
};

struct ExportVertex {
  int32_t weightCount = 0;  // always the number of weights stored
  OwnedList<ExportWeight> weights;
};

struct ExportCorner {
  int32_t vertex = 0;  // index in vertices
  float u = 0.0f;
  float v = 0.0f;
};

struct ExportTriangle {
  ExportCorner corners[3];
  int32_t surfaceId = 0;  // the face's material id
};

struct ExportSurface {
  int32_t id = 0;
  std::string name;
};

struct ExportBoneFrame {
  Point3 offset;      // world position
  Matrix3 transform;  // world axes without scale, row 3 equal to offset
};

struct ExportFrame {
  OwnedList<ExportBoneFrame> boneFrames;  // one per bone, in bone order
};
