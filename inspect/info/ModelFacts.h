// The facts quarnel-info shows about a character, gathered once for both the text and the
// JSON output.
#pragma once

#include <functional>

#include <cstdint>
#include <string>
#include <vector>

#include "LoadedCharacter.h"

namespace inspect {

struct SurfaceFacts {
  int32_t id = 0;
  uint64_t vertices = 0;
  uint64_t triangles = 0;
};

struct MeshFacts {
  std::vector<SurfaceFacts> surfaces;
  uint64_t vertices = 0;
  uint64_t triangles = 0;
  uint64_t weights = 0;
  uint64_t largestWeightCount = 0;  // per vertex
  double averageWeightCount = 0.0;
  // Vertices whose weights sum under kWholeWeightSum (a game pulls them toward the origin by
  // what they lack), and the most any of them lacks.
  uint64_t verticesShortOfWholeWeight = 0;
  double largestWeightShortfall = 0.0;
};

// A sum of weights written with six decimals, each rescaled to share a whole, is within 1e-6
// of 1 a weight; one further off than this lost a share of its weight.
constexpr double kWholeWeightSum = 0.999;

struct AnimationFacts {
  uint64_t frames = 0;
  int32_t bones = 0;
  double rootPathLength = 0.0;  // the root movements' lengths added up
  Float3 rootNetMovement;       // the root movements added up
  Float3 boundsMin;             // the lowest min and highest max of any frame
  Float3 boundsMax;
  float smallestRadius = 0.0f;
  float largestRadius = 0.0f;
};

struct ModelFacts {
  MeshFacts mesh;                     // when the mesh is readable
  std::vector<AnimationFacts> clips;  // one per clip, in the character's order; those of a
                                      // clip that could not be read stay empty
};

ModelFacts GatherFacts(const LoadedCharacter& character);

// The bones in depth-first order under their parents, each with its depth (0 for a bone
// without parent, or whose parent is not a bone or lies in a cycle).
// Each line is handed to show as it is found, so that the tree of millions of bones is never
// held whole.
struct TreeLine {
  std::size_t bone = 0;
  int depth = 0;
};
void WalkBoneTree(const Skeleton& skeleton, const std::function<void(const TreeLine&)>& show);

}  // namespace inspect
