// Angle turning, time formatting, plane geometry and the "path" attribute.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/cXML.h"
#include "Gfx/draw/Anchors.h"

namespace {

constexpr float kPi = 3.1415927f;

TEST(TurnAngleTowards, TurnsTheShorterWayInBoundedPasses) {
  struct Case {
    float step, target, tolerance, maxTurn, angle;
    bool result;
    float after;
  };
  const Case cases[] = {
      // Already within the tolerance, on either side, deviation under a degree: no turn.
      {0.1f, 1.0f, 0.05f, 1.0f, 1.01f, true, 1.01f},
      {0.1f, 1.0f, 0.05f, 1.0f, 0.99f, true, 0.99f},
      // Within the tolerance but more than a degree off: one turn, then true.
      {0.01f, 1.0f, 0.1f, 1.0f, 0.95f, true, 0.96f},
      // 3 passes (maxTurn 0.3 / tolerance 0.1), never within tolerance: three steps.
      {0.1f, 2.0f, 0.1f, 0.3f, 0.0f, false, 0.3f},
      // target - angle = 3pi/2: the shorter way is downward.
      {0.1f, 1.5f * kPi, 0.01f, 0.02f, 0.0f, false, -0.2f},
      // maxTurn 0 or below: nothing.
      {0.1f, 2.0f, 0.1f, 0.0f, 0.0f, false, 0.0f},
      // A tolerance of 0 or below makes one pass and ends.
      {0.1f, 2.0f, 0.0f, 5.0f, 0.0f, false, 0.1f},
      {0.1f, 2.0f, -1.0f, 5.0f, 0.0f, false, 0.1f},
  };
  for (const Case& c : cases) {
    float angle = c.angle;
    EXPECT_EQ(turnAngleTowards(c.step, c.target, c.tolerance, c.maxTurn, &angle), c.result)
        << c.target << " from " << c.angle;
    EXPECT_NEAR(angle, c.after, 1e-5f) << c.target << " from " << c.angle;
  }
}

TEST(TurnAngleTowards, ReachesTheTargetWithinTolerance) {
  float angle = 0.0f;
  EXPECT_TRUE(turnAngleTowards(0.05f, 1.0f, 0.06f, 100.0f, &angle));
  EXPECT_NEAR(angle, 1.0f, 0.06f);
}

TEST(FormatTimeHMS, PadsEachFieldToTwoDigits) {
  const std::pair<float, const char*> cases[] = {
      {3725.9f, "01:02:05"}, {0.0f, "00:00:00"},     {360000.0f, "100:00:00"},
      {59.99f, "00:00:59"},  {36000.0f, "10:00:00"}, {600.0f, "00:10:00"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(formatTimeHMS(seconds), text) << seconds;
    const std::string narrow(text);
    EXPECT_EQ(formatTimeHMSW(seconds), std::wstring(narrow.begin(), narrow.end()));
  }
}

TEST(PlaneGeometry, LineCirclePointsLieOnThePerpendicularThroughTheCentre) {
  const Engine::cVector2 centre(10, 20);
  const float r = 5.0f;
  auto points = intersectLineCircle({99, 99}, {3, 4}, r, centre);
  ASSERT_EQ(points.size(), 2u);
  // Perpendicular to (3, 4): (4, -3) / 5 * r.
  EXPECT_NEAR(points.front().x, 14.0f, 1e-3f);
  EXPECT_NEAR(points.front().y, 17.0f, 1e-3f);
  EXPECT_NEAR(points.back().x, 6.0f, 1e-3f);
  EXPECT_NEAR(points.back().y, 23.0f, 1e-3f);
  // Negative direction y: still the larger x first.
  points = intersectLineCircle({0, 0}, {3, -4}, r, centre);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points.front().x, 14.0f, 1e-3f);
  EXPECT_NEAR(points.front().y, 23.0f, 1e-3f);
  EXPECT_TRUE(intersectLineCircle({0, 0}, {1, 0}, r, centre).empty());
  EXPECT_TRUE(intersectLineCircle({0, 0}, {3, 4}, 0.0f, centre).empty());
}

TEST(PlaneGeometry, LineIntersectionSegmentsAndSides) {
  Engine::cVector2 out;
  getLineIntersection({0, 0}, {4, 4}, {0, 4}, {4, 0}, &out);
  EXPECT_NEAR(out.x, 2.0f, 1e-5f);
  EXPECT_NEAR(out.y, 2.0f, 1e-5f);
  getLineIntersection({0, 1}, {1, 1}, {3, 0}, {3, 5}, &out);
  EXPECT_NEAR(out.x, 3.0f, 1e-5f);
  EXPECT_NEAR(out.y, 1.0f, 1e-5f);

  struct Seg {
    Engine::cVector2 a1, a2, b1, b2;
    bool hit;
  };
  const Seg segs[] = {
      {{0, 0}, {4, 4}, {0, 4}, {4, 0}, true},
      {{0, 0}, {1, 1}, {3, 0}, {0, 3}, false},  // lines cross beyond a's end
      {{0, 0}, {4, 0}, {0, 1}, {4, 1}, false},  // parallel
      {{0, 0}, {4, 0}, {1, 1}, {1, 5}, false},  // b entirely on one side
  };
  for (const Seg& s : segs) EXPECT_EQ(segmentsIntersect(s.a1, s.a2, s.b1, s.b2), s.hit);

  EXPECT_EQ(getSideOfLine(0, 0, 1, 0, 0, 1), 1);
  EXPECT_EQ(getSideOfLine(0, 0, 1, 0, 0, -1), -1);
  EXPECT_EQ(getSideOfLine(0, 0, 1, 0, 5, 0), 0);
}

TEST(PathAttribute, ReadsUtf8OrEmpty) {
  const std::string text = "<node path=\"maps/f\xC3\xA9ld.xml\"/>";
  Engine::cXML doc(text.data(), text.size());
  EXPECT_EQ(getPathAttribute(&doc), "maps/f\xC3\xA9ld.xml");
  const std::string bare = "<node/>";
  Engine::cXML empty(bare.data(), bare.size());
  EXPECT_EQ(getPathAttribute(&empty), "");
  EXPECT_EQ(getPathAttribute(nullptr), "");
}

}  // namespace
