/*
 * Pins the results of colour packing, rectangles, 2D vectors and numeric helpers. Values are built
 * inside each test and compared with worked results, by exact equality or with a tolerance where
 * the result is rounded or approximated. NaN, zero lengths, touching edges and negative distances
 * have expected answers of their own. The random helpers differ in that they share one generator,
 * so the order of their calls decides what they return.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "Engine/DXColor.h"
#include "Engine/MathHelpers.h"
#include "Engine/cRect.h"
#include "Engine/cVector2.h"

using namespace Engine;

TEST(DXColor, PackingRules) {
  const DXColor c(1.0f, 0.5f, 0.0f, 1.0f);
  EXPECT_EQ(c.toARGB(), 0xFFFF8000u);
  EXPECT_EQ(c.toD3DColor(), 0xFFFF8000u);
  EXPECT_EQ(c.toABGR(), 0xFF0080FFu);
  // A channel is clamped to 0..1, scaled by 255 and rounded to the nearest byte: 0.999 gives
  // 254.745 and so 255, while 0.002 gives 0.51 and so 1. NaN has to end as 0.
  const struct {
    float channel;
    std::uint32_t byte;
  } rows[] = {{0.999f, 255}, {0.002f, 1}, {0.001f, 0},
              {-3.0f, 0},    {7.0f, 255}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& row : rows)
    EXPECT_EQ(DXColor::packChannel(row.channel), row.byte) << row.channel;
}

TEST(DXColor, EveryByteSurvivesUnpackAndPack) {
  std::uint32_t scaleBits;
  std::memcpy(&scaleBits, &DXColor::kByteScale, 4);
  EXPECT_EQ(scaleBits, 0x3B808081u);
  for (std::uint32_t v = 0; v < 256; ++v) {
    DXColor c;
    c.setARGB((v << 24) | ((255 - v) << 16) | (v << 8) | (v ^ 0x5A));
    EXPECT_EQ(c.toARGB(), (v << 24) | ((255 - v) << 16) | (v << 8) | (v ^ 0x5A)) << v;
  }
  DXColor half;
  half.setARGB(0x80000000u);
  EXPECT_FLOAT_EQ(half.a, 0.50196081f);

  DXColor keepAlpha(0, 0, 0, 0.25f);
  keepAlpha.setRGB(0x123456);
  EXPECT_EQ(keepAlpha.a, 0.25f);
  EXPECT_EQ(keepAlpha.toARGB() & 0xFFFFFFu, 0x123456u);

  DXColor nan(std::nanf(""), 0, 0, 0);
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  EXPECT_EQ(DXColor(1, 1, 1, 1) / 2.0f, DXColor(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(cRect, ConstructionCopyAndExtend) {
  cRect empty;
  EXPECT_TRUE(empty.isEmpty);
  // Copy construction does not carry isEmpty over, but assignment does, so the two ways of copying
  // a rectangle are not interchangeable.
  cRect copy(empty);
  EXPECT_FALSE(copy.isEmpty);
  cRect assigned;
  assigned.isEmpty = false;
  assigned = empty;
  EXPECT_TRUE(assigned.isEmpty);

  cRect r;
  // The first point replaces the content of an empty rectangle. Later points only move edges
  // outward, so (1, 9) takes left to 1 and bottom to 9 while top stays 7.
  r.extend(5, 7);
  EXPECT_EQ(r, cRect(5, 7, 0, 0));
  r.extend(1, 9);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 7);
  EXPECT_EQ(r.right, 5);
  EXPECT_EQ(r.bottom, 9);

  const cRect sized(2, 0, 3, 4);
  EXPECT_EQ(sized.left, 2);
  EXPECT_EQ(sized.right, 5);
  EXPECT_EQ(sized.getCenter().x, 3.5f);
}

TEST(cRect, EdgesAndOverlap) {
  const cRect r(0, 0, 10, 10);
  // Left and top edges are inside, right and bottom edges outside, so a point on the border
  // between two adjoining rectangles is not counted twice.
  EXPECT_TRUE(r.containsPoint({0, 0}));
  EXPECT_TRUE(r.containsPoint({9.99f, 5}));
  EXPECT_FALSE(r.containsPoint({10, 5}));
  EXPECT_FALSE(r.containsPoint({5, 10}));
  const cRect touching(10, 0, 5, 10);
  EXPECT_FALSE(r.intersects(touching));
  EXPECT_TRUE(r.overlaps(touching));
  const cRect inside(2, 2, 2, 2);
  EXPECT_TRUE(r.intersects(inside));
  EXPECT_FALSE(r.overlaps(cRect(11, 0, 5, 5)));
}

TEST(cRect, PerimeterWalk) {
  const cRect r(0, 0, 10, 20);
  // The walk starts at the top left and goes along the top, down the right side and back along the
  // bottom. With a perimeter of 60, distance 35 is 10 + 20 + 5, giving (5, 20), and 65 wraps to 5.
  // A negative distance is not wrapped.
  const struct {
    float d, x, y;
  } rows[] = {{10, 10, 0}, {25, 10, 15}, {35, 5, 20}, {60, 0, 0},
              {65, 5, 0},  {0, 0, 0},    {-3, -3, 0}};
  for (const auto& row : rows) {
    const cVector2 p = r.getPerimeterPoint(row.d);
    EXPECT_FLOAT_EQ(p.x, row.x) << row.d;
    EXPECT_FLOAT_EQ(p.y, row.y) << row.d;
  }
  // A rectangle with no outline must not spin.
  const cRect point(3, 4, 0, 0);
  EXPECT_EQ(point.getPerimeterPoint(1e30f).x, 3);
}

TEST(cVector2, LengthAnglesAndRotation) {
  cVector2 v(3, 4);
  EXPECT_EQ(v.getLength(), 5);
  v.setLength(10);
  EXPECT_FLOAT_EQ(v.x, 6);
  EXPECT_FLOAT_EQ(v.y, 8);
  cVector2 n(3, 4);
  n.normalize();
  EXPECT_FLOAT_EQ(n.x, 0.6f);
  EXPECT_FLOAT_EQ(n.y, 0.8f);
  cVector2 zero;
  // A zero vector has no direction: setLength leaves it at zero, whereas normalize yields NaN.
  zero.setLength(3);
  EXPECT_EQ(zero.x, 0);
  zero.normalize();
  EXPECT_TRUE(std::isnan(zero.x));

  cVector2 right(1, 0);
  right.rotate(90);
  EXPECT_NEAR(right.x, 0, 1e-6);
  EXPECT_FLOAT_EQ(right.y, -1);
  cVector2 down(0, 1);
  down.rotate(90);
  EXPECT_FLOAT_EQ(down.x, 1);
  EXPECT_NEAR(down.y, 0, 1e-6);

  EXPECT_FLOAT_EQ(cVector2(0, -1).getAngle(nullptr), -1.5707964f);
  EXPECT_FLOAT_EQ(cVector2(-1, 0).getAngle(nullptr), 3.1415927f);
  const cVector2 up2(0, 2), left3(-3, 0);
  EXPECT_FLOAT_EQ(cVector2(1, 0).getAngle(&up2), 1.5707964f);
  EXPECT_FLOAT_EQ(cVector2(1, 0).getAngle(&left3), 3.1415927f);

  const int point[2] = {-2, 7};
  const cVector2 fromInts(point);
  EXPECT_EQ(fromInts.x, -2.0f);
  EXPECT_EQ(fromInts.y, 7.0f);
  EXPECT_TRUE(cVector2(1, std::nanf("")).differs(cVector2(1, std::nanf(""))));
}

TEST(MathHelpers, FastRootsAndPolynomials) {
  EXPECT_FLOAT_EQ(fastInvSqrt(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(fastInvSqrt(4.0f), 0.5f);
  // This pins the approximation itself: the true value is 0.7071068, so a more accurate routine
  // would fail here.
  EXPECT_FLOAT_EQ(fastInvSqrt(2.0f), 0.7059375f);
  EXPECT_FLOAT_EQ(fastSqrt(4.0f), 2.0f);
  EXPECT_FLOAT_EQ(fastSqrt(2.0f), 1.4142078f);
  EXPECT_NEAR(fastSqrt(0.01f), 0.0999947f, 1e-7);
  EXPECT_EQ(fastSqrt(0.0f), 0.0f);  // a tangent line still meets its circle
  EXPECT_EQ(fastSin(0), 0);
  EXPECT_EQ(fastCos(0), 1);
  EXPECT_NEAR(polySin(0.5f), std::sin(0.5), 1e-6);
  EXPECT_NEAR(polyCos(0.5f), std::cos(0.5), 1e-6);
  EXPECT_NEAR(polyTan(0.3f), std::tan(0.3), 1e-5);
  EXPECT_NEAR(polyAtan(0.5f), std::atan(0.5), 1e-5);
  EXPECT_NEAR(fastAcos(0.5f), std::acos(0.5), 1e-3);
  EXPECT_NEAR(fastAsin(0.5f), std::asin(0.5), 1e-3);
  EXPECT_FLOAT_EQ(safeAcos(-2), 3.1415927f);
  EXPECT_EQ(safeAcos(1), 0);
  EXPECT_FLOAT_EQ(safeAcos(std::nanf("")), 3.1415927f);
  EXPECT_FLOAT_EQ(safeAsin(5), 1.5707964f);
  EXPECT_FLOAT_EQ(safeAsin(-1), -1.5707964f);
}

TEST(MathHelpers, IntegerHelpers) {
  // Adding 0.5 and then cutting toward zero explains all three: -2.7 becomes -2.2 and then -2,
  // where flooring would give -3.
  EXPECT_EQ(roundToInt(2.5f), 3);
  EXPECT_EQ(roundToInt(-2.5f), -2);
  EXPECT_EQ(roundToInt(-2.7f), -2);
  EXPECT_EQ(addFlag(5, 4), 5);
  EXPECT_EQ(addFlag(1, 4), 5);
  EXPECT_EQ(removeFlag(5, 4), 1);
  EXPECT_EQ(removeFlag(1, 4), 1);
  EXPECT_EQ(signInt(-9), -1);
  EXPECT_EQ(signFloat(std::nanf("")), 0.0f);
}

TEST(MathHelpers, RandomRangesAndReseed) {
  std::set<int> seen;
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    seen.insert(randomInt(3, 5, 0));
    const float f = randomFloat(0, 1, 0);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
    const int raw = randomRaw(0);
    ASSERT_GE(raw, 0);
    ASSERT_LE(raw, kRandomMax);
  }
  // The upper bound of randomInt is exclusive, except that an empty range returns its lower bound.
  EXPECT_EQ(seen, (std::set<int>{3, 4}));
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(randomInt(7, 7, 0), 7);

  // A nonzero seed restarts the sequence and 0 continues it. The float repeats too, so both
  // functions draw from the same generator.
  const int first = randomInt(0, 1000, 42);
  const float second = randomUnit(0);
  EXPECT_EQ(randomInt(0, 1000, 42), first);
  EXPECT_EQ(randomUnit(0), second);
}

TEST(MathHelpers, Intersections) {
  cVector2 out;
  // The line enters at x = -1 and leaves at x = 1, and the midpoint is reported. When only one
  // crossing lies on the segment, as in the next call, that crossing is the result.
  ASSERT_TRUE(intersectSegmentCircle({0, 0}, 1, {-2, 0}, {2, 0}, out));
  EXPECT_NEAR(out.x, 0, 1e-4);
  EXPECT_EQ(out.y, 0);
  ASSERT_TRUE(intersectSegmentCircle({0, 0}, 1, {0, 0}, {2, 0}, out));
  EXPECT_NEAR(out.x, 1, 1e-3);
  EXPECT_FALSE(intersectSegmentCircle({0, 0}, 1, {2, 2}, {3, 3}, out));
  EXPECT_FALSE(intersectSegmentCircle({0, 0}, 1, {1, 1}, {1, 1}, out));
  ASSERT_TRUE(intersectSegmentCircle({0, 0}, 1, {-2, 1}, {2, 1}, out));  // tangent
  EXPECT_NEAR(out.x, 0, 1e-3);

  ASSERT_TRUE(intersectSegments({0, 0}, {2, 2}, {0, 2}, {2, 0}, out));
  EXPECT_FLOAT_EQ(out.x, 1);
  EXPECT_FLOAT_EQ(out.y, 1);
  ASSERT_TRUE(intersectSegments({0, 0}, {2, 0}, {1, 0}, {1, 2}, out));
  EXPECT_FLOAT_EQ(out.x, 1);
  EXPECT_FLOAT_EQ(out.y, 0);
  EXPECT_FALSE(intersectSegments({0, 0}, {1, 0}, {2, 0}, {3, 0}, out));
  EXPECT_FALSE(intersectSegments({0, 0}, {1, 1}, {3, 0}, {4, 5}, out));

  // At parameter 0 the weights are 1, 4, 1 and 0 over 6, so the far fourth point must not show.
  const cVector2 p[4] = {{0, 0}, {6, 6}, {12, 0}, {99, 99}};
  bsplinePoint(out, p, 0);
  EXPECT_FLOAT_EQ(out.x, (0 + 24 + 12) / 6.0f);
  EXPECT_FLOAT_EQ(out.y, (0 + 24 + 0) / 6.0f);
}
