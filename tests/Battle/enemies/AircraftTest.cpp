// Enemy aircraft: flight states from path flight to the crash, the speed
// tweens at their edges and the bound on the fall (their cannons and the
// dogfight against real towers: UnitsAgainstTowersTest.cpp).
#include <algorithm>
#include <cmath>
#include <vector>

#include "Battle/enemies/cAircraftBase.h"
#include "EnemyFixture.h"

using namespace enemytest;

namespace {

class AircraftTest : public EnemyFixture {
 protected:
  cAircraftBase* plane(int id = 6, int path = 1, float progress = 0.0f) {
    return static_cast<cAircraftBase*>(spawn(id, path, progress));
  }
};

const std::string kFlyer =
    "<flyer internal_id=\"6\" kind=\"2\" speed=\"60\" health=\"50\" self_radius=\"12\""
    " path_deviation=\"0\" battle_speed_deg=\"90\" aim_slow_coefficient=\"0.5\""
    " acceleration_to_battle_speed_deg=\"0\" falling_speed=\"0\" acceleration_falling_speed=\"0\""
    " scale_max=\"1\" scale_min=\"0.5\"><base/>"
    "<cannons><main type=\"0\" aiming_type=\"sau\" attack_radius=\"100\"/>"
    "<second type=\"1\" aiming_type=\"sau\" attack_radius=\"100\"/>"
    "<none aiming_type=\"sau\"/><odd type=\"5\"/></cannons></flyer>";

TEST_F(AircraftTest, BattleSpeedInDegreesAndItsDefault) {
  writeData("game/units_a.xml", "<doc><units>" + kFlyer + "</units></doc>");
  startBattle();
  cAircraftBase* flyer = plane(6);
  EXPECT_FLOAT_EQ(flyer->getBattleSpeed(), 3.14159265f / 2.0f);
  delete m_manager;
  writeData("game/units_a.xml", unitsFile());
  cEnemyManager::releaseEnemyUnitTypes();
  m_manager = newManager();
  EXPECT_FLOAT_EQ(plane(6)->getBattleSpeed(), 24.0f * 0.017453292f);
}

TEST_F(AircraftTest, AssignedInterceptorsSlowThePathFlightAndFreezeAddsToIt) {
  writeData("game/units_a.xml", "<doc><units>" + kFlyer + "</units></doc>");
  startBattle();
  cAircraftBase* free = plane(6);
  cAircraftBase* aimed = plane(6);
  m_manager->setAircraftAimedBy(aimed, 1, false);
  run(1.0f);
  EXPECT_NEAR(free->getPathProgress(), 60.0f, 1.5f);
  EXPECT_NEAR(aimed->getPathProgress(), 30.0f, 1.5f);
  m_manager->setFrozen(true);
  const float before = aimed->getPathProgress();
  run(1.0f);
  EXPECT_NEAR(aimed->getPathProgress() - before, 60.0f * (0.5f + 0.3f), 1.5f);
}

TEST_F(AircraftTest, KilledWithoutACrashStrikeItFallsWhereItIsAndGoesNextStep) {
  startBattle();
  cAircraftBase* flyer = plane(6, 1, 100.0f);
  EXPECT_EQ(flyer->getFlightState(), cAircraftBase::kPathFlight);
  const Engine::cVector2 where = flyer->getPosition();
  flyer->takeDamage(1000.0f, Engine::cVector2(), iTarget::kDirectHit);
  m_manager->update(1.0f / 60.0f);
  ASSERT_EQ(m_manager->getUnits().size(), 1u);
  EXPECT_EQ(flyer->getFlightState(), cAircraftBase::kFalling);
  EXPECT_FLOAT_EQ(flyer->getCrashStrike().m_point.x, where.x);
  EXPECT_FLOAT_EQ(flyer->getScale(), 1.0f) << "the falling scale never ran";
  m_manager->update(1.0f / 60.0f);
  EXPECT_TRUE(m_manager->getUnits().empty());
}

TEST_F(AircraftTest, AFallThatNeverArrivesIsBoundedAndTheAircraftComesDown) {
  writeData("game/units_a.xml", "<doc><units>" + kFlyer + "</units></doc>");
  startBattle();
  cAircraftBase* flyer = plane(6, 1, 100.0f);
  cCrashStrike strike;
  strike.m_point = Engine::cVector2(900.0f, 600.0f);
  flyer->setCrashStrike(strike);
  // Falling speed 0: the simulated flyer never moves.
  flyer->takeDamage(1000.0f, Engine::cVector2(), iTarget::kDirectHit);
  m_manager->update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(flyer->computeFallTime(), cAircraftBase::kMaxFallTime);
  flyer->startFalling();
  run(cAircraftBase::kMaxFallTime - 1.0f);
  EXPECT_EQ(m_manager->getUnits().size(), 1u);
  run(2.0f);
  EXPECT_TRUE(m_manager->getUnits().empty()) << "the mission can end";
}

// The crash explodes among the enemy units around the crash point: each
// takes power x its class's coefficient, down to nine tenths at the edge of
// the unit's radius plus twice the flyer's; a class at 0 and a unit beyond
// the reach are untouched, and the crash is applied once.
TEST_F(AircraftTest, CrashExplosionHurtsTheUnitsAroundThePointOnce) {
  startBattle();
  cAircraftBase* flyer = plane(6, 1, 300.0f);
  cEnemyBase* nearSoldier = spawn(0, 1, 340.0f);
  cEnemyBase* heavy = spawn(3, 1, 380.0f);
  cEnemyBase* moto = spawn(1, 1, 300.0f);
  cEnemyBase* farSoldier = spawn(0, 1, 480.0f);
  cCrashStrike strike;
  strike.m_explode = true;
  strike.m_power = 5.0f;
  strike.m_coefficients.fill(1.0f);
  strike.m_coefficients[1] = 0.0f;
  strike.m_coefficients[3] = 0.5f;
  run(2.0f / 60.0f);  // on its path
  flyer->takeDamage(1000.0f, Engine::cVector2(), iTarget::kDirectHit);
  m_manager->update(1.0f / 60.0f);  // enters the fall: the crash point is where it is
  ASSERT_EQ(flyer->getFlightState(), cAircraftBase::kFalling);
  strike.m_point = flyer->getCrashStrike().m_point;
  flyer->setCrashStrike(strike);
  const float reach = 2.0f * flyer->getRadius();
  struct Expected {
    cEnemyBase* unit;
    float health;
  };
  std::vector<Expected> expected;
  for (cEnemyBase* unit : {nearSoldier, heavy, moto, farSoldier}) {
    const float d = (unit->getPosition() - strike.m_point).getLength();
    const float edge = unit->getRadius() + reach;
    const float c = strike.m_coefficients[unsigned(unit->getUnitId())];
    const float hurt = (c > 0.0f && d <= edge) ? 5.0f * c * (1.0f - 0.1f * d / edge) : 0.0f;
    expected.push_back({unit, unit->getHealth() - hurt});
  }
  ASSERT_LT(expected[0].health, nearSoldier->getHealth()) << "the fixture puts it in reach";
  ASSERT_LT(expected[1].health, heavy->getHealth());
  ASSERT_EQ(expected[3].health, farSoldier->getHealth()) << "the fixture puts it out of reach";

  m_manager->update(1.0f / 60.0f);
  EXPECT_EQ(std::count(m_manager->getUnits().begin(), m_manager->getUnits().end(), flyer), 0);
  for (const Expected& e : expected)
    EXPECT_NEAR(e.unit->getHealth(), e.health, 1e-3f) << "unit id " << e.unit->getUnitId();
  EXPECT_FLOAT_EQ(moto->getHealth(), moto->getMaxHealth()) << "coefficient 0: immune";
  m_manager->update(1.0f / 60.0f);
  EXPECT_NEAR(nearSoldier->getHealth(), expected[0].health, 1e-3f) << "one explosion only";
}

TEST_F(AircraftTest, PathFlightSpeedTweenSurvivesZeroStepsRadiiAndAccelerations) {
  writeData("game/units_a.xml", "<doc><units>" + kFlyer + "</units></doc>");
  startBattle();
  cAircraftBase* flyer = plane(6);
  run(0.5f);
  auto tween = flyer->getSpeedTween();
  ASSERT_TRUE(tween);
  m_manager->update(0.0f);
  EXPECT_EQ(flyer->getSpeedTween(), tween) << "a zero step keeps the previous tween";
  // Acceleration 0: the battle speed at once.
  EXPECT_FLOAT_EQ(flyer->updateSpeed(1.0f / 60.0f), 3.14159265f / 2.0f);
  // No circling radius: no division by zero.
  flyer->m_battleOffset = Engine::cVector2();
  run(0.1f);
  EXPECT_TRUE(std::isfinite(flyer->updateSpeed(0.0f)));
  // A step far longer than the circle allows: the ratio is clamped.
  flyer->m_battleOffset = Engine::cVector2(0.0f, 0.01f);
  run(0.1f);
  EXPECT_TRUE(std::isfinite(flyer->updateSpeed(0.0f)));
}

}  // namespace
