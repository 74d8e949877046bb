/*
 * Builds 4x4 affine matrices and combines, inverts and applies them. Points are row vectors, so
 * the first three rows hold the images of the axes, row 3 holds the translation, and in a product
 * the left matrix acts first. Setting a scale, translation or rotation replaces the whole matrix;
 * combined transforms are made by multiplying. Applying and inverting take the fourth column to be
 * 0, 0, 0, 1 without reading it.
 */
#include "Engine/Matrix4x4.h"

#include <cmath>

#include "Engine/MathHelpers.h"

Matrix4x4 Matrix4x4::identity() { return Matrix4x4{}; }

Matrix4x4 Matrix4x4::fromRows(const Vector3& a, const Vector3& b, const Vector3& c,
                              const Vector3& d) {
  Matrix4x4 r;
  const Vector3* rows[4] = {&a, &b, &c, &d};
  for (int i = 0; i < 4; ++i) {
    r.m[i][0] = rows[i]->x;
    r.m[i][1] = rows[i]->y;
    r.m[i][2] = rows[i]->z;
    r.m[i][3] = i == 3 ? 1.0f : 0.0f;
  }
  return r;
}

void Matrix4x4::setScale(const Vector3& s) {
  *this = Matrix4x4{};
  m[0][0] = s.x;
  m[1][1] = s.y;
  m[2][2] = s.z;
}

void Matrix4x4::setTranslation(const Vector3& t) {
  *this = Matrix4x4{};
  m[3][0] = t.x;
  m[3][1] = t.y;
  m[3][2] = t.z;
}

void Matrix4x4::setRotation(const Vector3& axis, float angle) {
  *this = Matrix4x4{};
  // The axis is brought to unit length first: scaling only the quaternion
  // would change the angle of a rotation about a longer or shorter axis.
  const float axisLength =
      float(std::sqrt(double(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z)));
  if (!(axisLength > 0.0f)) return;  // no direction: the identity
  // The half angle is negated because the quaternion formulas below are laid out for column
  // vectors, while points here are rows. A quarter turn about z, in radians, takes (1, 0, 0) to
  // (0, 1, 0).
  const float h = -angle / 2.0f;
  const float s = Engine::mathSin(h) / axisLength;
  const float c = Engine::mathCos(h);
  float qx = axis.x * s, qy = axis.y * s, qz = axis.z * s, qw = c;
  const float len = float(std::sqrt(double(qx * qx + qy * qy + qz * qz + qw * qw)));
  // The negated comparison is also true for NaN, so such input leaves the identity.
  if (!(len > 0.0f)) return;
  qx /= len;
  qy /= len;
  qz /= len;
  qw /= len;
  m[0][0] = 1.0f - 2.0f * (qy * qy + qz * qz);
  m[0][1] = 2.0f * (qx * qy - qw * qz);
  m[0][2] = 2.0f * (qx * qz + qw * qy);
  m[1][0] = 2.0f * (qx * qy + qw * qz);
  m[1][1] = 1.0f - 2.0f * (qx * qx + qz * qz);
  m[1][2] = 2.0f * (qy * qz - qw * qx);
  m[2][0] = 2.0f * (qx * qz - qw * qy);
  m[2][1] = 2.0f * (qy * qz + qw * qx);
  m[2][2] = 1.0f - 2.0f * (qx * qx + qy * qy);
}

Matrix4x4& Matrix4x4::multiply(Matrix4x4& out, const Matrix4x4& other) const {
  // The product is collected in a local because out may be one of the operands, as it is in
  // multiplyInPlace.
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += m[i][k] * other.m[k][j];
      r.m[i][j] = sum;
    }
  }
  out = r;
  return out;
}

Matrix4x4& Matrix4x4::multiplyInPlace(const Matrix4x4& other) { return multiply(*this, other); }

// Each element depends only on its own position, so out may be either operand. The fourth column
// is added too: two affine matrices give 2 in the corner until scaled by a half.
Matrix4x4& Matrix4x4::add(Matrix4x4& out, const Matrix4x4& other) const {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) out.m[i][j] = m[i][j] + other.m[i][j];
  }
  return out;
}

Matrix4x4& Matrix4x4::scaled(Matrix4x4& out, float s) const {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) out.m[i][j] = m[i][j] * s;
  }
  return out;
}

Vector3& Matrix4x4::transformPoint(Vector3& out, const Vector3& in) const {
  const float x = in.x * m[0][0] + in.y * m[1][0] + in.z * m[2][0] + m[3][0];
  const float y = in.x * m[0][1] + in.y * m[1][1] + in.z * m[2][1] + m[3][1];
  const float z = in.x * m[0][2] + in.y * m[1][2] + in.z * m[2][2] + m[3][2];
  out.x = x;
  out.y = y;
  out.z = z;
  return out;
}

bool Matrix4x4::invertAffine() {
  const Matrix4x4 a = *this;
  const float det = a.m[0][0] * (a.m[1][1] * a.m[2][2] - a.m[1][2] * a.m[2][1]) -
                    a.m[0][1] * (a.m[1][0] * a.m[2][2] - a.m[1][2] * a.m[2][0]) +
                    a.m[0][2] * (a.m[1][0] * a.m[2][1] - a.m[1][1] * a.m[2][0]);
  // A zero, NaN or tiny determinant whose reciprocal overflows returns false before anything is
  // written, so the matrix keeps its old value.
  if (det == 0.0f) return false;
  const float inv = 1.0f / det;
  if (!std::isfinite(inv)) return false;

  float l[3][3];
  // The inverse of the upper 3x3 block is its adjugate, the transposed cofactors, divided by the
  // determinant.
  l[0][0] = (a.m[1][1] * a.m[2][2] - a.m[1][2] * a.m[2][1]) * inv;
  l[0][1] = (a.m[0][2] * a.m[2][1] - a.m[0][1] * a.m[2][2]) * inv;
  l[0][2] = (a.m[0][1] * a.m[1][2] - a.m[0][2] * a.m[1][1]) * inv;
  l[1][0] = (a.m[1][2] * a.m[2][0] - a.m[1][0] * a.m[2][2]) * inv;
  l[1][1] = (a.m[0][0] * a.m[2][2] - a.m[0][2] * a.m[2][0]) * inv;
  l[1][2] = (a.m[0][2] * a.m[1][0] - a.m[0][0] * a.m[1][2]) * inv;
  l[2][0] = (a.m[1][0] * a.m[2][1] - a.m[1][1] * a.m[2][0]) * inv;
  l[2][1] = (a.m[0][1] * a.m[2][0] - a.m[0][0] * a.m[2][1]) * inv;
  l[2][2] = (a.m[0][0] * a.m[1][1] - a.m[0][1] * a.m[1][0]) * inv;

  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = l[i][j];
    m[i][3] = 0.0f;
  }
  for (int j = 0; j < 3; ++j) {
    // The old translation is sent through the inverted block and negated. With scale 2 and
    // translation (4, 0, 0), l[0][0] is 0.5 and the new translation x is -2.
    m[3][j] = -(a.m[3][0] * l[0][j] + a.m[3][1] * l[1][j] + a.m[3][2] * l[2][j]);
  }
  m[3][3] = 1.0f;
  return true;
}

// Takes the lengths of the axis rows, so the sign of a mirrored axis is lost: a scale of -2 reads
// as 2.
Vector3 Matrix4x4::getScale() const {
  return {Vector3(m[0][0], m[0][1], m[0][2]).length(), Vector3(m[1][0], m[1][1], m[1][2]).length(),
          Vector3(m[2][0], m[2][1], m[2][2]).length()};
}

// Changes only the three axis rows; the translation and the fourth column stay as they are.
void Matrix4x4::setRowLengths(const Vector3& lengths) {
  const float want[3] = {lengths.x, lengths.y, lengths.z};
  for (int i = 0; i < 3; ++i) {
    Vector3 row(m[i][0], m[i][1], m[i][2]);
    row.setLength(want[i]);
    m[i][0] = row.x;
    m[i][1] = row.y;
    m[i][2] = row.z;
  }
}
