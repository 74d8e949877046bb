// Piercing and shotgun shots, the rocket launcher's salvo, and a unit cannon
// firing real enemy bullets at a real tower through the towers' hooks.
#include <cmath>

#include "Gfx/path/cPath.h"
#include "Battle/towers/cKatysha.h"
#include "Battle/towers/cSpecialBullets.h"
#include "TowersFixture.h"

namespace towerstest {
namespace {

class SpecialBulletTest : public TowersFixture {
 protected:
  void SetUp() override {
    TowersFixture::SetUp();
    startTowers();
  }
  cEnemyBase* soldierAt(Engine::cVector2 at) {
    cEnemyBase* unit = spawn(0);
    unit->setPosition(at);
    return unit;
  }
};

// Rail: power 30, range 2, piercing 0.5, reach the attack radius 150. The
// soldiers' radius is 6, so the ray is 8 wide on each side.
TEST_F(SpecialBulletTest, RailHitsTheLineNearestFirst) {
  const Engine::cVector2 o(500, 200);
  cEnemyBase* second = soldierAt(o + Engine::cVector2(40, 3));
  cEnemyBase* farther = soldierAt(o + Engine::cVector2(90, -7.9f));
  cEnemyBase* abeam = soldierAt(o + Engine::cVector2(0, 7));        // dot product 0: in
  cEnemyBase* wide = soldierAt(o + Engine::cVector2(60, 8));         // exactly r + R: out
  cEnemyBase* behind = soldierAt(o + Engine::cVector2(-5, 0));       // behind the muzzle
  cEnemyBase* far = soldierAt(o + Engine::cVector2(157, 0));         // beyond r + A
  cEnemyBase* edge = soldierAt(o + Engine::cVector2(155.5f, 0));     // within r + A
  root(0)->m_attackRadius.fill(150.0f);
  m_bullets->createBullet("rail", o, o + Engine::cVector2(10, 0), root(0), 0, nullptr);
  m_bullets->update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(abeam->getHealth(), 10.0f - 30.0f);    // the nearest: full
  EXPECT_FLOAT_EQ(second->getHealth(), 10.0f - 15.0f);   // 30 x 0.5
  EXPECT_FLOAT_EQ(farther->getHealth(), 10.0f - 15.0f);
  EXPECT_FLOAT_EQ(wide->getHealth(), 10.0f);
  EXPECT_FLOAT_EQ(behind->getHealth(), 10.0f);
  EXPECT_FLOAT_EQ(far->getHealth(), 10.0f);
  EXPECT_FLOAT_EQ(edge->getHealth(), 10.0f - 15.0f);
  // The picture flies on for the attack radius, dealing nothing more.
  ASSERT_EQ(m_bullets->getBullets().size(), 1u);
  for (int i = 0; i < 30; ++i) m_bullets->update(1.0f / 60.0f);
  EXPECT_TRUE(m_bullets->getBullets().empty());
}

// Buckshot: a cone of 20 degrees each side, reach 150, no falloff.
TEST_F(SpecialBulletTest, ShotgunHitsTheCone) {
  const Engine::cVector2 o(500, 200);
  cEnemyBase* inside = soldierAt(o + Engine::cVector2(100 * std::cos(0.3f), 100 * std::sin(0.3f)));
  cEnemyBase* outside = soldierAt(o + Engine::cVector2(100 * std::cos(0.4f), 100 * std::sin(0.4f)));
  cEnemyBase* tooFar = soldierAt(o + Engine::cVector2(160, 0));
  root(0)->m_attackRadius.fill(150.0f);
  m_bullets->createBullet("buckshot", o, o + Engine::cVector2(50, 0), root(0), 0, nullptr);
  m_bullets->update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(inside->getHealth(), 0.0f);
  EXPECT_FLOAT_EQ(outside->getHealth(), 10.0f);
  EXPECT_FLOAT_EQ(tooFar->getHealth(), 10.0f);
}

class RocketLauncherTest : public TowersFixture {
 protected:
  cKatysha* launcher(cTowerBase* tower) {
    return dynamic_cast<cKatysha*>(tower->getGuns().front());
  }
  // Steps the towers only: the units stand and every shell stays listed.
  void towersRun(float seconds) {
    for (int i = 0, n = int(seconds * 60.0f + 0.5f); i < n; ++i) m_towers->update(1.0f / 60.0f);
  }
};

// Defaults: 3 shells, range 10, 0.3 s between steps, aiming time 10 s.
TEST_F(RocketLauncherTest, SalvoOfThreeAfterTheAimingTime) {
  startTowers();
  cTowerBase* tower = build(2, cell(3, 9));
  cKatysha* gun = launcher(tower);
  ASSERT_NE(gun, nullptr);
  cEnemyBase* tank = spawn(3, 5.0f);  // near the start of its path
  tank->setPosition(tower->getPosition() + Engine::cVector2(60, 40));
  tank->setSpeed(0.0f);  // it will still be there when the shells land
  towersRun(1.0f / 60.0f);
  ASSERT_TRUE(gun->isSalvoActive());
  // Moved forward so that its near end lies at path position 0.
  EXPECT_NEAR(gun->getAreaPosition(), cKatysha::kSamplesPerUnit * 10.0f * 3.0f, 1e-3f);
  towersRun(9.9f);
  EXPECT_TRUE(m_bullets->getBullets().empty());
  towersRun(0.15f);
  ASSERT_EQ(m_bullets->getBullets().size(), 1u);  // the middle shell
  towersRun(0.3f);
  ASSERT_EQ(m_bullets->getBullets().size(), 3u);  // the pair
  // The salvo is over; with an aiming time above the reload period the
  // next one is announced at once.
  EXPECT_EQ(gun->getSalvoStep(), 0u);
  // The pair lands 20 x K samples to each side of the middle, together.
  auto it = m_bullets->getBullets().begin();
  const cBulletBase* middle = *it++;
  const cBulletBase* a = *it++;
  const cBulletBase* b = *it;
  Engine::cVector2 left, right;
  gun->getAreaPath()->getPointAt(gun->getAreaPosition() - 20.0f * cKatysha::kSamplesPerUnit, &left);
  gun->getAreaPath()->getPointAt(gun->getAreaPosition() + 20.0f * cKatysha::kSamplesPerUnit, &right);
  EXPECT_NEAR((a->getAimPoint() - left).getLength(), 0.0f, 1e-3f);
  EXPECT_NEAR((b->getAimPoint() - right).getLength(), 0.0f, 1e-3f);
  // Each pair lands when a shell from the launcher's centre to the middle
  // would, at the shell speed 100.
  const float t = (middle->getAimPoint() - tower->getPosition()).getLength() / 100.0f;
  EXPECT_NEAR(a->getTotalDistance() / a->getSpeed(), t, 1e-3f);
  EXPECT_NEAR(b->getTotalDistance() / b->getSpeed(), t, 1e-3f);
  EXPECT_GT(gun->getReloadTimeLeft(), 0.4f);
  EXPECT_LE(gun->getReloadTimeLeft(), 0.5f);
}

struct SalvoRow {
  const char* name;
  const char* attributes;
  int shells;  // fired in 20 s
};

class SalvoCountTest : public RocketLauncherTest, public ::testing::WithParamInterface<SalvoRow> {};

TEST_P(SalvoCountTest, EverySalvoEnds) {
  const SalvoRow row = GetParam();
  std::string towers = towersFile();
  const std::string from = "type=\"katysha\" bullet_name=\"rocket\"";
  towers.replace(towers.find(from), from.size(), row.attributes);
  startTowers(towers);
  cTowerBase* tower = build(2, cell(3, 9));
  spawn(3, 100.0f)->setPosition(tower->getPosition() + Engine::cVector2(60, 40));
  towersRun(11.5f);
  EXPECT_EQ(int(m_bullets->getBullets().size()), row.shells);
  EXPECT_EQ(launcher(tower)->getSalvoStep(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, SalvoCountTest,
    ::testing::Values(
        SalvoRow{"One", "type=\"katysha\" bullet_name=\"rocket\" shells=\"1 1 1\"", 1},
        SalvoRow{"EvenEndsAfterCoveringIt", "type=\"katysha\" bullet_name=\"rocket\" shells=\"2 2 2\"",
                 3},
        SalvoRow{"ZeroFiresNothing", "type=\"katysha\" bullet_name=\"rocket\" shells=\"0 0 0\"", 0},
        SalvoRow{"NoDefinitionFiresNothing", "type=\"katysha\" bullet_name=\"nothing\"", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A unit cannon finds the tower through the towers manager's sector search
// and its enemy bullets hurt the tower.
TEST_F(RocketLauncherTest, UnitCannonHitsATower) {
  startTowers(towersFile(),
              "<spg internal_id=\"4\" kind=\"1\" speed=\"30\" health=\"5000\""
              " time_stop_before_shoot=\"0\" self_radius=\"10\"><base/><cannons>"
              "<c aiming_type=\"sau\" attack_radius=\"200\" half_attack_sector=\"180\""
              " attack_speed=\"1\" bullet_name=\"enemy_shell\"/></cannons></spg>");
  cTowerBase* tower = build(0, cell(5, 9));
  ASSERT_NE(tower, nullptr);
  spawn(4, 300.0f);
  run(6.0f);
  EXPECT_LT(tower->getHealth(), 200.0f);
}

}  // namespace
}  // namespace towerstest
