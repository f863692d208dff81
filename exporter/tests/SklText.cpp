#include "SklText.h"

#include <cstdlib>

static int CountAfter(const std::string& text, const std::string& keyword) {
  std::size_t at = text.find("\n" + keyword + " ");
  if (at == std::string::npos) return -1;
  return std::atoi(text.c_str() + at + keyword.size() + 2);
}

SklSummary SummarizeSkl(const std::string& text) {
  SklSummary summary;
  summary.numSurfaces = CountAfter(text, "NumSurfaces");
  summary.numBones = CountAfter(text, "NumBones");
  summary.numVerts = CountAfter(text, "NumVerts");
  summary.numTris = CountAfter(text, "NumTris");
  summary.numFrames = CountAfter(text, "NumFrames");
  return summary;
}
