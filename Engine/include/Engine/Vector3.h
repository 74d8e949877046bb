// Vector3: three floats for 3D points and directions. A plain value.
// length, normalize and setLength use the engine's fast square roots, so their
// results are close approximations, not exact to the last bit.
#pragma once

struct Matrix4x4;

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vector3() = default;
  Vector3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

  // This point transformed by `m` (row-vector convention, no division by w).
  Vector3 transformed(const Matrix4x4& m) const;
  float length() const;
  // Scales to length 1; the zero vector stays zero.
  void normalize();
  // Scales to the given length; a vector whose components are all exactly 0
  // is left unchanged.
  void setLength(float length);
};

// The same as Vector3::normalize, in place (light directions use it).
void normalizeVector3(Vector3& v);
