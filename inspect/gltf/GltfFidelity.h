// How faithful a .glb is to the game: every weight of a vertex carries its own offset, while
// glTF gives a vertex one rest position, so the .glb reproduces the game exactly only where a
// vertex's weights agree on where it is in the bind pose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "GltfAffine.h"
#include "GltfSceneBuilder.h"
#include "GltfSkinnedScene.h"
#include "place/PlacementBudget.h"

namespace inspect {

struct GltfFidelity {
  // The diagonal of the box that holds the stored bounds of every frame: the scale the other
  // two are shares of.
  double boundsDiagonal = 0.0;
  // The largest distance, at rest, between the place one weight gives its vertex and the
  // vertex's rest position.
  double weightDisagreement = 0.0;
  // Per clip: the largest distance, over every frame measured and every vertex, between the
  // .glb's skinning of the vertex and the game's placement, and the frame it is in. Past the
  // placement budget, an even sample of the frames is measured, as the reader's placement
  // check does (PlacementBudget.h): frames times the mesh can make minutes of files of a few
  // megabytes.
  struct Clip {
    double largestDistance = 0.0;
    std::size_t largestDistanceFrame = 0;
    PlacementCoverage coverage;
  };
  std::vector<Clip> clips;
};

// The diagonal of the box that holds the stored bounds of every frame.
double BoundsDiagonal(const Animation& animation);

// With the bones at boneWorld: the largest distance between the place one weight gives its
// vertex and the place all its weights give it together (their sum over their total), over
// the vertices of surfaces the .glb holds. 0 when every vertex's weights agree. Linear in the
// weights.
double LargestWeightDisagreement(const Mesh& mesh, const std::vector<GltfAffine>& boneWorld);

// The diagonal of the box that holds the stored bounds of every frame of every clip.
double BoundsDiagonal(const std::vector<GltfClipSource>& clips);

// scene must be what BuildGltfSkinnedScene made of source. budget: the placement steps the
// frames measured may take, over all the clips.
GltfFidelity MeasureGltfFidelity(const GltfSource& source, const GltfSkinnedScene& scene,
                                 uint64_t budget = kPlacementBudget);

// A distance as a share of the diagonal; 0 for a model that fills no space at all.
double ShareOfDiagonal(double distance, double diagonal);

}  // namespace inspect
