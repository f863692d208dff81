// A double-precision affine transform in the host's layout (rows 0-2 the axes, row 3 the
// position, points transformed as p * M). The import composes file transforms in double and
// rounds to the host's float matrices only at the end.
#pragma once

#include <assimp/matrix3x3.h>
#include <assimp/matrix4x4.h>
#include <assimp/quaternion.h>
#include <assimp/vector3.h>

#include "Geometry.h"

struct DVec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct Affine {
  DVec3 rows[4] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}, {0.0, 0.0, 0.0}};
};

// First a, then b.
Affine operator*(const Affine& a, const Affine& b);
DVec3 Apply(const DVec3& p, const Affine& m);
// The identity for a singular transform, as the host's own inverse does.
Affine Inverse(const Affine& m);
// The largest difference between two transforms' entries.
double LargestDifference(const Affine& a, const Affine& b);

// The file's column-vector matrix in the host's row layout, and back.
Affine FromFileMatrix(const aiMatrix4x4& m);
aiMatrix4x4 ToFileMatrix(const Affine& a);
// Scale, then rotation, then translation, as a file's keys describe a local transform.
Affine FromTranslationRotationScale(const DVec3& position, const aiQuaterniont<double>& rotation,
                                    const DVec3& scale);
DVec3 FromFileVector(const aiVector3D& v);

Matrix3 ToMatrix3(const Affine& m);
Point3 ToPoint3(const DVec3& p);
