// Rigid transforms in double precision for the glTF side: a node's pose to a matrix, parent
// times child, inverse. Double, so that the inverse bind matrices and the fidelity figures
// add no error of their own to what the file's floats hold.
#pragma once

#include "GameFiles.h"
#include "GltfSkinnedScene.h"

namespace inspect {

// p' = linear * p + translation, column vectors.
struct GltfAffine {
  double linear[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double translation[3] = {0, 0, 0};
};

struct GltfPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// The game's axes have Z up, glTF's Y up: a game point (x, y, z) is (x, z, -y) in the .glb.
inline Float3 ToYUp(const Float3& game) { return {game.x, game.z, -game.y}; }

// The rotation that performs ToYUp, as the axis root node holds it: -90 degrees about X.
GltfNodePose AxisRootPose();

GltfAffine AffineFromPose(const GltfNodePose& pose, double scale = 1.0);
GltfAffine ComposeAffine(const GltfAffine& parent, const GltfAffine& child);
// A zero scale has no inverse; the result is then the identity, which is what a joint that
// carries only weightless shares may take as its inverse bind matrix.
GltfAffine InvertAffine(const GltfAffine& transform);
GltfPoint ApplyAffine(const GltfAffine& transform, const GltfPoint& point);
void AffineToColumnMajor(const GltfAffine& transform, float out[16]);
GltfAffine AffineFromColumnMajor(const float matrix[16]);

}  // namespace inspect
