// Game models built in code for the glTF tests: a bone chain that moves, vertices placed where
// a test wants them in a chosen frame, and bounds that hold every frame.
#pragma once

#include <cstddef>
#include <vector>

#include "read/GameRecords.h"

namespace inspect::testing {

// A quaternion as the .mda stores it for a turn of `degrees` about Z: the file's quaternions
// are the conjugates of the usual ones.
Quaternion StoredTurnAboutZ(float degrees);

// Two bones, "hips" (top) and "knee" (its child, one unit along the hips' X axis), over
// `frames` frames: the hips rise and turn, the knee bends further each frame. One surface
// (id 7) with no vertices yet.
GameModel TwoBoneModel(std::size_t frames = 3);

// A weight on `bone` whose offset puts the vertex at `place` (model axes) in `frame`.
MeshWeight WeightPlacing(const GameModel& model, std::size_t frame, int32_t bone,
                         const Float3& place, float weight);

// A vertex's weights made in code, kept for the rest of the test run (a vertex only views its
// weights; a model read from a file keeps them in its surfaces).
MeshWeights KeptWeights(std::vector<MeshWeight> weights);

// Sets every frame's bounds to a box that holds every vertex as the game places it, and the origin.
void SetBounds(GameModel& model);

}  // namespace inspect::testing
