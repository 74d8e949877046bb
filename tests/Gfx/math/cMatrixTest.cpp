/*
 * Checks the two ways cMatrix builds a rotation. setRotation turns about m_axis, whose z is -1 by
 * default, and fills the 3 x 3 part; setRotationZ rewrites only the upper left 2 x 2. Neither
 * result may be mixed up with the other, since their signs differ.
 */
#include <gtest/gtest.h>

#include "Gfx/math/cMatrix.h"

namespace {

constexpr float kHalfPi = 1.5707964f;

}  // namespace

TEST(cMatrixTest, PlaneRotationFromTheAngleConstructor) {
  const cMatrix m(kHalfPi);
  // Offset (1, 0) turns to (0, 1): clockwise on a screen whose y points down.
  EXPECT_NEAR(m.m_rows[0][0] * 1 + m.m_rows[0][1] * 0, 0.0f, 1e-6f);
  EXPECT_NEAR(m.m_rows[1][0] * 1 + m.m_rows[1][1] * 0, 1.0f, 1e-6f);
  EXPECT_EQ(m.m_axis.z, -1.0f);
  EXPECT_EQ(m.m_rows[2][2], 1.0f);
  EXPECT_EQ(m.m_rows[0][3], 0.0f);
}

// With the default axis the two results are transposes: the off-diagonal terms swap places.
TEST(cMatrixTest, FullAndPlaneRotationsTurnOppositeWays) {
  for (float angle : {0.3f, 1.0f, -2.2f}) {
    cMatrix full, plane;
    full.setRotation(angle);
    plane.setRotationZ(angle);
    EXPECT_NEAR(full.m_rows[0][0], plane.m_rows[0][0], 1e-6f);
    EXPECT_NEAR(full.m_rows[0][1], plane.m_rows[1][0], 1e-6f) << angle;
    EXPECT_NEAR(full.m_rows[1][0], plane.m_rows[0][1], 1e-6f) << angle;
    EXPECT_NEAR(full.m_rows[1][1], plane.m_rows[1][1], 1e-6f);
  }
}

TEST(cMatrixTest, PlaneRotationKeepsTheRestOfTheFullRotation) {
  cMatrix m;
  m.m_axis = {0.6f, 0.0f, 0.8f};
  m.setRotation(0.7f);
  const cMatrix full = m;
  m.setRotationZ(1.3f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m.m_rows[i][2], full.m_rows[i][2]);
  }
  EXPECT_EQ(m.m_rows[2][0], full.m_rows[2][0]);
  EXPECT_EQ(m.m_rows[2][1], full.m_rows[2][1]);
}

TEST(cMatrixTest, EmitterAxisKeepsTranslation) {
  cMatrix m;
  // Reversing the default axis makes the full rotation turn like the plane one.
  m.m_axis.z = 1.0f;
  m.m_rows[0][3] = 12.0f;
  m.m_rows[1][3] = -4.0f;
  m.setRotation(kHalfPi);
  EXPECT_NEAR(m.m_rows[0][1], -1.0f, 1e-6f);
  EXPECT_NEAR(m.m_rows[1][0], 1.0f, 1e-6f);
  EXPECT_NEAR(m.m_rows[2][2], 1.0f, 1e-6f);
  // Rows are four floats long, so the translation sits at 3, 7 and 11.
  const float* rows = m.getRows();
  EXPECT_EQ(rows[3], 12.0f);
  EXPECT_EQ(rows[7], -4.0f);
  EXPECT_EQ(rows[11], 0.0f);
}
