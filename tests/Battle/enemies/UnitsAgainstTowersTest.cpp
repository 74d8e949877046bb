// Enemy units against real towers: the cannons of ground units search the
// towers manager within their sector and fire enemy bullets of the bullets
// manager; an aircraft's cannons aim at a tower or at the interceptor of the
// control tower that attacks it, and its dogfight is with that interceptor.
#include <gtest/gtest.h>

#include <cmath>

#include "../towers/TowersFixture.h"
#include "Battle/enemies/cAircraftBase.h"
#include "Battle/enemies/cCannon.h"
#include "Battle/enemies/cInterceptor.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "InterceptorFixture.h"

namespace {

class UnitsAgainstTowersTest : public towerstest::TowersFixture {
 protected:
  void TearDown() override {
    delete m_interceptors;
    m_interceptors = nullptr;
    TowersFixture::TearDown();
  }
  // The units of the test, the towers unlocked, and the interceptors of
  // the radar tree (the control tower, type 1).
  void start(const std::string& units) {
    std::string types;
    for (const char* name : {"radar", "radar_a", "radar_b"})
      types += interceptortest::controlTowerType(name);
    writeData("game/interceptors.xml",
              "<doc><worlds><world world_number=\"7\">" + types + "</world></worlds></doc>");
    startTowers(towerstest::towersFile(), units);
    unlockAll();
    m_interceptors = new cInterceptorsManager();
  }
  int unitId(const char* name) const { return cEnemyManager::getEnemyUnitIds().at(name); }
  std::size_t enemyBullets() const { return m_bullets->getBullets().size(); }
  // Steps of the enemies alone: no tower fires, no interceptor moves.
  void runEnemies(float seconds) {
    for (int i = 0, n = int(seconds * 60.0f + 0.5f); i < n; ++i) m_enemies->update(1.0f / 60.0f);
  }

  cInterceptorsManager* m_interceptors = nullptr;
};

// A self-propelled gun whose one cannon looks `half` degrees either side of
// its heading.
std::string spg(int half) {
  return "<spg internal_id=\"4\" kind=\"1\" speed=\"30\" health=\"50\""
         " time_stop_before_shoot=\"1\" self_radius=\"10\"><base/><cannons>"
         "<c aiming_type=\"sau\" attack_radius=\"200\" half_attack_sector=\"" +
         std::to_string(half) +
         "\" attack_speed=\"1\" bullet_name=\"enemy_shell\"/></cannons></spg>";
}

TEST_F(UnitsAgainstTowersTest, UnitCannonsFindTowersInTheirSectorAndHoldTheUnit) {
  start(spg(20));
  // A radar (it fires nothing) 40 units off the road: it comes into the
  // cannon's reach while inside its sector.
  ASSERT_NE(build(1, cell(6, 9)), nullptr);
  cEnemyBase* unit = spawn(unitId("spg"));
  // Drives until the tower comes into range and the unit stops.
  float last = unit->getPathProgress();
  int steps = 0;
  for (; steps < 60 * 20; ++steps) {
    runEnemies(1.0f / 60.0f);
    if (unit->getPathProgress() == last) break;
    last = unit->getPathProgress();
  }
  ASSERT_LT(steps, 60 * 20);
  EXPECT_GT(last, 0.0f);
  EXPECT_EQ(enemyBullets(), 0u) << "held for its stop time first";
  int held = 1;
  while (unit->getPathProgress() == last && held < 600) {
    runEnemies(1.0f / 60.0f);
    ++held;
  }
  EXPECT_NEAR(float(held) / 60.0f, 1.0f, 0.05f) << "time_stop_before_shoot";
  runEnemies(0.1f);
  EXPECT_GE(enemyBullets(), 1u);
}

// A tower 120 units off the road is within the cannon's reach only at more
// than 20 degrees from the heading: a 20-degree cannon drives past it, a
// 60-degree one stops for it and fires.
class UnitsAgainstTowersSectorTest : public UnitsAgainstTowersTest,
                                     public ::testing::WithParamInterface<int> {};

TEST_P(UnitsAgainstTowersSectorTest, ATowerOutsideTheSectorIsNotFound) {
  const int half = GetParam();
  start(spg(half));
  ASSERT_NE(build(1, cell(6, 7)), nullptr);
  cEnemyBase* unit = spawn(unitId("spg"));
  bool stopped = false;
  float last = unit->getPathProgress();
  for (int i = 0; i < 60 * 20 && !stopped; ++i) {
    runEnemies(1.0f / 60.0f);
    stopped = unit->getPathProgress() == last;
    last = unit->getPathProgress();
  }
  EXPECT_EQ(stopped, half == 60);
  runEnemies(1.5f);
  EXPECT_EQ(enemyBullets() > 0, half == 60);
}

INSTANTIATE_TEST_SUITE_P(HalfSectors, UnitsAgainstTowersSectorTest, ::testing::Values(20, 60));

const std::string kFlyer =
    "<flyer internal_id=\"4\" kind=\"2\" speed=\"60\" health=\"50\" self_radius=\"12\""
    " path_deviation=\"0\" battle_speed_deg=\"90\" aim_slow_coefficient=\"0.5\""
    " acceleration_to_battle_speed_deg=\"0\" falling_speed=\"0\" acceleration_falling_speed=\"0\""
    " scale_max=\"1\" scale_min=\"0.5\"><base/>"
    "<cannons><main type=\"0\" aiming_type=\"sau\" attack_radius=\"100\"/>"
    "<second type=\"1\" aiming_type=\"sau\" attack_radius=\"100\" half_attack_sector=\"180\"/>"
    "<none aiming_type=\"sau\"/><odd type=\"5\"/></cannons></flyer>";

TEST_F(UnitsAgainstTowersTest, AircraftCannonsByTypeAndWhatEachAimsAt) {
  start(kFlyer);
  cTowerBase* radar = build(1, cell(6, 6));
  ASSERT_NE(radar, nullptr);
  auto* flyer = static_cast<cAircraftBase*>(spawn(unitId("flyer")));
  ASSERT_EQ(flyer->getCannons().size(), 2u) << "only types 0 and 1 make cannons";
  cCannon* main =
      flyer->getCannons()[0]->getRole() == 0 ? flyer->getCannons()[0] : flyer->getCannons()[1];
  cCannon* second =
      main == flyer->getCannons()[0] ? flyer->getCannons()[1] : flyer->getCannons()[0];
  const Engine::cVector2 near = radar->getPosition() - Engine::cVector2(50.0f, 0.0f);
  EXPECT_EQ(flyer->findCannonTarget(near, 100.0f, main), nullptr);
  EXPECT_EQ(flyer->findCannonTarget(near, 100.0f, second), radar);
  // The radar's interceptor takes the aircraft: the main cannon aims at it.
  m_interceptors->setTarget(radar->getTargetId(), flyer, false);
  ASSERT_EQ(flyer->getAimingTower(), radar->getTargetId());
  cInterceptor* interceptor =
      m_interceptors->collectTowerInterceptors(radar->getTargetId()).begin()->second;
  EXPECT_EQ(flyer->findCannonTarget(near, 100.0f, main), interceptor);
}

TEST_F(UnitsAgainstTowersTest, DogfightThenTheLoopBringsItBackOntoItsPath) {
  start(kFlyer);
  cTowerBase* radar = build(1, cell(6, 6));
  ASSERT_NE(radar, nullptr);
  // Engaged before its first step along the path: it still gets going.
  auto* flyer = static_cast<cAircraftBase*>(spawn(unitId("flyer"), 200.0f));
  m_interceptors->setTarget(radar->getTargetId(), flyer, false);
  m_enemies->requestAircraftState(flyer, cAircraftBase::kDogfight);
  runEnemies(0.5f);
  EXPECT_EQ(flyer->getFlightState(), cAircraftBase::kDogfight);
  const float progress = flyer->getPathProgress();
  runEnemies(3.0f);
  EXPECT_FLOAT_EQ(flyer->getPathProgress(), progress) << "the path stands still in a dogfight";
  m_enemies->setAircraftAimedBy(flyer, -1, true);
  m_enemies->requestAircraftState(flyer, cAircraftBase::kReturn);
  bool back = false;
  for (int i = 0; i < 60 * 30 && !back; ++i) {
    runEnemies(1.0f / 60.0f);
    back = flyer->getFlightState() == cAircraftBase::kPathFlight;
    ASSERT_TRUE(std::isfinite(flyer->getPosition().x));
  }
  EXPECT_TRUE(back);
  runEnemies(0.5f);
  EXPECT_GT(flyer->getPathProgress(), progress);
}

// The enemy manager unlists an aircraft before deleting it; its destructor
// lets the interceptor that attacked it go.
TEST_F(UnitsAgainstTowersTest, AKilledAircraftIsUnlistedAndReleasesItsInterceptor) {
  start("");
  cTowerBase* radar = build(1, cell(6, 6));
  ASSERT_NE(radar, nullptr);
  cEnemyBase* plane = spawn(unitId("fighter"), 300.0f);
  m_interceptors->setTarget(radar->getTargetId(), static_cast<cAircraftBase*>(plane), false);
  cInterceptor* interceptor =
      m_interceptors->collectTowerInterceptors(radar->getTargetId()).begin()->second;
  ASSERT_EQ(interceptor->getTargetAircraftId(), plane->getTargetId());
  plane->takeDamage(1000.0f, Engine::cVector2(), iTarget::kDirectHit);
  runEnemies(0.1f);
  EXPECT_TRUE(m_enemies->getUnits().empty());
  EXPECT_EQ(interceptor->getTargetAircraftId(), -1);
  EXPECT_EQ(interceptor->m_nextState, cInterceptor::kReturn);
}

}  // namespace
