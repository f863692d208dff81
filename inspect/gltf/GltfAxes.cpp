#include "GltfAxes.h"

namespace inspect {

Float3 ToGltfAxes(GltfAxes axes, const Float3& game) {
  // Exact: each component is another one moved, or negated.
  if (axes == GltfAxes::kScene) return {game.y, game.z, game.x};
  return {game.x, game.z, -game.y};
}

}  // namespace inspect
