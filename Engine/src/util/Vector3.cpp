/*
 * Transforms, measures and rescales 3D vectors; both rescaling methods leave a zero vector
 * unchanged.
 */
#include "Engine/Vector3.h"

#include "Engine/MathHelpers.h"
#include "Engine/Matrix4x4.h"

Vector3 Vector3::transformed(const Matrix4x4& m) const {
  Vector3 out;
  return m.transformPoint(out, *this);
}

float Vector3::length() const { return Engine::fastSqrt(x * x + y * y + z * z); }

void Vector3::normalize() {
  const float sq = x * x + y * y + z * z;
  if (sq == 0.0f) return;
  const float k = Engine::fastInvSqrt(sq);
  x *= k;
  y *= k;
  z *= k;
}

void Vector3::setLength(float newLength) {
  if (x == 0.0f && y == 0.0f && z == 0.0f) return;
  // The factor is target over current length: (3, 0, 4) set to 10 is scaled by about 10 / 5 = 2.
  const float k = newLength / Engine::fastSqrt(x * x + y * y + z * z);
  x *= k;
  y *= k;
  z *= k;
}

void normalizeVector3(Vector3& v) { v.normalize(); }
