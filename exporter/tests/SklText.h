// Reading back what the exporter wrote, for checks: the five section counts.
#pragma once

#include <string>

struct SklSummary {
  int numSurfaces = -1;
  int numBones = -1;
  int numVerts = -1;
  int numTris = -1;
  int numFrames = -1;
};

// Counts of a file of the ".skl" layout; -1 for a count keyword not found.
SklSummary SummarizeSkl(const std::string& text);
