// The axes a .glb is written in. The game files hold the scene turned a quarter turn about Z
// (the converter turns every pose), with Z up; glTF has Y up. By default the .glb undoes the
// turn, so the character stands in glTF as it stood in the scene it was exported from and
// the way back (brantwick, then quarnel) turns it into the game files again.
//
//   game (x, y, z) -> scene (y, -x, z)      undoing the converter's +90 degrees about Z
//   scene (x, y, z) -> glTF (x, z, -y)      Z up to Y up, as the host turns a Y-up file back
#pragma once

#include "read/GameRecords.h"

namespace inspect {

enum class GltfAxes {
  kScene,  // the axes of the scene the game files were exported from (the default)
  kGame,   // the game's own axes, only turned from Z up to Y up
};

// A game point or direction in the .glb's axes.
Float3 ToGltfAxes(GltfAxes axes, const Float3& game);

}  // namespace inspect
