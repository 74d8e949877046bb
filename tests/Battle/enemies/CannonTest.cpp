// Unit cannons: burst rhythm, the stop time before a new target, reload,
// aiming strategies and the raw sector test, firing real enemy bullets of
// the bullets manager at tower stand-ins.
#include <cmath>

#include "Battle/enemies/cCannon.h"
#include "EnemyFixture.h"
#include "Engine/cXML.h"
#include "Gfx/math/cMatrix.h"
#include "Battle/towers/cBulletBase.h"
#include "Battle/towers/cBulletsManager.h"

using namespace enemytest;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class CannonTest : public EnemyFixture {
 protected:
  // The battle with its bullets manager: the enemy "shell" has power 10 (a
  // hit power of 1 keeps it) and flies too slowly to land in a test.
  void startWithBullets() {
    writeData("game/bullets.xml", "<b><shell power=\"10\" speed=\"1\"><bullet/></shell></b>");
    startBattle();
    m_bullets = std::make_unique<cBulletsManager>();
  }
  void TearDown() override {
    m_bullets.reset();
    EnemyFixture::TearDown();
  }
  std::size_t bulletsFired() const { return m_bullets->getBullets().size(); }
  std::unique_ptr<cCannon> makeCannon(const std::string& attributes) {
    m_doc = std::make_unique<Engine::cXML>(("<c " + attributes + "/>").c_str(),
                                           ("<c " + attributes + "/>").size());
    return std::make_unique<cCannon>(m_doc.get());
  }
  std::unique_ptr<Engine::cXML> m_doc;
  std::unique_ptr<cBulletsManager> m_bullets;
};

TEST_F(CannonTest, BurstOfThreeLeavesAtTheShotDelayAfterTheStopTime) {
  startWithBullets();
  std::vector<float> shots;
  float clock = 0.0f;
  auto cannon = makeCannon(
      "aiming_type=\"sau\" bullet_name=\"shell\" bullet_count_per_time=\"3\""
      " next_bullet_delay=\"0.2\" attack_speed=\"0.5\" attack_radius=\"300\"");
  cannon->setStopTime(0.5f);
  TowerStandIn tower(1, Engine::cVector2(100.0f, 0.0f));
  cMatrix matrix;
  int fired = 0;
  std::vector<bool> held;
  for (int i = 0; i < 60 * 2; ++i) {
    clock = float(i + 1) * kStep;
    cannon->setPlacement(Engine::cVector2(), 0.0f, matrix);
    cannon->setTarget(&tower);
    if (cannon->update(kStep)) ++fired;
    held.push_back(!cannon->letsMove());
    while (shots.size() < bulletsFired()) {
      // The "shell" at the full hit power, at the tower.
      EXPECT_FLOAT_EQ(m_bullets->getBullets().back()->getPower(), 10.0f);
      EXPECT_EQ(m_bullets->getBullets().back()->getTargetId(), tower.getTargetId());
      shots.push_back(clock);
    }
  }
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(fired, 3);
  // Held for the stop time; the very first burst's first bullet leaves in the
  // next update, the others one shot delay apart.
  EXPECT_NEAR(shots[0], 0.5f + kStep, 2 * kStep);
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
  first->m_id = 2;  // the same object, another tower
  for (int i = 0; i < 40; ++i) step(first.get());
  EXPECT_FALSE(cannon->letsMove()) << "stop time restarted for the new tower";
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
    cannon->setTarget(nullptr);
    cannon->aim(kStep);
  }
  EXPECT_NEAR(cannon->getAngle(), 0.0f, 0.02f);
}

TEST_F(CannonTest, WithoutAStrategyOrWhenSilentACannonNeverFires) {
  startWithBullets();
  TowerStandIn tower(1, Engine::cVector2(10.0f, 0.0f));
  auto none = makeCannon("aiming_type=\"Radius\" attack_radius=\"100\" bullet_name=\"shell\"");
  auto silent = makeCannon("aiming_type=\"sau\" attack_radius=\"100\" bullet_name=\"shell\"");
  silent->setEnabled(false);
  for (int i = 0; i < 120; ++i) {
    for (cCannon* c : {none.get(), silent.get()}) {
      c->setPlacement(Engine::cVector2(), 0.3f, cMatrix());
      c->setTarget(&tower);
      c->update(kStep);
    }
  }
  EXPECT_EQ(bulletsFired(), 0u);
  EXPECT_EQ(silent->getTarget(), nullptr);
  EXPECT_FLOAT_EQ(silent->getAngle(), 0.3f);
}

}  // namespace
