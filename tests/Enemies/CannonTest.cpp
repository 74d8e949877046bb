// Unit cannons: burst rhythm, the stop time before a new target, reload,
// aiming strategies and the raw sector test, with real tower stand-ins
// found through the towers link.
#include <cmath>

#include "Enemies/cCannon.h"
#include "EnemyFixture.h"
#include "Engine/cXML.h"
#include "Gfx/math/cMatrix.h"

using namespace enemytest;

namespace {

// One update at 60 a second, so loop counts read as time: 30 steps are half a second.
constexpr float kStep = 1.0f / 60.0f;

class CannonTest : public EnemyFixture {
 protected:
  // Wraps the attributes in a single element and builds a cannon from it. A second call frees the
  // document of the first while its cannon may still be in use, as in the test with two cannons,
  // so a cannon must take all it needs in its constructor.
  std::unique_ptr<cCannon> makeCannon(const std::string& attributes) {
    m_doc = std::make_unique<Engine::cXML>(("<c " + attributes + "/>").c_str(),
                                           ("<c " + attributes + "/>").size());
    return std::make_unique<cCannon>(m_doc.get());
  }
  std::unique_ptr<Engine::cXML> m_doc;
};

TEST_F(CannonTest, BurstOfThreeLeavesAtTheShotDelayAfterTheStopTime) {
  startBattle();
  std::vector<float> shots;
  float clock = 0.0f;
  // Stamps each bullet with the time of the step being run. The lambda holds references to this
  // test's locals, so it must not be called after the test body ends.
  enemyTowersLink().createEnemyBullet = [&](const std::string& name, const Engine::cVector2&,
                                            const Engine::cVector2&, float hitPower, iTarget*) {
    EXPECT_EQ(name, "shell");
    EXPECT_FLOAT_EQ(hitPower, 1.0f);
    shots.push_back(clock);
  };
  auto cannon = makeCannon(
      "aiming_type=\"sau\" bullet_name=\"shell\" bullet_count_per_time=\"3\""
      " next_bullet_delay=\"0.2\" attack_speed=\"0.5\" attack_radius=\"300\"");
  cannon->setStopTime(0.5f);
  TowerStandIn tower(1, Engine::cVector2(100.0f, 0.0f));
  cMatrix matrix;
  int fired = 0;
  std::vector<bool> held;
  // Two seconds cover one whole burst, with shots due near 0.52, 0.72 and 0.92. The count of three
  // also shows that no second burst starts before the loop ends.
  for (int i = 0; i < 60 * 2; ++i) {
    // Set before the update, so a shot carries the time at the end of its step.
    clock = float(i + 1) * kStep;
    cannon->setPlacement(Engine::cVector2(), 0.0f, matrix);
    cannon->setTarget(&tower);
    if (cannon->update(kStep)) ++fired;
    held.push_back(!cannon->letsMove());
  }
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(fired, 3);
  // Held for the stop time; the very first burst's first bullet leaves in the
  // next update, the others one shot delay apart.
  EXPECT_NEAR(shots[0], 0.5f + kStep, 2 * kStep);
  // A shot can only leave on a step, so it may be one step off the delay; the 1e-4 absorbs float
  // rounding.
  EXPECT_NEAR(shots[1] - shots[0], 0.2f, kStep + 1e-4f);
  EXPECT_NEAR(shots[2] - shots[1], 0.2f, kStep + 1e-4f);
  EXPECT_TRUE(held[0]);
  EXPECT_FALSE(held.back());
}

TEST_F(CannonTest, ANewTowerIsToldByIdAndADeadTargetReleasesTheCarrier) {
  startBattle();
  auto cannon = makeCannon("aiming_type=\"sau\" attack_radius=\"300\" attack_speed=\"1\"");
  cannon->setStopTime(1.0f);
  cMatrix matrix;
  // A tower destroyed and another built at the same address: a new target.
  auto first = std::make_unique<TowerStandIn>(1, Engine::cVector2(50.0f, 0.0f));
  auto step = [&](iTarget* t) {
    cannon->setPlacement(Engine::cVector2(), 0.0f, matrix);
    cannon->setTarget(t);
    cannon->update(kStep);
  };
  for (int i = 0; i < 30; ++i) step(first.get());
  EXPECT_FALSE(cannon->letsMove()) << "half of the stop time";
  // Only the id changes, not the address. The 30 steps before and 40 after make 1.17 seconds, past
  // the stop time of 1, while the new tower alone has had 0.67.
  first->m_id = 2;  // the same object, another tower
  for (int i = 0; i < 40; ++i) step(first.get());
  EXPECT_FALSE(cannon->letsMove()) << "stop time restarted for the new tower";
  // The dead tower is still handed over as the target, so the cannon itself has to notice the
  // health of zero.
  first->m_health = 0.0f;
  step(first.get());
  EXPECT_TRUE(cannon->letsMove()) << "a dead target holds nobody";
  step(nullptr);
  EXPECT_TRUE(cannon->letsMove());
}

TEST_F(CannonTest, SectorAimingComparesTheRawBearing) {
  startBattle();
  struct Row {
    float hull;
    Engine::cVector2 target;
    bool aimed;
  };
  const float pi = 3.14159265f;
  // Bearings from the origin are about 5.7 and 84.3 degrees for the first two rows. In the fourth,
  // the hull is at 3.09 and the target at -3.12 radians: 0.07 apart on the circle, but 6.21 by
  // plain subtraction, hence not aimed. The last target is at +3.12, a difference of 0.03.
  const Row rows[] = {
      {0.0f, {100.0f, 10.0f}, true},          // inside 30 degrees
      {0.0f, {10.0f, 100.0f}, false},         // outside the sector
      {0.0f, {400.0f, 0.0f}, false},          // beyond the radius
      {pi - 0.05f, {-100.0f, -2.0f}, false},  // just across the +-pi seam
      {pi - 0.05f, {-100.0f, 2.0f}, true},
  };
  for (const Row& row : rows) {
    auto cannon = makeCannon(
        "aiming_type=\"sector\" attack_radius=\"300\""
        " half_attack_sector=\"30\"");
    TowerStandIn tower(1, row.target);
    cannon->setPlacement(Engine::cVector2(), row.hull, cMatrix());
    cannon->setTarget(&tower);
    EXPECT_EQ(cannon->aim(kStep), row.aimed) << row.target.x << "," << row.target.y;
    // Sector aiming never turns the barrel; it stays on the hull's angle whether or not the target
    // is aimed at.
    EXPECT_FLOAT_EQ(cannon->getAngle(), row.hull);
  }
}

TEST_F(CannonTest, RadiusAimingTurnsTowardTheTargetAndBackAlongTheHull) {
  startBattle();
  auto cannon = makeCannon("aiming_type=\"radius\" rotation_speed=\"10\"");
  TowerStandIn tower(1, Engine::cVector2(0.0f, 100.0f));  // 90 degrees
  cMatrix matrix;
  int steps = 0;
  bool aimed = false;
  // The cap of ten seconds makes a cannon that never lines up fail the test instead of hanging it.
  while (!aimed && steps < 600) {
    cannon->setPlacement(Engine::cVector2(), 0.0f, matrix);
    cannon->setTarget(&tower);
    aimed = cannon->aim(kStep);
    ++steps;
  }
  EXPECT_TRUE(aimed);
  EXPECT_NEAR(cannon->getAngle(), 3.14159265f / 2.0f, 0.02f);
  for (int i = 0; i < 600; ++i) {
    cannon->setPlacement(Engine::cVector2(), 0.0f, matrix);
    // Without a target the barrel turns back to the hull's angle, here 0.
    cannon->setTarget(nullptr);
    cannon->aim(kStep);
  }
  EXPECT_NEAR(cannon->getAngle(), 0.0f, 0.02f);
}

TEST_F(CannonTest, WithoutAStrategyOrWhenSilentACannonNeverFires) {
  startBattle();
  int bullets = 0;
  enemyTowersLink().createEnemyBullet = [&](auto&&...) { ++bullets; };
  TowerStandIn tower(1, Engine::cVector2(10.0f, 0.0f));
  // The strategy name is case-sensitive: "Radius" does not match "radius", which leaves this
  // cannon without one.
  auto none = makeCannon("aiming_type=\"Radius\" attack_radius=\"100\"");
  auto silent = makeCannon("aiming_type=\"sau\" attack_radius=\"100\"");
  silent->setEnabled(false);
  for (int i = 0; i < 120; ++i) {
    for (cCannon* c : {none.get(), silent.get()}) {
      c->setPlacement(Engine::cVector2(), 0.3f, cMatrix());
      c->setTarget(&tower);
      c->update(kStep);
    }
  }
  // Both cannons share the counter, so zero clears them both.
  EXPECT_EQ(bullets, 0);
  EXPECT_EQ(silent->getTarget(), nullptr);
  EXPECT_FLOAT_EQ(silent->getAngle(), 0.3f);
}

TEST_F(CannonTest, UnitCannonsFindTowersInTheirSectorAndHoldTheUnit) {
  writeData("game/units_a.xml",
            unitsFile("<spg internal_id=\"4\" kind=\"1\" speed=\"30\" health=\"50\""
                      " time_stop_before_shoot=\"1\" self_radius=\"10\"><base/><cannons>"
                      "<c aiming_type=\"sau\" attack_radius=\"200\" half_attack_sector=\"20\""
                      " attack_speed=\"1\" bullet_name=\"shell\"/></cannons></spg>"));
  startBattle();
  TowerStandIn tower(7, Engine::cVector2(150.0f, 100.0f));
  std::vector<float> sectors;
  // Tests distance only and ignores the sector, but records the half angle it is asked for, so the
  // last check can show that the unit file's 20 arrives unconverted.
  enemyTowersLink().findTowerInSector = [&](const Engine::cVector2& from, float range, float,
                                            float half) -> iTarget* {
    sectors.push_back(half);
    return (tower.m_position - from).getLength() < range ? &tower : nullptr;
  };
  int bullets = 0;
  enemyTowersLink().createEnemyBullet = [&](auto&&...) { ++bullets; };
  cEnemyBase* spg = spawn(4);
  // Drives until the tower comes into range and the unit stops.
  float last = spg->getPathProgress();
  int steps = 0;
  for (; steps < 600; ++steps) {
    run(1.0f / 60.0f);
    // Exactly equal progress after a step means the unit stood still for it.
    if (spg->getPathProgress() == last) break;
    last = spg->getPathProgress();
  }
  ASSERT_LT(steps, 600);
  // Rules out a unit that never set off, which would also end the loop above, at its first step.
  EXPECT_GT(last, 0.0f);
  EXPECT_EQ(bullets, 0) << "held for its stop time first";
  // Starts at one because the step that ended the loop above was already spent standing. The
  // tolerance of 0.05 seconds allows three steps either way around 60.
  int held = 1;
  while (spg->getPathProgress() == last && held < 600) {
    run(1.0f / 60.0f);
    ++held;
  }
  EXPECT_NEAR(float(held) / 60.0f, 1.0f, 0.05f) << "time_stop_before_shoot";
  run(0.1f);
  EXPECT_GE(bullets, 1);
  ASSERT_FALSE(sectors.empty());
  EXPECT_FLOAT_EQ(sectors[0], 20.0f);
}

}  // namespace
