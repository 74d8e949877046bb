// Interceptors and their manager over real control towers: launch and
// patrol, the fight with an enemy aircraft and the return, falls and
// replacements, tower sale, destruction and replacement, and the save
// records.
#include <gtest/gtest.h>

#include <cmath>

#include "Battle/cSaveBuffer.h"
#include "Battle/enemies/cAircraftBase.h"
#include "InterceptorFixture.h"

namespace {

using interceptortest::controlTowerType;
using interceptortest::InterceptorFixture;

float distanceBetween(const Engine::cVector2& a, const Engine::cVector2& b) {
  return (a - b).getLength();
}

int interceptorUnitId(const char* name) { return cEnemyManager::getEnemyUnitIds().at(name); }

// Cells of the towers fixture (centres at 12 + 40c, 4 + 40r).
const Engine::cVector2 kNearCentre(412.0f, 284.0f);  // cell (10, 7)
const Engine::cVector2 kLeft(292.0f, 204.0f);        // cell (7, 5)
const Engine::cVector2 kRight(612.0f, 204.0f);       // cell (15, 5)
const Engine::cVector2 kCorner(92.0f, 84.0f);        // cell (2, 2)

TEST_F(InterceptorFixture, AnInterceptorGlidesInFromTheCornerAndCirclesItsTower) {
  startInterceptors(controlTowerType("radar"));
  cTowerBase* tower = addTower(kNearCentre);
  ASSERT_NE(tower, nullptr);
  const int t5 = tower->getTargetId();
  const Engine::cVector2 at5 = tower->getPosition();
  cInterceptor* plane = m_interceptors->createInterceptor(t5, false);
  ASSERT_NE(m_interceptors->getWorldNode(), nullptr);
  ASSERT_EQ(tower->getNode()->getTowerName(), "radar");
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->getPosition().x, -50.0f);
  step();  // takes the launch state: no movement yet
  EXPECT_EQ(plane->m_state, cInterceptor::kLaunch);
  EXPECT_EQ(plane->getPosition().y, -50.0f);
  const float glide = stepUntil([&] { return plane->m_state == cInterceptor::kPatrol; });
  EXPECT_NEAR(glide, 5.0f + 2.0f / 60.0f, 0.05f);
  // The glide ends on the patrol circle: tower plus the patrol offset.
  EXPECT_NEAR(plane->getPosition().x, at5.x, 0.01f);
  EXPECT_NEAR(plane->getPosition().y, at5.y + 70.0f, 0.01f);
  Engine::cVector2 previous = plane->getPosition();
  float travelled = 0.0f;
  for (int i = 0; i < 600; ++i) {
    step();
    EXPECT_NEAR(distanceBetween(plane->getPosition(), at5), 70.0f, 0.5f);
    travelled += distanceBetween(plane->getPosition(), previous);
    previous = plane->getPosition();
  }
  EXPECT_GT(travelled, 100.0f);  // it really flies round

  // A tower type without a definition, or an id the towers manager does not
  // hold, gets none.
  cTowerBase* none = addTower(kCorner, "none");
  ASSERT_NE(none, nullptr);
  ASSERT_EQ(none->getNode()->getTowerName(), "radar_a");
  EXPECT_EQ(m_interceptors->createInterceptor(none->getTargetId(), false), nullptr);
  EXPECT_EQ(m_interceptors->createInterceptor(99, false), nullptr);
}

TEST_F(InterceptorFixture, TakesAnAircraftFightsItAndReturnsToPatrolWhenItIsReleased) {
  startInterceptors(controlTowerType("radar"));
  cTowerBase* tower = addTower(kLeft);
  ASSERT_NE(tower, nullptr);
  const int t5 = tower->getTargetId();
  const Engine::cVector2 at5 = tower->getPosition();
  cInterceptor* first = m_interceptors->createInterceptor(t5, false);
  cInterceptor* second = m_interceptors->createInterceptor(t5, true);
  stepUntil([&] { return first->m_state == cInterceptor::kPatrol; });
  cEnemyBase* unit = spawn(interceptorUnitId("fighter"), 1, 150.0f);
  auto* aircraft = static_cast<cAircraftBase*>(unit);
  step();

  EXPECT_TRUE(m_interceptors->hasIdleInterceptor(t5));
  m_interceptors->setTarget(t5, aircraft, false);
  EXPECT_EQ(first->m_nextState, cInterceptor::kApproach);
  EXPECT_EQ(m_interceptors->findInterceptorOnTarget(t5, aircraft), first);
  EXPECT_EQ(aircraft->getAimingTower(), t5);
  // Aimed at already: nobody else takes it.
  m_interceptors->setTarget(t5, aircraft, false);
  EXPECT_EQ(second->getTargetAircraftId(), -1);

  const float toFight = stepUntil([&] { return first->m_state == cInterceptor::kDogfight; });
  ASSERT_GE(toFight, 0.0f);
  stepUntil([&] { return false; }, 2.0f);
  EXPECT_EQ(aircraft->getFlightState(), cAircraftBase::kDogfight);
  EXPECT_EQ(first->m_state, cInterceptor::kDogfight);

  // The aircraft is let go (it left): the interceptor flies its way back.
  m_interceptors->setTarget(t5, aircraft, true);
  EXPECT_EQ(first->m_nextState, cInterceptor::kReturn);
  EXPECT_TRUE(aircraft->isNotAimedAt());
  const float back = stepUntil([&] { return first->m_state == cInterceptor::kPatrol; }, 60.0f);
  ASSERT_GE(back, 0.0f);
  step();
  EXPECT_NEAR(distanceBetween(first->getPosition(), at5), 70.0f, 5.5f);
  // Released, it can be assigned again.
  m_interceptors->setTarget(t5, aircraft, false);
  EXPECT_GE(first->getTargetAircraftId() + second->getTargetAircraftId(), 0);
}

class InterceptorFallTest : public InterceptorFixture,
                            public ::testing::WithParamInterface<bool> {};

TEST_P(InterceptorFallTest, AShotDownInterceptorCrashesAndIsReplacedUnlessItsTowerIsDead) {
  {
    const bool dead = GetParam();
    startInterceptors(controlTowerType("radar"));
    cTowerBase* tower = addTower(kLeft);
    ASSERT_NE(tower, nullptr);
    const int t5 = tower->getTargetId();
    cInterceptor* plane = m_interceptors->createInterceptor(t5, false);
    stepUntil([&] { return plane->m_state == cInterceptor::kPatrol; });
    plane->takeDamage(60.0f, {}, 0);
    EXPECT_EQ(plane->getHealthPercent(), 40);
    EXPECT_EQ(plane->m_nextState, cInterceptor::kNone);
    plane->takeDamage(60.0f, {}, 0);
    EXPECT_EQ(plane->m_nextState, cInterceptor::kFall);
    plane->takeDamage(60.0f, {}, 0);  // nothing more at 0
    EXPECT_EQ(plane->getHealth(), 0.0f);
    if (dead) {
      // Destroyed: the towers manager files it with the dead towers.
      tower->takeDamage(1.0e6f, tower->getPosition(), 0);
      m_towers->update(1.0f / 60.0f);
      ASSERT_TRUE(m_towers->isDeadTower(tower));
    }
    // No enemies and no rolls: it comes down where it is, in the step after
    // it starts falling, and is replaced in that same pass.
    step();
    EXPECT_EQ(plane->m_state, cInterceptor::kFall);
    step();
    const auto& left = m_interceptors->getInterceptors();
    if (dead) {
      EXPECT_TRUE(left.empty());
    } else {
      ASSERT_EQ(left.size(), 1u);
      cInterceptor* replacement = left.begin()->second;
      EXPECT_TRUE(replacement->m_delayedLaunch);
      // It waits its launch delay at the entry corner before it glides.
      stepUntil([&] { return false; }, 1.9f);
      EXPECT_EQ(replacement->getPosition().x, -50.0f);
      stepUntil([&] { return false; }, 0.3f);
      EXPECT_GT(replacement->getPosition().x, -50.0f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Towers, InterceptorFallTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "DeadTower" : "StandingTower";
                         });

TEST_F(InterceptorFixture, AFallThatCannotArriveIsBoundedAndEndsWhereItIs) {
  // Sure to explode among enemies, but with no falling speed at all.
  startInterceptors(controlTowerType(
      "radar", "falling_speed=0 0 0;acceleration_falling_speed=0 0 0", "explode_chance=\"1 1 1\""));
  cTowerBase* tower = addTower(kLeft);
  ASSERT_NE(tower, nullptr);
  const int t5 = tower->getTargetId();
  const Engine::cVector2 at5 = tower->getPosition();
  cInterceptor* plane = m_interceptors->createInterceptor(t5, false);
  stepUntil([&] { return plane->m_state == cInterceptor::kPatrol; });
  // A tank on the road below the tower, well within the crash search.
  cPath* road = m_world->getPathById(1);
  spawn(interceptorUnitId("tank_light"), 1, float(road->findNearestSample(at5.x, 404.0f)));
  step();
  plane->takeDamage(1000.0f, {}, 0);
  step();
  ASSERT_EQ(plane->m_state, cInterceptor::kFall);
  const Engine::cVector2 stuck = plane->getPosition();
  EXPECT_GT(distanceBetween(plane->getCrash().m_point, stuck), 5.0f);
  EXPECT_TRUE(plane->getCrash().m_explode);
  // Told apart from its replacement by its id: the replacement is made as
  // the plane is deleted and may well be given the plane's address.
  const int planeId = plane->getTargetId();
  const float down = stepUntil(
      [&] {
        return m_interceptors->getInterceptors().size() != 1 ||
               m_interceptors->getInterceptors().begin()->second->getTargetId() != planeId;
      },
      70.0f);
  EXPECT_NEAR(down, 60.0f, 0.1f);
}

TEST_F(InterceptorFixture, SellingDeletesDestructionDropsAndAnUpgradeMovesTheInterceptors) {
  startInterceptors(controlTowerType("radar") + controlTowerType("radar_b"));
  cTowerBase* tower = addTower(kLeft);
  ASSERT_NE(tower, nullptr);
  const int t5 = tower->getTargetId();
  const int t8 = addTower(kRight)->getTargetId();
  cInterceptor* plane = m_interceptors->createInterceptor(t5, false);
  m_interceptors->createInterceptor(t8, false);
  stepUntil([&] { return plane->m_state == cInterceptor::kPatrol; });
  stepUntil([&] { return false; }, 1.0f);
  const Engine::cVector2 at = plane->getPosition();

  // Tower 5 becomes tower 6 (node b, two planes): the flight goes on.
  cTowerBase* next = addTower(kCorner, "b", 1);
  ASSERT_NE(next, nullptr);
  const int t6 = next->getTargetId();
  m_interceptors->rebuildTowerInterceptors(t5, t6);
  EXPECT_EQ(m_interceptors->collectTowerInterceptors(t5).size(), 0u);
  const auto moved = m_interceptors->collectTowerInterceptors(t6);
  ASSERT_EQ(moved.size(), 2u);
  // The plane the new level adds comes first, undelayed, then the one moved.
  cInterceptor* added = moved.begin()->second;
  cInterceptor* heir = std::next(moved.begin())->second;
  EXPECT_FALSE(added->m_delayedLaunch);
  EXPECT_EQ(added->m_nextState, cInterceptor::kLaunch);
  EXPECT_EQ(heir->m_state, cInterceptor::kPatrol);
  EXPECT_EQ(heir->getPosition().x, at.x);
  EXPECT_EQ(heir->getPosition().y, at.y);
  EXPECT_EQ(heir->getHealth(), 100.0f);  // level 0's health carried to level 1
  // An aircraft comes by: the idle plane first in the tower's order takes it.
  cEnemyBase* unit = spawn(interceptorUnitId("fighter"), 1, 150.0f);
  m_interceptors->setTarget(t6, static_cast<cAircraftBase*>(unit), false);
  EXPECT_GE(added->getTargetAircraftId(), 0);
  EXPECT_EQ(heir->getTargetAircraftId(), -1);
  m_interceptors->setTarget(t6, static_cast<cAircraftBase*>(unit), true);

  m_interceptors->detachTowerInterceptors(t6);
  for (auto& entry : m_interceptors->collectTowerInterceptors(t6))
    EXPECT_EQ(entry.second->m_nextState, cInterceptor::kFall);
  m_interceptors->removeTowerInterceptors(t8);
  EXPECT_EQ(m_interceptors->collectTowerInterceptors(t8).size(), 0u);
  EXPECT_EQ(m_interceptors->getInterceptors().size(), 2u);
}

// A plane chasing an aircraft moves to the upgraded tower with its flight
// even when the enemies are gone (no enemy manager to tell).
TEST_F(InterceptorFixture, AnUpgradeWithoutEnemiesStillMovesTheFlight) {
  startInterceptors(controlTowerType("radar") + controlTowerType("radar_b"));
  cTowerBase* tower = addTower(kLeft);
  ASSERT_NE(tower, nullptr);
  const int t5 = tower->getTargetId();
  cInterceptor* plane = m_interceptors->createInterceptor(t5, false);
  stepUntil([&] { return plane->m_state == cInterceptor::kPatrol; });
  cEnemyBase* unit = spawn(interceptorUnitId("fighter"), 1, 150.0f);
  step();
  m_interceptors->setTarget(t5, static_cast<cAircraftBase*>(unit), false);
  ASSERT_GE(plane->getTargetAircraftId(), 0);
  stepUntil([&] { return false; }, 0.5f);
  const Engine::cVector2 at = plane->getPosition();
  const int state = plane->m_state;
  const float health = plane->getHealth();
  dropEnemies();

  cTowerBase* next = addTower(kCorner, "a", 1);
  ASSERT_NE(next, nullptr);
  const int t6 = next->getTargetId();
  m_interceptors->rebuildTowerInterceptors(t5, t6);
  const auto moved = m_interceptors->collectTowerInterceptors(t6);
  ASSERT_EQ(moved.size(), 2u);
  cInterceptor* heir = std::next(moved.begin())->second;
  EXPECT_EQ(heir->getPosition().x, at.x);
  EXPECT_EQ(heir->getPosition().y, at.y);
  EXPECT_EQ(heir->m_state, state);
  EXPECT_EQ(heir->getHealth(), health);
}

// Save, restore into a fresh interceptor, save again: the same bytes, of
// the length the tweens present give.
TEST_F(InterceptorFixture, RecordsRestoreAndSaveAgainToTheSameBytes) {
  startInterceptors(controlTowerType("radar"));
  cTowerBase* tower = addTower(kLeft);
  ASSERT_NE(tower, nullptr);
  const int t5 = tower->getTargetId();
  struct sCase {
    const char* name;
    float seconds;  // flown before the save
    bool shotDown;
    unsigned tweens;
  };
  const sCase cases[] = {
      {"launching", 1.0f, false, 2},   // the two glide tweens
      {"patrolling", 7.0f, false, 1},  // the speed tween
      {"falling", 7.0f, true, 2},      // speed and scale tweens
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_interceptors->clear();
    cInterceptor* plane = m_interceptors->createInterceptor(t5, false);
    stepUntil([&] { return false; }, c.seconds);
    if (c.shotDown) {
      plane->takeDamage(1000.0f, {}, 0);
      step();
    }
    cSaveBuffer first;
    plane->save(&first);
    EXPECT_EQ(first.bytes().size(),
              cInterceptor::kRecordSize + c.tweens * cInterceptor::kTweenSize);
    first.seek(0, Engine::kSeekSet);
    cInterceptor* copy = m_interceptors->restoreInterceptor(t5, &first);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPosition().x, plane->getPosition().x);
    cSaveBuffer second;
    copy->save(&second);
    EXPECT_EQ(second.bytes(), first.bytes());
  }

  // A record whose tower has no definition is read through all the same.
  cInterceptor* plane = m_interceptors->createInterceptor(t5, false);
  cSaveBuffer stream;
  plane->save(&stream);
  plane->save(&stream);
  stream.seek(0, Engine::kSeekSet);
  cTowerBase* none = addTower(kCorner, "none");
  ASSERT_NE(none, nullptr);
  const int t6 = none->getTargetId();
  EXPECT_EQ(m_interceptors->restoreInterceptor(t6, &stream), nullptr);
  EXPECT_NE(m_interceptors->restoreInterceptor(t5, &stream), nullptr);
  EXPECT_EQ(std::uint32_t(stream.seek(0, Engine::kSeekCur)), stream.getSize());
}

TEST_F(InterceptorFixture, ARestoredFighterHasNoTargetAndReturnsToPatrol) {
  startInterceptors(controlTowerType("radar"));
  cTowerBase* tower = addTower(kLeft);
  ASSERT_NE(tower, nullptr);
  const int t5 = tower->getTargetId();
  cInterceptor* plane = m_interceptors->createInterceptor(t5, false);
  stepUntil([&] { return plane->m_state == cInterceptor::kPatrol; });
  cEnemyBase* unit = spawn(interceptorUnitId("fighter"), 1, 150.0f);
  step();
  m_interceptors->setTarget(t5, static_cast<cAircraftBase*>(unit), false);
  stepUntil([&] { return plane->m_state == cInterceptor::kDogfight; });
  ASSERT_EQ(plane->m_state, cInterceptor::kDogfight);
  cSaveBuffer record;
  plane->save(&record);
  record.seek(0, Engine::kSeekSet);
  cInterceptor* restored = m_interceptors->restoreInterceptor(t5, &record);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->getTargetAircraftId(), -1);
  EXPECT_EQ(restored->m_nextState, cInterceptor::kReturn);
  // Nothing of the fight is left: it heads back and patrols.
  const float back = stepUntil([&] { return restored->m_state == cInterceptor::kPatrol; }, 60.0f);
  EXPECT_GE(back, 0.0f);
}

TEST_F(InterceptorFixture, DegenerateFlightNumbersGiveFiniteSpeeds) {
  // No patrol radius and no accelerations: the launch exit's chord formula
  // and every ramp would divide by zero.
  startInterceptors(controlTowerType("radar",
                                     "patrolling_radius=0,0;acceleration_patrolling_speed=0;"
                                     "acceleration_to_target_speed_deg=0 0 0"));
  cTowerBase* tower = addTower(kLeft);
  ASSERT_NE(tower, nullptr);
  const int t5 = tower->getTargetId();
  cInterceptor* plane = m_interceptors->createInterceptor(t5, false);
  stepUntil([&] { return plane->m_state == cInterceptor::kPatrol; });
  step();
  ASSERT_TRUE(plane->getSpeedTween());
  // Acceleration 0: the patrol speed at once.
  EXPECT_NEAR(plane->updateSpeed(0.0f), 60.0f * 0.017453292f, 1e-5f);
  EXPECT_TRUE(std::isfinite(plane->getPosition().x));
}

}  // namespace
