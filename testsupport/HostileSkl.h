// Well-formed ".skl" models shaped to find the converter's slow paths: the work a careless stage
// does on them grows with the square of their size. Each shape grows with one count, and the
// text grows in proportion to it, so a bench can time a shape at two sizes and compare. Tests
// build the same shapes small; every shape also holds the cases where the stages' exact results
// are easy to get wrong (equal weights, coordinates within the texture tolerance of each other,
// near-parallel faces). Deterministic for a given shape and count.
#pragma once

#include <string>
#include <vector>

enum class HostileShape {
  kManyWeights,     // one vertex with count weights, rising, in runs of equal ones
  kEqualWeights,    // one vertex with count equal weights and one heavier weight last
  kManyUvs,         // one vertex used by count triangles at count distinct coordinates
  kManyNormals,     // count triangles around one vertex, each facing its own way
  kManySurfaceIds,  // count surfaces of distinct ids over count vertices
  // Models whose game files are slow for a reader of them:
  kLongBoneChain,  // count bones, each the parent of the next, over one triangle
  kManyFrames,     // count frames of a mesh of count triangles
  // Models whose .glb is large or slow to make:
  kHeavyVertex,  // a strip of count triangles, one weight a vertex, and one vertex of 36 weights
  kManyJointWeights,  // one vertex with count weights over count / 4 bones
};

struct HostileShapeName {
  HostileShape shape;
  const char* name;
};

// The shapes slow for the converter, each with a name fit for a file or a test.
const std::vector<HostileShapeName>& HostileShapes();

std::string HostileSkl(HostileShape shape, int count);
