// Rigid transforms in double precision for the glTF side: a node's pose to a matrix, parent
// times child, inverse. Double, so that the inverse bind matrices and the fidelity figures
// add no error of their own to what the file's floats hold.
#pragma once

#include "GltfAxes.h"
#include "GltfSkinnedScene.h"
#include "read/GameRecords.h"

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

// The rotation that takes a game point into the .glb's axes (GltfAxes.h): the top joints
// carry it in their rest poses and keys.
GltfAffine GameToGltf(GltfAxes axes);

GltfAffine AffineFromPose(const GltfNodePose& pose, double scale = 1.0);
GltfAffine ComposeAffine(const GltfAffine& parent, const GltfAffine& child);
// A zero scale has no inverse; the result is then the identity, which is what a joint that
// carries only weightless shares may take as its inverse bind matrix.
GltfAffine InvertAffine(const GltfAffine& transform);
GltfPoint ApplyAffine(const GltfAffine& transform, const GltfPoint& point);
void AffineToColumnMajor(const GltfAffine& transform, float out[16]);
GltfAffine AffineFromColumnMajor(const float matrix[16]);

}  // namespace inspect
