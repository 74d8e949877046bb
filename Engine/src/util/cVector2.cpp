/*
 * Does 2D vector arithmetic, taking square roots in double precision and storing the results as
 * float.
 */
#include "Engine/cVector2.h"

#include <cmath>

#include "Engine/MathHelpers.h"
#include "Engine/cRect.h"

namespace Engine {

namespace {
float rootOf(float v) { return float(std::sqrt(double(v))); }
}  // namespace

cVector2::cVector2(const cRect& r)
    : x(randomFloat(r.left, r.right, 0)), y(randomFloat(r.top, r.bottom, 0)) {}

float cVector2::getLength() const { return rootOf(x * x + y * y); }

// Without other this is the signed direction from the x axis; with it, the unsigned angle between
// the two vectors, so their order does not matter. Both are in radians.
float cVector2::getAngle(const cVector2* other) const {
  if (!other) return float(std::atan2(double(y), double(x)));
  const float a = 1.0f / rootOf(x * x + y * y);
  const float b = 1.0f / rootOf(other->x * other->x + other->y * other->y);
  const float dot = (b * other->x) * (a * x) + (b * other->y) * (a * y);
  return float(std::acos(double(dot)));
}

void cVector2::normalize() {
  const float k = 1.0f / rootOf(x * x + y * y);
  x *= k;
  y *= k;
}

void cVector2::setLength(float length) {
  if (x == 0.0f && y == 0.0f) return;
  const float k = length / rootOf(y * y + x * x);
  x *= k;
  y *= k;
}

void cVector2::rotate(float degrees) {
  const float r = degrees * 0.017453292f;
  const float c = float(std::cos(double(r)));
  const float s = float(std::sin(double(r)));
  // Takes degrees: 90 turns (1, 0) into (0, -1). Both results are computed before x changes, since
  // each needs the old pair.
  const float nx = x * c + y * s;
  const float ny = x * -s + y * c;
  x = nx;
  y = ny;
}

}  // namespace Engine
