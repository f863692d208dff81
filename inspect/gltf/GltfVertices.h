// A game vertex as a glTF vertex: its place in the bind pose, normal, texture coordinates and
// joint influences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "GltfAffine.h"
#include "GltfSkinnedScene.h"
#include "read/GameRecords.h"

namespace inspect {

// Where one weight puts its vertex at rest: its offset placed by its bone's rest world
// transform (the .glb's axes). False for a weight that names no bone or weighs nothing.
bool RestPlaceOfWeight(const MeshWeight& weight, const std::vector<GltfAffine>& restWorld,
                       GltfPoint& place);

// The game places a vertex at the plain sum of weight x placed offset, so weights summing to s
// below 1 pull it toward the origin; glTF blends influences that sum to 1. The vertex keeps its
// bone weights as they stand and the weightless joint takes 1 - s; its rest position is the
// weights' sum at rest divided by s. Blending that rest position then gives the game's sum in
// every frame wherever the weights agree on the vertex's place at rest. A vertex without weight
// stays at the origin on the weightless joint alone, as the game leaves it. Weights summing
// above 1 (the converter never writes them) cannot be carried exactly: they are divided by s
// and the rest position is the game's sum, exact at rest only.
//
// restWorld holds each bone's rest world transform in the .glb's axes.
GltfVertex BuildGltfVertex(const MeshVertex& vertex, const std::vector<GltfAffine>& restWorld,
                           GltfAxes axes, uint16_t weightlessJoint);

// For viewers that read one set of four: the `most` heaviest influences (the first of equal
// ones), scaled to sum to 1. The rest position stays: it is exact wherever the weights agree.
void KeepHeaviestInfluences(std::vector<GltfInfluence>& influences, std::size_t most);

// The normal is stored in the axes of the vertex's first bone (the game's model axes when it
// has none): turned by that bone's rest axes (or into the .glb's axes), at unit length. A zero
// normal (every face around the vertex has no area, so nothing shows it) becomes straight up.
Float3 GltfNormal(const MeshVertex& vertex, const std::vector<GltfAffine>& restWorld,
                  GltfAxes axes);

}  // namespace inspect
