/*
 * Builds a 3x3 rotation and applies it to 2D points taken as row vectors, which puts the
 * translation in the third row.
 */
#include "Engine/Matrix3x3.h"

#include "Engine/MathHelpers.h"

void Matrix3x3::setRotation(float degrees) {
  const float r = degrees * 0.017453292f;
  const float c = Engine::mathCos(r);
  const float s = Engine::mathSin(r);
  m[0][0] = c;
  // A turn of 90 degrees takes (1, 0) to (0, -1) in transformPoint.
  m[0][1] = -s;
  m[0][2] = 0.0f;
  m[1][0] = s;
  m[1][1] = c;
  m[1][2] = 0.0f;
  m[2][0] = 0.0f;
  m[2][1] = 0.0f;
  m[2][2] = 1.0f;
}

Engine::cVector2& Matrix3x3::transformPoint(Engine::cVector2& out,
                                            const Engine::cVector2& in) const {
  // Both sums are finished before out is written, since operator*= passes one vector as in and
  // out.
  const float x = in.x * m[0][0] + in.y * m[1][0] + m[2][0];
  const float y = in.x * m[0][1] + in.y * m[1][1] + m[2][1];
  out.x = x;
  out.y = y;
  return out;
}

Engine::cVector2 operator*(const Engine::cVector2& v, const Matrix3x3& m) {
  Engine::cVector2 out;
  return m.transformPoint(out, v);
}

Engine::cVector2& operator*=(Engine::cVector2& v, const Matrix3x3& m) {
  return m.transformPoint(v, v);
}
