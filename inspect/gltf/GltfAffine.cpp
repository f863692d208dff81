/*
 * Converts joint poses to matrices, chains them from parent to child, inverts them, and moves them
 * to and from the flat float arrays of glTF. The functions share no state. They compute in double,
 * and only AffineToColumnMajor narrows the result to float.
 */
#include "GltfAffine.h"

#include <cmath>

namespace inspect {

// The quaternion is read as x, y, z, w and must have length 1, since nothing here normalizes it. A
// quarter turn about Z, (0, 0, 0.7071, 0.7071), gives the rows (0, -1, 0), (1, 0, 0), (0, 0, 1).
// The scale does not touch the translation.
GltfAffine AffineFromPose(const GltfNodePose& pose, double scale) {
  const double x = pose.rotation[0], y = pose.rotation[1], z = pose.rotation[2],
               w = pose.rotation[3];
  const double rotation[3][3] = {
      {1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
      {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
      {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)},
  };
  GltfAffine result;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) result.linear[r][c] = rotation[r][c] * scale;
    result.translation[r] = pose.translation[r];
  }
  return result;
}

GltfAffine ComposeAffine(const GltfAffine& parent, const GltfAffine& child) {
  GltfAffine result;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      result.linear[r][c] = parent.linear[r][0] * child.linear[0][c] +
                            parent.linear[r][1] * child.linear[1][c] +
                            parent.linear[r][2] * child.linear[2][c];
    }
    // The child acts first: the parent turns its translation before adding its own, so the order
    // of the arguments matters.
    result.translation[r] = parent.linear[r][0] * child.translation[0] +
                            parent.linear[r][1] * child.translation[1] +
                            parent.linear[r][2] * child.translation[2] + parent.translation[r];
  }
  return result;
}

GltfAffine InvertAffine(const GltfAffine& t) {
  const double(*m)[3] = t.linear;
  const double cofactor[3][3] = {
      {m[1][1] * m[2][2] - m[1][2] * m[2][1], m[1][2] * m[2][0] - m[1][0] * m[2][2],
       m[1][0] * m[2][1] - m[1][1] * m[2][0]},
      {m[0][2] * m[2][1] - m[0][1] * m[2][2], m[0][0] * m[2][2] - m[0][2] * m[2][0],
       m[0][1] * m[2][0] - m[0][0] * m[2][1]},
      {m[0][1] * m[1][2] - m[0][2] * m[1][1], m[0][2] * m[1][0] - m[0][0] * m[1][2],
       m[0][0] * m[1][1] - m[0][1] * m[1][0]},
  };
  const double determinant =
      m[0][0] * cofactor[0][0] + m[0][1] * cofactor[0][1] + m[0][2] * cofactor[0][2];
  GltfAffine inverse;
  // The inverse is still the default identity here, so the translation is dropped too.
  if (determinant == 0.0 || !std::isfinite(determinant)) return inverse;
  for (int r = 0; r < 3; ++r) {
    // The indices are swapped because the inverse is the transposed cofactor matrix over the
    // determinant.
    for (int c = 0; c < 3; ++c) inverse.linear[r][c] = cofactor[c][r] / determinant;
  }
  for (int r = 0; r < 3; ++r) {
    // Scale 2 with translation (4, 0, 0) inverts to scale 0.5 with translation (-2, 0, 0).
    inverse.translation[r] =
        -(inverse.linear[r][0] * t.translation[0] + inverse.linear[r][1] * t.translation[1] +
          inverse.linear[r][2] * t.translation[2]);
  }
  return inverse;
}

GltfPoint ApplyAffine(const GltfAffine& t, const GltfPoint& p) {
  return {t.linear[0][0] * p.x + t.linear[0][1] * p.y + t.linear[0][2] * p.z + t.translation[0],
          t.linear[1][0] * p.x + t.linear[1][1] * p.y + t.linear[1][2] * p.z + t.translation[1],
          t.linear[2][0] * p.x + t.linear[2][1] * p.y + t.linear[2][2] * p.z + t.translation[2]};
}

void AffineToColumnMajor(const GltfAffine& t, float out[16]) {
  for (int c = 0; c < 3; ++c) {
    // Column c starts at out[4 * c], so linear[0][1] goes to out[4].
    for (int r = 0; r < 3; ++r) out[c * 4 + r] = static_cast<float>(t.linear[r][c]);
    out[c * 4 + 3] = 0.0f;
  }
  for (int r = 0; r < 3; ++r) out[12 + r] = static_cast<float>(t.translation[r]);
  out[15] = 1.0f;
}

GltfAffine AffineFromColumnMajor(const float m[16]) {
  GltfAffine result;
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) result.linear[r][c] = m[c * 4 + r];
  }
  for (int r = 0; r < 3; ++r) result.translation[r] = m[12 + r];
  return result;
}

GltfAffine GameToGltf(GltfAxes axes) {
  // Column c is where game axis c lands.
  const Float3 units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Both choices of axes give determinant 1, a pure rotation that a quaternion can hold. With
  // kScene, game X lands on Z, Y on X and Z on Y.
  GltfAffine turn;
  for (int c = 0; c < 3; ++c) {
    const Float3 column = ToGltfAxes(axes, units[c]);
    turn.linear[0][c] = column.x;
    turn.linear[1][c] = column.y;
    turn.linear[2][c] = column.z;
  }
  return turn;
}

}  // namespace inspect
