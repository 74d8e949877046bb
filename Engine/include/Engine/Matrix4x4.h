// Matrix4x4: 16 floats row by row in the row-vector convention: a point is a
// row vector multiplied on the left, rows 0..2 hold the linear part and row 3
// the translation. This is the layout the graphics device takes unchanged.
// A plain value: identity when default-constructed.
#pragma once

#include "Engine/Vector3.h"

struct Matrix4x4 {
  // Row by row: m[row][column].
  float m[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f},
                   {0.0f, 1.0f, 0.0f, 0.0f},
                   {0.0f, 0.0f, 1.0f, 0.0f},
                   {0.0f, 0.0f, 0.0f, 1.0f}};

  static Matrix4x4 identity();
  // Rows (a, 0), (b, 0), (c, 0), (d, 1).
  static Matrix4x4 fromRows(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);

  // Each of these replaces the whole matrix.
  void setScale(const Vector3& s);
  void setTranslation(const Vector3& t);
  // Rotation about `axis` (any non-zero length) by `angle` radians, built from
  // the normalised quaternion of the half angle -angle/2.
  void setRotation(const Vector3& axis, float angle);

  // out = this x other; `out` may be this or `other`.
  Matrix4x4& multiply(Matrix4x4& out, const Matrix4x4& other) const;
  // this = this x other.
  Matrix4x4& multiplyInPlace(const Matrix4x4& other);
  // Element-wise sum of all 16 elements; `out` may be either operand.
  Matrix4x4& add(Matrix4x4& out, const Matrix4x4& other) const;
  // All 16 elements times s (row 3 and m33 included).
  Matrix4x4& scaled(Matrix4x4& out, float s) const;
  // out = in x this, ignoring the fourth column (no division by w); `out` may be `in`.
  Vector3& transformPoint(Vector3& out, const Vector3& in) const;

  // Inverts an affine matrix in place: the upper-left 3x3 is inverted, the new
  // translation is -t x L^-1 and the fourth column becomes (0, 0, 0, 1).
  // A singular linear part (zero or non-finite reciprocal determinant) leaves
  // the matrix unchanged and returns false.
  bool invertAffine();

  // Lengths of the first three elements of rows 0, 1 and 2.
  Vector3 getScale() const;
  // Rescales the first three elements of rows 0, 1 and 2 to the given lengths
  // (a row that is all zero stays zero).
  void setRowLengths(const Vector3& lengths);
};

static_assert(sizeof(Matrix4x4) == 16 * sizeof(float), "handed to the device as 16 floats");
