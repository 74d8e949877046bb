// cMatrix: a rotation axis and a 3 x 4 rotation-and-translation matrix.
//
// A point (x, y, z) maps to (r00 x + r01 y + r02 z + t0, ...): rows act on
// column vectors here, unlike Matrix3x3/Matrix4x4. Units and guns rotate plane
// offsets with the upper-left 2 x 2 (x' = r00 x + r01 y, y' = r10 x + r11 y).
// The axis and the translation are plain fields the owner may write.
#pragma once

#include "Engine/Vector3.h"

class cMatrix {
 public:
  // Axis (0, 0, -1), identity rotation, zero translation.
  cMatrix();
  // As the default, then setRotationZ(angle).
  explicit cMatrix(float angle);
  virtual ~cMatrix() = default;

  // The full rotation by `angle` radians about m_axis (taken to be of unit
  // length); the translation is not touched.
  void setRotation(float angle);
  // The plane rotation only: r00 = r11 = cos, r01 = z sin, r10 = -z sin with z
  // the axis's z. With the default axis that turns clockwise on screen (y
  // down). Note setRotation about the same axis turns the other way.
  void setRotationZ(float angle);

  // The twelve row values r00, r01, r02, t0, r10, ... t2 in order.
  const float* getRows() const { return &m_rows[0][0]; }

  Vector3 m_axis{0.0f, 0.0f, -1.0f};
  // m_rows[i][0..2] rotation, m_rows[i][3] translation.
  float m_rows[3][4] = {
      {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
};
