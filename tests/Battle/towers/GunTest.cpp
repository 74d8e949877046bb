// Tower guns: bursts and reloads, turning, barrels, the pause, and the
// control tower's sweep.
#include <cmath>

#include "Battle/towers/cControlTowerGun.h"
#include "Battle/towers/cGun.h"
#include "TowersFixture.h"

namespace towerstest {
namespace {

struct BurstRow {
  const char* name;
  const char* attributes;  // of the gun element
  float attackSpeed;
  bool paused;
  int steps;   // of 1/60 s
  int shots;
};

class GunBurstTest : public TowersFixture, public ::testing::WithParamInterface<BurstRow> {};

// Bullets of "drift" fly 1 unit a second, so every shot stays in the list.
TEST_P(GunBurstTest, ShotsFollowReloadAndBurst) {
  const BurstRow row = GetParam();
  startTowers(towersFile(std::string("bullet_name=\"drift\" ") + row.attributes));
  root(0)->m_attackSpeed.fill(row.attackSpeed);
  cTowerBase* tower = build(0, cell(5, 9));
  ASSERT_NE(tower, nullptr);
  tower->setLevel(0);
  cEnemyBase* soldier = spawn(0);
  soldier->setPosition(Engine::cVector2(300, 404));
  m_state->m_paused = row.paused;
  for (int i = 0; i < row.steps; ++i) {
    m_towers->update(1.0f / 60.0f);
    m_bullets->update(1.0f / 60.0f);
  }
  EXPECT_EQ(int(m_bullets->getBullets().size()), row.shots);
}

INSTANTIATE_TEST_SUITE_P(
    Rhythm, GunBurstTest,
    ::testing::Values(
        // One bullet per reload period (0.5 s), the first at once.
        BurstRow{"OnePerReload", "rotation_speed=\"3600\"", 2.0f, false, 60, 2},
        // Three bullets 0.1 s apart per reload period.
        BurstRow{"BurstsOfThree",
                 "rotation_speed=\"3600\" bullet_count_per_time=\"3 3 3\"", 2.0f, false, 60, 6},
        // The reload (0.1 s) runs out during the burst (delays 0.3 s): each
        // time an extra shot at once, and the burst's count goes on.
        BurstRow{"ReloadShorterThanBurst",
                 "rotation_speed=\"3600\" bullet_count_per_time=\"3 3 3\""
                 " next_bullet_delay=\"0.3 0.3 0.3\"",
                 10.0f, false, 30, 5},
        BurstRow{"NeverTurnsNeverFires", "rotation_speed=\"0\"", 2.0f, false, 120, 0},
        BurstRow{"PausedFiresNothing", "rotation_speed=\"3600\"", 2.0f, true, 120, 0},
        // A speed of 0 in the data is taken as 1 (logged): one per second.
        BurstRow{"ZeroAttackSpeedIsOne", "rotation_speed=\"3600\"", 0.0f, false, 90, 2}),
    [](const auto& info) { return std::string(info.param.name); });

class GunTest : public TowersFixture {};

// The default speed of 15 turns at most 3 x dt a step; within 5 degrees of
// the target the turret reports it is aimed.
TEST_F(GunTest, TurningStepsAndTolerance) {
  startTowers(towersFile("bullet_name=\"drift\""));
  cGun* gun = build(0, cell(5, 9))->getGuns().front();
  EXPECT_FLOAT_EQ(gun->getRotationSpeed(), 15.0f);
  gun->setTargetAngle(1.0f);
  gun->setAngle(0.0f);
  EXPECT_FALSE(gun->turn(0.01f));
  EXPECT_NEAR(gun->getAngle(), 0.03f, 1e-6f);
  gun->setAngle(1.0f - 0.08f);  // 4.6 degrees short
  EXPECT_TRUE(gun->turn(0.01f));
}

// A huge turning speed is cut when read: the turning loop stays bounded.
TEST_F(GunTest, HugeRotationSpeedIsCut) {
  startTowers(towersFile("bullet_name=\"drift\" rotation_speed=\"1e30\""));
  cGun* gun = build(0, cell(5, 9))->getGuns().front();
  EXPECT_FLOAT_EQ(gun->getRotationSpeed(), cGun::kMaxRotationSpeed);
  gun->setTargetAngle(2.0f);
  gun->turn(1.0f / 60.0f);
  EXPECT_NEAR(gun->getAngle(), 2.0f, 0.1f);
}

// With a first fire effect consecutive bullets leave from mirrored barrels;
// without one always from the same point.
TEST_F(GunTest, BarrelsAlternateOnlyWithAFireEffect) {
  startTowers(towersFile(
      "bullet_name=\"drift\" rotation_speed=\"3600\" position=\"10,4\" "
      "bullet_count_per_time=\"2 2 2\""));
  cTowerBase* tower = build(0, cell(5, 9));
  cEnemyBase* soldier = spawn(0);
  soldier->setPosition(Engine::cVector2(tower->getPosition().x + 60, tower->getPosition().y));
  for (int i = 0; i < 12; ++i) {
    m_towers->update(1.0f / 60.0f);
    m_bullets->update(1.0f / 60.0f);
  }
  ASSERT_EQ(m_bullets->getBullets().size(), 2u);
  const Engine::cVector2 a = m_bullets->getBullets().front()->getStartPoint();
  const Engine::cVector2 b = m_bullets->getBullets().back()->getStartPoint();
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);  // no effect named "fire_name": no mirroring
  EXPECT_NEAR((a - tower->getPosition()).getLength(), std::sqrt(116.0f), 1e-3f);
}

// The radar sweeps a small then a big sector, each in a newly drawn
// direction, and never fires.
TEST_F(GunTest, ControlTowerGunSweeps) {
  startTowers();
  cTowerBase* radar = build(1, cell(5, 9));
  auto* gun = dynamic_cast<cControlTowerGun*>(radar->getGuns().front());
  ASSERT_NE(gun, nullptr);
  EXPECT_FALSE(gun->isBigPhase());
  // 15 degrees a second: the 30-degree small sweep takes 2 s.
  for (int i = 0; i < 121; ++i) gun->update(1.0f / 60.0f);
  EXPECT_TRUE(gun->isBigPhase());
  EXPECT_LT(gun->getSwept(), 0.01f);
  EXPECT_TRUE(m_bullets->getBullets().empty());
}

}  // namespace
}  // namespace towerstest
