/*
 * Checks the easing curves on their own, without a tweener. A curve takes elapsed time t, start b,
 * change c and duration d, so it should end at b + c. The tests go from general rules, the
 * endpoints and the in/out symmetry, to worked values, then the one curve that breaks the endpoint
 * rule and the lookup of unknown transitions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Gfx/tween/Easing.h"

using namespace tween;

namespace {

// A type other than in or out falls through to easeInOut.
float ease(int transition, int type, float t, float b, float c, float d) {
  const Easing& e = getTransition(transition);
  if (type == kEaseIn) return e.easeIn(t, b, c, d);
  if (type == kEaseOut) return e.easeOut(t, b, c, d);
  return e.easeInOut(t, b, c, d);
}

}  // namespace

TEST(EasingTest, EveryCurveRunsFromStartToEnd) {
  // c is a change, not an end value: the curves run from 10 down to 6. With d = 2, a curve that
  // forgot to divide by the duration would show.
  const float b = 10.0f, c = -4.0f, d = 2.0f;
  for (int tr = 0; tr < kTransitionCount; ++tr) {
    // Its easeOut covers only 0.9958678 of the change, so it would miss the end by about 0.017.
    if (tr == kMyTest) continue;
    for (int type = kEaseIn; type <= kEaseInOut; ++type) {
      EXPECT_NEAR(ease(tr, type, 0.0f, b, c, d), b, 1e-5f) << tr << "/" << type;
      EXPECT_NEAR(ease(tr, type, d, b, c, d), b + c, 1e-5f) << tr << "/" << type;
    }
  }
}

TEST(EasingTest, ExactEndpointsWhereTheCurvesSpecialCaseThem) {
  // Compared exactly, since a tween's resting value must not carry rounding error: 3 + 7 has to
  // give 10.
  EXPECT_EQ(getTransition(kExpo).easeIn(0.0f, 3.0f, 7.0f, 1.5f), 3.0f);
  EXPECT_EQ(getTransition(kExpo).easeOut(1.5f, 3.0f, 7.0f, 1.5f), 10.0f);
  EXPECT_EQ(getTransition(kElastic).easeOut(1.5f, 3.0f, 7.0f, 1.5f), 10.0f);
  EXPECT_EQ(getTransition(kElastic).easeInOut(1.5f, 3.0f, 7.0f, 1.5f), 10.0f);
  EXPECT_EQ(getTransition(kBounce).easeOut(1.0f, 0.0f, 1.0f, 1.0f), 1.0f);
}

TEST(EasingTest, InAndOutMirrorEachOther) {
  // easeOut(t) = b + c - (easeIn(d - t) - b) for the symmetric families, and
  // easeInOut passes the middle at b + c/2.
  const int families[] = {kLinear, kSine, kQuad, kCubic, kQuart, kQuint, kCirc, kBounce};
  for (int tr : families) {
    for (float t : {0.1f, 0.35f, 0.8f}) {
      // For kQuad and t = 0.1, easeIn(0.9) = 0.81, so easeOut(0.1) must be 0.19.
      const float in = ease(tr, kEaseIn, 1.0f - t, 0.0f, 1.0f, 1.0f);
      EXPECT_NEAR(ease(tr, kEaseOut, t, 0.0f, 1.0f, 1.0f), 1.0f - in, 2e-6f) << tr << " " << t;
    }
    EXPECT_NEAR(ease(tr, kEaseInOut, 0.5f, 0.0f, 1.0f, 1.0f), 0.5f, 1e-6f) << tr;
  }
}

TEST(EasingTest, KnownValuesBetweenTheEnds) {
  struct Row {
    int transition, type;
    float t;
    float expected;
  };
  // b = 0, c = 1, d = 1.
  const Row rows[] = {
      {kQuad, kEaseIn, 0.5f, 0.25f},        {kQuad, kEaseOut, 0.5f, 0.75f},
      {kCubic, kEaseInOut, 0.25f, 0.0625f}, {kQuart, kEaseIn, 0.5f, 0.0625f},
      {kQuint, kEaseOut, 0.5f, 0.96875f},   {kSine, kEaseOut, 0.5f, 0.70710677f},
      {kExpo, kEaseIn, 0.5f, 0.03125f},     {kCirc, kEaseIn, 0.6f, 0.2f},
      {kBack, kEaseIn, 0.5f, -0.0876975f},  // overshoots below the start
      {kBounce, kEaseOut, 0.5f, 0.765625f}, {kLinear, kEaseInOut, 0.3f, 0.3f},
  };
  // For example, kQuint out at 0.5 is 1 - 0.5^5 = 0.96875.
  for (const Row& r : rows) {
    EXPECT_NEAR(ease(r.transition, r.type, r.t, 0.0f, 1.0f, 1.0f), r.expected, 1e-5f)
        << r.transition << "/" << r.type;
  }
}

TEST(EasingTest, MyTestIsASofterBounceThatFallsShort) {
  const Easing& e = getTransition(kMyTest);
  EXPECT_NEAR(e.easeOut(1.0f, 0.0f, 1.0f, 1.0f), 0.9958678f, 1e-6f);
  EXPECT_NEAR(e.easeOut(2.0f, 5.0f, 2.0f, 2.0f), 5.0f + 2.0f * 0.9958678f, 1e-5f);
  // The pieces do not join: the first ends at 0.7355372, the second starts higher.
  const float threshold = 1.0f / 2.75f;
  // nextafter gives the largest float below the threshold, still in the first piece; the threshold
  // itself belongs to the second.
  EXPECT_NEAR(e.easeOut(std::nextafter(threshold, 0.0f), 0.0f, 1.0f, 1.0f), 0.7355372f, 1e-5f);
  EXPECT_GT(e.easeOut(threshold, 0.0f, 1.0f, 1.0f), 0.9f);
  // easeIn is built on its own easeOut.
  EXPECT_NEAR(e.easeIn(0.0f, 0.0f, 1.0f, 1.0f), 1.0f - 0.9958678f, 1e-6f);
}

TEST(EasingTest, UnknownTransitionFallsBackToLinear) {
  // Comparing addresses shows that the very same Easing object comes back. kTransitionCount is the
  // first index past the valid ones.
  EXPECT_EQ(&getTransition(-1), &getTransition(kLinear));
  EXPECT_EQ(&getTransition(kTransitionCount), &getTransition(kLinear));
}
