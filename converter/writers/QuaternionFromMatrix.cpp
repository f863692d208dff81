#include "writers/QuaternionFromMatrix.h"

#include <cmath>

namespace {

Quaternion FromPositiveTrace(const Mat3& m, float trace) {
  Quaternion q;
  const float s = std::sqrt(trace + 1.0f);
  q.w = 0.5f * s;
  const float r = 0.5f / s;
  q.x = (m.rows[2][1] - m.rows[1][2]) * r;
  q.y = (m.rows[0][2] - m.rows[2][0]) * r;
  q.z = (m.rows[1][0] - m.rows[0][1]) * r;
  return q;
}

// The largest diagonal element; strict comparisons keep the lower index on a tie, and a NaN
// changes nothing.
int LargestDiagonal(const Mat3& m) {
  int i = 0;
  if (m.rows[1][1] > m.rows[0][0]) {
    i = 1;
  }
  if (m.rows[2][2] > m.rows[i][i]) {
    i = 2;
  }
  return i;
}

// Built around the largest diagonal element, which keeps the square root well away from
// zero when the trace is not positive.
Quaternion FromLargestDiagonal(const Mat3& m) {
  static const int kNext[3] = {1, 2, 0};
  const int i = LargestDiagonal(m);
  const int j = kNext[i];
  const int k = kNext[j];
  float q[3] = {0.0f, 0.0f, 0.0f};
  const float s = std::sqrt(m.rows[i][i] - (m.rows[k][k] + m.rows[j][j]) + 1.0f);
  q[i] = 0.5f * s;
  const float r = 0.5f / s;
  const float w = (m.rows[k][j] - m.rows[j][k]) * r;
  q[j] = (m.rows[i][j] + m.rows[j][i]) * r;
  q[k] = (m.rows[i][k] + m.rows[k][i]) * r;
  return Quaternion{q[0], q[1], q[2], w};
}

}  // namespace

Quaternion QuaternionFromMatrix(const Mat3& m) {
  const float trace = m.rows[0][0] + m.rows[1][1] + m.rows[2][2];
  if (trace > 0.0f) {
    return FromPositiveTrace(m, trace);
  }
  return FromLargestDiagonal(m);
}
