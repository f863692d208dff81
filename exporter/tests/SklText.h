// Reading back what the exporter wrote, for checks.
#pragma once

#include <string>
#include <vector>

#include "Geometry.h"

struct SklSummary {
  int numSurfaces = -1;
  int numBones = -1;
  int numVerts = -1;
  int numTris = -1;
  int numFrames = -1;
};

// Counts of a file of the ".skl" layout; -1 for a count keyword not found.
SklSummary SummarizeSkl(const std::string& text);

struct SklSurface {
  int id = 0;
  std::string name;
};

struct SklBone {
  std::string name;
  int parent = -1;
};

struct SklWeight {
  int bone = 0;
  float weight = 0.0f;
  Point3 offset;
};

struct SklCorner {
  int vertex = 0;
  float u = 0.0f;
  float v = 0.0f;
};

struct SklTriangle {
  int surfaceId = 0;
  SklCorner corners[3];
};

struct SklPose {
  Point3 offset;
  Point3 axes[3];
};

struct SklFile {
  bool valid = false;  // the whole file followed the layout
  std::vector<SklSurface> surfaces;
  std::vector<SklBone> bones;
  std::vector<std::vector<SklWeight>> vertices;
  std::vector<SklTriangle> triangles;
  std::vector<std::vector<SklPose>> frames;
};

// A strict reader of the layout: every line must be where the layout puts it. Quoted tokens
// lose their quotes.
SklFile ParseSkl(const std::string& text);
