// A game vertex as a glTF vertex: its place in the bind frame, normal, texture coordinates and
// joint influences.
#pragma once

#include <cstdint>
#include <vector>

#include "GameFiles.h"
#include "GltfSkinnedScene.h"
#include "Placement.h"

namespace inspect {

// The game places a vertex at the plain sum of weight x placed offset, so weights summing to s
// below 1 pull it toward the origin; glTF blends influences that sum to 1. The vertex keeps its
// bone weights as they stand and the weightless joint takes 1 - s; its rest position is the
// game's place in the bind frame divided by s. Blending that rest position then gives the
// game's sum in every frame wherever the weights agree on the vertex's place in the bind frame.
// A vertex without weight stays at the origin on the weightless joint alone, as the game leaves
// it. Weights summing above 1 (the converter never writes them) cannot be carried exactly: they
// are divided by s and the rest position is the game's place, exact in the bind frame only.
GltfVertex BuildGltfVertex(const MeshVertex& vertex, const std::vector<ModelPose>& bindPoses, uint16_t weightlessJoint);

// The normal is stored in the axes of the vertex's first bone (model axes when it has none):
// turned by that bone's bind-frame axes into the model, then to Y up, at unit length. A zero
// normal (every face around the vertex has no area, so nothing shows it) becomes straight up.
Float3 GltfNormal(const MeshVertex& vertex, const std::vector<ModelPose>& bindPoses);

}  // namespace inspect
