// Matrix3x3: a 3x3 float matrix for 2D affine transforms of Engine::cVector2
// points. Points are row vectors multiplied on the left, so (m20, m21) is the
// translation. A plain value: identity when default-constructed.
#pragma once

#include "Engine/cVector2.h"

struct Matrix3x3 {
  // Row by row: m[row][column].
  float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

  // Replaces the whole matrix by a rotation of `degrees` with no translation.
  // Applied to a row vector it gives x' = x cos r + y sin r, y' = -x sin r + y cos r:
  // a positive angle turns anticlockwise on a screen whose y points down.
  void setRotation(float degrees);
  // out = in x this (x' = x m00 + y m10 + m20, y' = x m01 + y m11 + m21).
  // `out` may be `in`.
  Engine::cVector2& transformPoint(Engine::cVector2& out, const Engine::cVector2& in) const;
};

// The point transformed by the matrix (row-vector convention).
Engine::cVector2 operator*(const Engine::cVector2& v, const Matrix3x3& m);
Engine::cVector2& operator*=(Engine::cVector2& v, const Matrix3x3& m);
