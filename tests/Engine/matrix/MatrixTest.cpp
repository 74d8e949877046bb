#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Matrix3x3.h"
#include "Engine/Matrix4x4.h"
#include "Engine/Vector3.h"
#include "Engine/cVector2.h"

using Engine::cVector2;

namespace {

constexpr float kPi = 3.14159265f;

void expectNear(const Vector3& v, float x, float y, float z, float tol = 1e-5f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

void expectMatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-5f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << i << "," << j;
}

Matrix4x4 scale(float x, float y, float z) {
  Matrix4x4 m;
  m.setScale({x, y, z});
  return m;
}
Matrix4x4 translation(float x, float y, float z) {
  Matrix4x4 m;
  m.setTranslation({x, y, z});
  return m;
}
Matrix4x4 rotation(Vector3 axis, float angle) {
  Matrix4x4 m;
  m.setRotation(axis, angle);
  return m;
}

}  // namespace

TEST(Matrix3x3Test, RotationTurnsRowVectorsAnticlockwiseOnScreen) {
  struct Row {
    float degrees;
    cVector2 in;
    cVector2 out;
  };
  const Row rows[] = {
      {90.0f, {1.0f, 0.0f}, {0.0f, -1.0f}},   {90.0f, {0.0f, 1.0f}, {1.0f, 0.0f}},
      {180.0f, {2.0f, 3.0f}, {-2.0f, -3.0f}}, {-90.0f, {1.0f, 0.0f}, {0.0f, 1.0f}},
      {0.0f, {4.0f, -5.0f}, {4.0f, -5.0f}},
  };
  for (const Row& r : rows) {
    Matrix3x3 m;
    m.setRotation(r.degrees);
    cVector2 out;
    m.transformPoint(out, r.in);
    EXPECT_NEAR(out.x, r.out.x, 1e-5f) << r.degrees;
    EXPECT_NEAR(out.y, r.out.y, 1e-5f) << r.degrees;
    // The engine's own vector rotation agrees with the matrix.
    cVector2 turned = r.in;
    turned.rotate(r.degrees);
    EXPECT_NEAR(turned.x, out.x, 1e-5f);
    EXPECT_NEAR(turned.y, out.y, 1e-5f);
  }
}

TEST(Matrix3x3Test, TranslationSitsInTheLastRowAndRotationClearsIt) {
  Matrix3x3 m;
  EXPECT_EQ(m.m[0][0], 1.0f);
  EXPECT_EQ(m.m[2][2], 1.0f);
  m.m[2][0] = 5.0f;
  m.m[2][1] = 7.0f;
  m.m[0][2] = 99.0f;  // the third column plays no part in 2D points
  cVector2 p(1.0f, 2.0f);
  EXPECT_EQ((p * m).x, 6.0f);
  EXPECT_EQ((p * m).y, 9.0f);

  // In place: the source is read whole before it is written.
  m.m[0][0] = 0.0f;
  m.m[0][1] = 1.0f;
  m.m[1][0] = 1.0f;
  m.m[1][1] = 0.0f;
  p *= m;
  EXPECT_EQ(p.x, 2.0f + 5.0f);
  EXPECT_EQ(p.y, 1.0f + 7.0f);

  m.setRotation(30.0f);
  EXPECT_EQ(m.m[2][0], 0.0f);
  EXPECT_EQ(m.m[2][1], 0.0f);
  EXPECT_EQ(m.m[0][2], 0.0f);
  EXPECT_EQ(m.m[2][2], 1.0f);
}

TEST(Matrix4x4Test, BuildersAndRowVectorTransform) {
  const Matrix4x4 rows = Matrix4x4::fromRows({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12});
  EXPECT_EQ(rows.m[1][2], 6.0f);
  EXPECT_EQ(rows.m[3][1], 11.0f);
  EXPECT_EQ(rows.m[0][3], 0.0f);
  EXPECT_EQ(rows.m[3][3], 1.0f);
  // (1, 1, 1): sum of each column of the linear part plus the translation.
  expectNear(Vector3(1, 1, 1).transformed(rows), 1 + 4 + 7 + 10, 2 + 5 + 8 + 11, 3 + 6 + 9 + 12);

  expectNear(Vector3(1, 2, 3).transformed(scale(2, 3, 4)), 2, 6, 12);
  expectNear(Vector3(1, 2, 3).transformed(translation(10, 20, 30)), 11, 22, 33);
  expectMatrixNear(Matrix4x4::identity(), Matrix4x4{}, 0.0f);

  // A projective fourth column is ignored: no division by w.
  Matrix4x4 projective = translation(1, 1, 1);
  projective.m[0][3] = 2.0f;
  projective.m[3][3] = 5.0f;
  expectNear(Vector3(1, 0, 0).transformed(projective), 2, 1, 1);

  Vector3 inPlace(1, 2, 3);
  scale(2, 2, 2).transformPoint(inPlace, inPlace);
  expectNear(inPlace, 2, 4, 6);
}

TEST(Matrix4x4Test, ProductAppliesTheLeftMatrixFirst) {
  // With row vectors, p x (S x T) scales first and then translates.
  Matrix4x4 st;
  scale(2, 2, 2).multiply(st, translation(10, 0, 0));
  expectNear(Vector3(1, 1, 1).transformed(st), 12, 2, 2);
  Matrix4x4 ts;
  translation(10, 0, 0).multiply(ts, scale(2, 2, 2));
  expectNear(Vector3(1, 1, 1).transformed(ts), 22, 2, 2);

  // The result may be written over either operand.
  Matrix4x4 a = scale(2, 2, 2);
  a.multiplyInPlace(translation(10, 0, 0));
  expectMatrixNear(a, st, 0.0f);
  Matrix4x4 b = translation(10, 0, 0);
  scale(2, 2, 2).multiply(b, b);
  expectMatrixNear(b, st, 0.0f);
}

TEST(Matrix4x4Test, RotationAboutAnAxis) {
  // About +z by pi/2 the x axis goes to the y axis.
  const Matrix4x4 rz = rotation({0, 0, 1}, kPi / 2);
  expectNear(Vector3(1, 0, 0).transformed(rz), 0, 1, 0);
  expectNear(Vector3(0, 1, 0).transformed(rz), -1, 0, 0);
  EXPECT_NEAR(rz.m[3][3], 1.0f, 0.0f);
  // The axis need not be of unit length: only its direction counts.
  expectMatrixNear(rotation({0, 0, 2}, kPi / 2), rz);
  expectMatrixNear(rotation({0, 0, 0.25f}, 1.0f), rotation({0, 0, 1}, 1.0f));
  // About +x by pi/2 the y axis goes to the z axis.
  expectNear(Vector3(0, 1, 0).transformed(rotation({3, 0, 0}, kPi / 2)), 0, 0, 1);
  // A rotation keeps lengths, whatever the axis.
  const Vector3 v = Vector3(1, 2, 3).transformed(rotation({1, 1, 1}, 0.7f));
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), std::sqrt(14.0f), 1e-4f);
  // A zero axis gives the identity rather than NaN.
  expectMatrixNear(rotation({0, 0, 0}, 1.0f), Matrix4x4{}, 0.0f);
}

TEST(Matrix4x4Test, AffineInverse) {
  Matrix4x4 m;
  scale(2, 3, 4).multiply(m, rotation({1, 2, 3}, 0.9f));
  m.multiplyInPlace(translation(5, -6, 7));
  Matrix4x4 inv = m;
  ASSERT_TRUE(inv.invertAffine());
  Matrix4x4 product;
  m.multiply(product, inv);
  expectMatrixNear(product, Matrix4x4{}, 1e-5f);
  inv.multiply(product, m);
  expectMatrixNear(product, Matrix4x4{}, 1e-5f);
  expectNear(Vector3(5, -6, 7).transformed(m).transformed(inv), 5, -6, 7, 1e-4f);

  // The fourth column of the result is (0, 0, 0, 1) even when it was not.
  Matrix4x4 odd = translation(1, 2, 3);
  odd.m[0][3] = 4.0f;
  ASSERT_TRUE(odd.invertAffine());
  EXPECT_EQ(odd.m[0][3], 0.0f);
  expectNear(Vector3(odd.m[3][0], odd.m[3][1], odd.m[3][2]), -1, -2, -3);

  // A singular linear part is refused and leaves the matrix as it was.
  Matrix4x4 flat = scale(1, 0, 1);
  flat.m[3][0] = 9.0f;
  const Matrix4x4 before = flat;
  EXPECT_FALSE(flat.invertAffine());
  expectMatrixNear(flat, before, 0.0f);
}

TEST(Matrix4x4Test, SumsScalingAndRowLengths) {
  Matrix4x4 sum;
  translation(1, 2, 3).add(sum, scale(2, 2, 2));
  EXPECT_EQ(sum.m[0][0], 3.0f);
  EXPECT_EQ(sum.m[3][1], 2.0f);
  EXPECT_EQ(sum.m[3][3], 2.0f);
  Matrix4x4 half;
  sum.scaled(half, 0.5f);
  EXPECT_EQ(half.m[3][3], 1.0f);  // row 3 and m33 are scaled too
  EXPECT_EQ(half.m[3][2], 1.5f);

  Matrix4x4 srt;
  scale(2, 3, 4).multiply(srt, rotation({0, 1, 1}, 1.1f));
  const Vector3 s = srt.getScale();
  expectNear(s, 2, 3, 4, 0.02f);  // fast square root
  srt.setRowLengths({1, 1, 1});
  expectNear(srt.getScale(), 1, 1, 1, 0.02f);

  Matrix4x4 zeroRow = scale(0, 1, 1);
  zeroRow.setRowLengths({5, 5, 5});
  EXPECT_EQ(zeroRow.m[0][0], 0.0f);
  EXPECT_NEAR(zeroRow.m[1][1], 5.0f, 0.05f);
}

TEST(Vector3Test, LengthsAndNormalisation) {
  EXPECT_NEAR(Vector3(3, 4, 12).length(), 13.0f, 0.05f);
  EXPECT_EQ(Vector3(0, 0, 0).length(), 0.0f);

  Vector3 v(0, 3, 4);
  v.normalize();
  expectNear(v, 0, 0.6f, 0.8f, 0.005f);
  Vector3 light(10, 0, 0);
  normalizeVector3(light);
  expectNear(light, 1, 0, 0, 0.005f);

  Vector3 zero;
  zero.normalize();
  expectNear(zero, 0, 0, 0, 0.0f);
  normalizeVector3(zero);
  expectNear(zero, 0, 0, 0, 0.0f);
  zero.setLength(5.0f);
  expectNear(zero, 0, 0, 0, 0.0f);

  Vector3 w(0, 0, -2);
  w.setLength(7.0f);
  expectNear(w, 0, 0, -7, 0.02f);
}
