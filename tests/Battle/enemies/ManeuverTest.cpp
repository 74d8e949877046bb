// The flight model's manoeuvres at their edges, the crash-point search, and
// the tweens written to the save.
#include <gtest/gtest.h>

#include <cmath>

#include "Battle/cSaveBuffer.h"
#include "EnemyFixture.h"
#include "Battle/enemies/cAirManeuvers.h"
#include "Battle/enemies/cCrashStrike.h"

namespace {

// A flyer with a constant angular speed, counting the speed steps.
class TestFlyer : public cAirManeuvers {
 public:
  const Engine::cVector2& getFlightPosition() override { return position; }
  void setFlightPosition(const Engine::cVector2& p) override { position = p; }
  const float& getFlightAngle() override { return angle; }
  void setFlightAngle(const float& a) override { angle = a; }
  float updateSpeed(const float& dt) override {
    speedTime += dt;
    return omega;
  }
  Engine::cVector2 getTargetShift() override { return shift; }

  Engine::cVector2 position;
  float angle = 0.0f;
  float omega = 1.0f;
  float speedTime = 0.0f;
  Engine::cVector2 shift;
};

TEST(FlightManeuvers, ArcsCirclesAndTheGlideAtTheirEdges) {
  TestFlyer flyer;
  // Facing the point already: no turn, no movement, the speed still steps.
  flyer.startTurnTowards({100, 0});
  EXPECT_EQ(flyer.m_turnLeft, 0.0f);
  flyer.turnAlongArc(0.5f, 10.0f);
  EXPECT_EQ(flyer.position.x, 0.0f);
  EXPECT_EQ(flyer.speedTime, 0.5f);

  // The last step overshoots: nothing left to turn, the heading turned the
  // whole step.
  flyer.m_turnLeft = 0.3f;
  flyer.turnAlongArc(0.5f, 10.0f);
  EXPECT_EQ(flyer.m_turnLeft, 0.0f);
  EXPECT_FLOAT_EQ(flyer.angle, 0.5f);
  EXPECT_FLOAT_EQ(flyer.position.x, 5.0f);  // R x omega x dt along the old heading

  // Heading exactly along the offset: no turn, put at centre + offset.
  flyer.angle = 0.0f;
  const Engine::cVector2 same = flyer.circleStep(0.1f, {50, 50}, 1.0f, {10, 0});
  EXPECT_EQ(same.x, 10.0f);
  EXPECT_EQ(same.y, 0.0f);
  EXPECT_EQ(flyer.position.x, 60.0f);

  // Without centre tweens the moving centre is the world origin.
  flyer.angle = 1.5707964f;
  flyer.m_battleOffset = {0, 70};
  flyer.circleMovingCentre(0.1f);
  EXPECT_NEAR(flyer.position.getLength(), 70.0f, 1e-3f);

  // The patrol circle turns about the target shift.
  flyer.shift = {200, 100};
  flyer.m_patrolOffset = {70, 0};
  flyer.angle = 1.5707964f;
  flyer.circleTargetShift(0.1f);
  EXPECT_NEAR((flyer.position - flyer.shift).getLength(), 70.0f, 1e-3f);

  // The glide's last step lands on its end, keeps the heading and lets go.
  flyer.position = {-50, -50};
  flyer.m_glideTweenX = std::make_shared<cLinearTween>(-50.0f, 300.0f, 1.0f);
  flyer.m_glideTweenY = std::make_shared<cExpoTween>(-50.0f, 200.0f, 1.0f);
  flyer.glide(0.5f);
  const float heading = flyer.angle;
  EXPECT_NE(heading, 1.5707964f);
  flyer.glide(0.6f);
  EXPECT_EQ(flyer.position.x, 300.0f);
  EXPECT_EQ(flyer.position.y, 200.0f);
  EXPECT_EQ(flyer.angle, heading);
  EXPECT_FALSE(flyer.m_glideTweenX);
  flyer.glide(0.1f);  // nothing without tweens
  EXPECT_EQ(flyer.position.x, 300.0f);

  // Too few points for a spline: the path is over at once.
  flyer.setFlightPath({{0, 0}, {10, 0}});
  EXPECT_TRUE(flyer.followFlightPath(0.1f, 10.0f));
}

TEST(SerializableTween, ARestoredTweenGoesOnFromItsElapsedTime) {
  cExpoTween expo(0.0f, 100.0f, 2.0f);
  EXPECT_FLOAT_EQ(expo.step(1.0f), 100.0f * (1.0f - 1.0f / 32.0f));
  cSaveBuffer buffer;
  expo.save(&buffer);
  ASSERT_EQ(buffer.bytes().size(), 16u);
  buffer.seek(0, Engine::kSeekSet);
  cExpoTween restored;
  restored.restore(&buffer);
  EXPECT_EQ(restored.getElapsed(), 1.0f);
  EXPECT_EQ(restored.step(0.5f), expo.step(0.5f));
  EXPECT_EQ(restored.step(5.0f), 100.0f);
  EXPECT_TRUE(restored.isFinished());
}

class ManeuverTargetTest : public enemytest::EnemyFixture {};

TEST_F(ManeuverTargetTest, CrashPointsKeepAwayFromThePathEnds) {
  startBattle();
  cPath* path = m_paths[1];
  const unsigned n = path->getSampleCount();
  ASSERT_GT(n, 700u);
  cArray<float, 8> k;
  k.fill(2.0f);
  auto sample = [&](unsigned i) {
    Engine::cVector2 p;
    path->getSample(i, &p);
    return p;
  };

  // Both flags false: where it is, nothing else.
  cCrashStrike none = findManeuverTarget({500, 130}, 250, false, false, k);
  EXPECT_EQ(none.m_point.x, 500.0f);
  EXPECT_EQ(none.m_path, nullptr);
  EXPECT_EQ(none.m_coefficients[0], 0.0f);

  // Without satellites no path counts: where it is again.
  cCrashStrike bare = findManeuverTarget({500, 130}, 250, false, true, k);
  EXPECT_EQ(bare.m_path, nullptr);
  EXPECT_FALSE(bare.m_explode);

  path->addSatellitePath(m_paths[2]);
  struct sCase {
    Engine::cVector2 from;
    bool hedgehog;
    long expected;  // sample index; -1: the nearest sample itself
  };
  const long nearEnd = long(float(n) - 100.0f * 1.9230769f);
  const sCase cases[] = {
      {{500, 130}, false, -1},       // middle of the path: the nearest sample
      {{-90, 130}, false, 150},      // within 288 samples of the start
      {{1095, 130}, false, nearEnd}, // within 192 of the end: pulled back
  };
  for (const sCase& c : cases) {
    cCrashStrike strike = findManeuverTarget(c.from, 250, c.hedgehog, true, k);
    const long expected =
        c.expected >= 0 ? c.expected : long(path->findNearestSample(c.from.x, c.from.y));
    EXPECT_EQ(strike.m_path, path);
    EXPECT_EQ(strike.m_point.x, sample(unsigned(expected)).x) << c.from.x;
    EXPECT_TRUE(strike.m_explode);
    EXPECT_EQ(strike.m_coefficients[3], 2.0f);
    EXPECT_EQ(strike.m_power, 0.0f);
  }

  // A wreck that may leave a hedgehog comes down 96 samples ahead of the
  // vehicle it aims at, with the vehicle's health as power.
  const unsigned at = path->findNearestSample(500, 100);
  cEnemyBase* tank = spawn(cEnemyManager::getEnemyUnitIds().at("tank_light"), 1, float(at));
  const unsigned tankSample = path->findNearestSample(tank->getPosition().x, tank->getPosition().y);
  cCrashStrike wreck = findManeuverTarget({500, 130}, 250, true, false, k);
  EXPECT_EQ(wreck.m_point.x, sample(tankSample + 96).x);
  EXPECT_EQ(wreck.m_power, 100.0f);
  EXPECT_TRUE(wreck.m_hedgehog);
  EXPECT_FALSE(wreck.m_explode);
}

}  // namespace
