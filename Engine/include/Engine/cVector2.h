// Engine::cVector2: the engine's 2D point and vector (two floats x, y).
//
// Sums and squares are single precision; square roots and trigonometry are
// taken in double precision and rounded back. y points down the screen.
#pragma once

struct cRect;

namespace Engine {

struct cVector2 {
  float x = 0.0f;
  float y = 0.0f;

  cVector2() = default;
  cVector2(float vx, float vy) : x(vx), y(vy) {}
  explicit cVector2(const int point[2]) : x(float(point[0])), y(float(point[1])) {}
  // A random point of the rectangle, drawn from the engine's generator.
  explicit cVector2(const cRect& r);

  cVector2& initFromInts(int vx, int vy) {
    x = float(vx);
    y = float(vy);
    return *this;
  }

  float getLength() const;
  // Without `other`: atan2(y, x) in (-pi, pi]. With `other`: the unsigned angle
  // between the two directions in [0, pi] (the dot product is not clamped, so
  // nearly parallel vectors may give NaN).
  float getAngle(const cVector2* other) const;
  // Scales to length 1; the zero vector becomes NaN.
  void normalize();
  // Scales to the given length; the zero vector stays unchanged.
  void setLength(float length);
  // Turns by the angle in degrees; positive turns anticlockwise on screen.
  void rotate(float degrees);
  bool differs(const cVector2& o) const { return !(x == o.x && y == o.y); }

  cVector2 operator+(const cVector2& o) const { return {x + o.x, y + o.y}; }
  cVector2 operator-(const cVector2& o) const { return {x - o.x, y - o.y}; }
  cVector2 operator*(float s) const { return {x * s, y * s}; }
  cVector2& operator+=(const cVector2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  cVector2& operator-=(const cVector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Component-wise scaling.
  cVector2& operator*=(const cVector2& s) {
    x *= s.x;
    y *= s.y;
    return *this;
  }
  cVector2& operator/=(const cVector2& s) {
    x /= s.x;
    y /= s.y;
    return *this;
  }
};

}  // namespace Engine
