// Interceptors of real control towers: the towers manager builds, upgrades,
// replaces, sells and loses control towers, and the interceptors follow.
#include <gtest/gtest.h>

#include "../towers/TowersFixture.h"
#include "Battle/enemies/cAircraftBase.h"
#include "Battle/enemies/cInterceptor.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "InterceptorFixture.h"

namespace {

// Fixture whose SetUp has towers, unlocks and interceptors ready before a test body runs. Tests
// build a control tower, advance time with play(), and find its planes through the tower's target
// id, the key the interceptors manager files them under.
class InterceptorTowerTest : public towerstest::TowersFixture {
 protected:
  void SetUp() override {
    TowersFixture::SetUp();
    startTowers();
    unlockAll();
    startInterceptors();
  }
  // Runs whole 60 Hz frames, the towers' step first and the interceptors after it. Adding 0.5
  // before the cut to int rounds to the nearest frame: 1/60 s gives int(1.5) = 1 frame, 0.5 s
  // gives int(30.5) = 30.
  void play(float seconds) {
    for (int i = 0, n = int(seconds * 60.0f + 0.5f); i < n; ++i) {
      step(1.0f / 60.0f);
      m_interceptors->update(1.0f / 60.0f);
    }
  }
  std::size_t planesOf(cTowerBase* tower) const {
    return m_interceptors->collectTowerInterceptors(tower->getTargetId()).size();
  }
};

TEST_F(InterceptorTowerTest, AControlTowerFliesItsLevelsPlanesAndAnUpgradeMovesThem) {
  cTowerBase* radar = build(1, cell(6, 6));
  ASSERT_NE(radar, nullptr);
  EXPECT_EQ(planesOf(radar), 1u);
  play(6.0f);
  cInterceptor* first = m_interceptors->collectTowerInterceptors(radar->getTargetId()).begin()->second;
  EXPECT_EQ(first->m_state, cInterceptor::kPatrol);
  EXPECT_NEAR((first->getPosition() - radar->getPosition()).getLength(), 70.0f, 1.0f);
  radar->setLevel(2);
  EXPECT_EQ(planesOf(radar), 3u);

  // At the top of its node the tower becomes its child: a new tower object
  // with a new id, and the flying planes go on under it.
  radar->fillExperience();
  // Copied by value before the upgrade, so the position can be compared afterwards without reading
  // the old plane again.
  const Engine::cVector2 at = first->getPosition();
  m_towers->upgradeTower(radar, true);
  ASSERT_EQ(m_towers->getTowers().size(), 1u);
  cTowerBase* child = m_towers->getTowers().front();
  ASSERT_NE(child, radar);
  // The count under the child's id equals the whole container's size, so no plane is still filed
  // under the old tower's id.
  EXPECT_EQ(m_interceptors->getInterceptors().count(child->getTargetId()),
            m_interceptors->getInterceptors().size());
  cInterceptor* heir = m_interceptors->collectTowerInterceptors(child->getTargetId()).begin()->second;
  EXPECT_EQ(heir->m_state, cInterceptor::kPatrol);
  // Exact equality works because no frame is played between the copy and this check.
  EXPECT_EQ(heir->getPosition().x, at.x);

  // Sold: every plane goes at once.
  m_towers->selectTower(child);
  // Takes no tower argument, so the child has to be selected first.
  m_towers->sellTower();
  EXPECT_TRUE(m_interceptors->getInterceptors().empty());
}

TEST_F(InterceptorTowerTest, ADestroyedTowersPlanesFallAndAreNotReplaced) {
  cTowerBase* radar = build(1, cell(6, 6));
  ASSERT_NE(radar, nullptr);
  play(6.0f);
  radar->takeDamage(100000.0f, radar->getPosition(), 0);
  play(1.0f / 60.0f);
  ASSERT_TRUE(m_towers->isDeadTower(radar));
  ASSERT_EQ(m_interceptors->getInterceptors().size(), 1u);
  cInterceptor* plane = m_interceptors->getInterceptors().begin()->second;
  // One frame after the hit the fall may have begun or only be queued as the next state; both
  // count.
  EXPECT_TRUE(plane->m_state == cInterceptor::kFall || plane->m_nextState == cInterceptor::kFall);
  play(10.0f);
  EXPECT_TRUE(m_interceptors->getInterceptors().empty());
}

// An aircraft that goes while interceptors attack it lets them go.
TEST_F(InterceptorTowerTest, AnAircraftGoneUnderAttackReleasesItsInterceptors) {
  cTowerBase* radar = build(1, cell(6, 6));
  ASSERT_NE(radar, nullptr);
  play(6.0f);
  cEnemyBase* aircraft = spawn(cEnemyManager::getEnemyUnitIds().at("fighter"), 300.0f);
  ASSERT_NE(aircraft, nullptr);
  m_interceptors->setTarget(radar->getTargetId(), static_cast<cAircraftBase*>(aircraft), false);
  cInterceptor* plane =
      m_interceptors->collectTowerInterceptors(radar->getTargetId()).begin()->second;
  ASSERT_EQ(plane->getTargetAircraftId(), aircraft->getTargetId());
  aircraft->takeDamage(1.0e6f, Engine::cVector2(), iTarget::kDirectHit);
  // Stops on the first frame without the aircraft, or after 600 frames (10 s), so the target id is
  // checked before any further update.
  for (int i = 0; i < 600 && m_enemies->contains(aircraft); ++i) play(1.0f / 60.0f);
  ASSERT_FALSE(m_enemies->contains(aircraft));
  EXPECT_EQ(plane->getTargetAircraftId(), -1);
  play(0.5f);
  EXPECT_NE(plane->m_state, cInterceptor::kDogfight);
}

}  // namespace
