// The host's geometry types as the plug-in uses them: a point of three floats and an
// affine matrix whose rows 0-2 are the axes and row 3 the position (row vectors: a point
// is transformed as p * M).
#pragma once

struct Point3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Point3() = default;
  Point3(float px, float py, float pz) : x(px), y(py), z(pz) {}
};

Point3 operator+(const Point3& a, const Point3& b);
Point3 operator-(const Point3& a, const Point3& b);
bool operator==(const Point3& a, const Point3& b);

struct Matrix3 {
  Point3 rows[4];  // X axis, Y axis, Z axis, position

  Matrix3();  // identity

  Point3& GetRow(int i) { return rows[i]; }
  const Point3& GetRow(int i) const { return rows[i]; }
  void SetRow(int i, const Point3& row) { rows[i] = row; }
  Point3 GetTrans() const { return rows[3]; }
  void SetTrans(const Point3& position) { rows[3] = position; }

  // Divides each axis by its length; a zero-length axis is left as it is.
  void NoScale();
  // Clears the position.
  void NoTrans();
};

// The product A * B in row-vector order: first A, then B.
Matrix3 operator*(const Matrix3& a, const Matrix3& b);

// The point transformed by the matrix, position included. Both orders mean the same.
Point3 operator*(const Point3& p, const Matrix3& m);
Point3 operator*(const Matrix3& m, const Point3& p);

// The inverse of an affine matrix; a singular matrix gives the identity.
Matrix3 Inverse(const Matrix3& m);

float Length(const Point3& p);

// Helpers for building transforms in hosts and tests.
Matrix3 TranslationMatrix(const Point3& position);
Matrix3 ScaleMatrix(const Point3& scale);
Matrix3 RotationZMatrix(float radians);
Matrix3 RotationXMatrix(float radians);
