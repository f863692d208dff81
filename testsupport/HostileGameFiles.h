// Game files shaped to find the inspector's slow paths: a model of HostileSkl.h for the
// converter to write, and what to damage in the files it writes.
#pragma once

#include <vector>

#include "HostileSkl.h"

struct HostileGameFileShape {
  const char* name;
  HostileShape model;
  bool nanAnimation;  // every float of the .mda made NaN
};

// A long bone chain (the text tree), an animation of NaNs (a finding per float) and many
// frames of a large mesh (the placement check).
const std::vector<HostileGameFileShape>& HostileGameFileShapes();

// Models whose .glb is large or slow to make (quarnel-gltf), and the --max-weights that lets
// them through (0: every weight).
struct HostileGlbShape {
  const char* name;
  HostileShape model;
  int maxWeights;
};

// One vertex of many weights on a surface of light ones (the .glb's size), one vertex with
// weights on thousands of bones (the time to make its influences), and many frames of a large
// mesh (the figures' placement of every vertex in every frame).
const std::vector<HostileGlbShape>& HostileGlbShapes();

// Every float of an .mda's records (poses, root movements and bounds, all past its header)
// set to NaN.
void FillAnimationWithNaN(std::vector<unsigned char>& mda);
