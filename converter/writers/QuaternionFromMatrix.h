// Rotation quaternions from axis matrices.
#pragma once

#include "core/VectorMath.h"

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;
};

// The quaternion of m (rows the X, Y and Z axes), in float32, neither normalised nor
// sign-adjusted. The identity gives (0, 0, 0, 1).
Quaternion QuaternionFromMatrix(const Mat3& m);
