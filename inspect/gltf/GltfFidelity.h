// How faithful a .glb is to the game: every weight of a vertex carries its own offset, while
// glTF gives a vertex one rest position, so the .glb reproduces the game exactly only where a
// vertex's weights agree on where it is in the bind frame.
#pragma once

#include <cstddef>

#include "GameFiles.h"
#include "GltfSkinnedScene.h"

namespace inspect {

struct GltfFidelity {
  // The diagonal of the box that holds the stored bounds of every frame: the scale the other
  // two are shares of.
  double boundsDiagonal = 0.0;
  // The largest distance between the places two weights of one vertex give it in the bind frame.
  double weightDisagreement = 0.0;
  // The largest distance, over every frame and vertex, between the .glb's skinning of the
  // vertex and the game's placement.
  double largestDistance = 0.0;
  std::size_t largestDistanceFrame = 0;
};

// scene must be what BuildGltfSkinnedScene made of model with this bind frame.
GltfFidelity MeasureGltfFidelity(const GameModel& model, const GltfSkinnedScene& scene, std::size_t bindFrame);

// A distance as a share of the diagonal; 0 for a model that fills no space at all.
double ShareOfDiagonal(double distance, double diagonal);

}  // namespace inspect
