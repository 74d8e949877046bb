// The damage model of tower bullets: splash falloff, the direct target,
// immunity by armour class, criticals, instant kills, kill consequences and
// the experience credited to the firing tower; enemy bullets at towers.
#include <cmath>

#include "Engine/MathHelpers.h"
#include "TowersFixture.h"

namespace towerstest {
namespace {

class DamageModelTest : public TowersFixture {
 protected:
  void SetUp() override {
    TowersFixture::SetUp();
    startTowers();
    m_owner = build(0, cell(5, 2));
    node()->m_experience.fill(1e6f);
    m_owner->setLevel(0);
  }
  cNode* node() { return root(0); }
  cEnemyBase* unitAt(int unitId, Engine::cVector2 at) {
    cEnemyBase* unit = spawn(unitId);
    unit->setPosition(at);
    return unit;
  }
  // A shell of the owner tower from right above the aim point; stepped
  // until it has landed.
  void fire(const char* bullet, Engine::cVector2 aim, iTarget* target) {
    cBulletBase* shell =
        m_bullets->createBullet(bullet, aim - Engine::cVector2(0, 30), aim, node(), 0, target);
    ASSERT_NE(shell, nullptr);
    shell->setOwner(m_owner);
    for (int i = 0; i < 120 && !m_bullets->getBullets().empty(); ++i) m_bullets->update(1.0f / 60.0f);
    ASSERT_TRUE(m_bullets->getBullets().empty());
  }
  const Engine::cVector2 kAim{500, 300};
  cTowerBase* m_owner = nullptr;
};

struct FalloffRow {
  const char* name;
  float distance;  // of the heavy tank (radius 18) from the aim point
  bool direct;
  float coefficient;
  float damage;
};

class FalloffTest : public DamageModelTest, public ::testing::WithParamInterface<FalloffRow> {};

// Shell: power 50, range 10, loss 0.5. Experience is the damage dealt.
TEST_P(FalloffTest, ShareOfTheDamage) {
  const FalloffRow row = GetParam();
  node()->m_hitCoefficients[3] = row.coefficient;
  cEnemyBase* tank = unitAt(3, kAim + Engine::cVector2(row.distance, 0));
  fire("shell", kAim, row.direct ? tank : nullptr);
  EXPECT_NEAR(300.0f - tank->getHealth(), row.damage, 1e-3f);
  EXPECT_NEAR(m_owner->getExperience(), row.damage, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Splash, FalloffTest,
    ::testing::Values(FalloffRow{"Centre", 0, false, 1, 50},
                      FalloffRow{"EdgeTakesHalf", 28, false, 1, 25},
                      FalloffRow{"JustOutside", 28.5f, false, 1, 0},
                      FalloffRow{"DirectTargetAwayTakesAll", 100, true, 1, 50},
                      FalloffRow{"CoefficientScales", 14, false, 2, 75},
                      FalloffRow{"ImmuneEvenAsDirectTarget", 0, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each blast hits the units and towers around its own landing place only:
// nothing of the blast before it (its list of units or towers) is hit again.
TEST_F(DamageModelTest, EachBlastHitsOnlyWhatItReaches) {
  const Engine::cVector2 second = kAim + Engine::cVector2(200, 0);
  cEnemyBase* first = unitAt(3, kAim);
  cEnemyBase* other = unitAt(3, second);
  fire("shell", kAim, nullptr);
  EXPECT_NEAR(300.0f - first->getHealth(), 50.0f, 1e-3f);
  EXPECT_FLOAT_EQ(other->getHealth(), 300.0f);
  fire("shell", second, nullptr);
  EXPECT_NEAR(300.0f - first->getHealth(), 50.0f, 1e-3f) << "hit once";
  EXPECT_NEAR(300.0f - other->getHealth(), 50.0f, 1e-3f);
  // Enemy shells at towers, one after the other.
  cTowerBase* near = build(0, cell(7, 2));
  cTowerBase* far = build(0, cell(12, 8));
  for (cTowerBase* aimed : {near, far}) {
    const Engine::cVector2 at = aimed->getPosition();
    m_bullets->createEnemyBullet("enemy_shell", at + Engine::cVector2(0, 100), at, 2.0f, aimed);
    for (int i = 0; i < 60; ++i) m_bullets->update(1.0f / 60.0f);
  }
  EXPECT_FLOAT_EQ(near->getHealth(), 200.0f - 20.0f);
  EXPECT_FLOAT_EQ(far->getHealth(), 200.0f - 20.0f);
}

// An immune unit is not rolled for: the generator is where it was.
TEST_F(DamageModelTest, ImmuneUnitDrawsNoRandomNumber) {
  node()->m_hitCoefficients[3] = 0.0f;
  node()->m_critChance.fill(0.5f);
  cEnemyBase* tank = unitAt(3, kAim);
  Engine::seedRandom(5);
  fire("shell", kAim, tank);
  const int next = Engine::nextRandom();
  Engine::seedRandom(5);
  EXPECT_EQ(next, Engine::nextRandom());
}

TEST_F(DamageModelTest, CriticalDoublesBeforeItIsDealt) {
  node()->m_critChance.fill(1.0f);
  cEnemyBase* tank = unitAt(3, kAim);
  fire("shell", kAim, tank);
  EXPECT_FLOAT_EQ(tank->getHealth(), 200.0f);
  EXPECT_FLOAT_EQ(m_owner->getExperience(), 100.0f);
}

// An instant kill on a unit at 37 % deals 37 x its maximum health.
TEST_F(DamageModelTest, InstantKillDealsThePercentOfMaximumHealth) {
  node()->m_killChance.fill(1.0f);
  cEnemyBase* tank = unitAt(3, kAim);
  tank->takeDamage(189.0f, Engine::cVector2(), 0);
  ASSERT_EQ(tank->getHealthPercent(), 37);
  fire("shell", kAim, tank);
  EXPECT_LE(tank->getHealth(), 0.0f);
  EXPECT_FLOAT_EQ(m_owner->getExperience(), 37.0f * 300.0f);
}

// A killed soldier explodes: the explosion's sum (the soldier itself
// included) is credited, the tank beside it takes the falloff of both.
TEST_F(DamageModelTest, KillExplosionAddsItsSum) {
  node()->m_explodeChance.fill(1.0f);
  node()->m_explodeChanceUnitId[0] = 1;
  node()->m_explodeDamage.fill(1.0f);
  cEnemyBase* soldier = unitAt(0, kAim);
  cEnemyBase* tank = unitAt(3, kAim + Engine::cVector2(25, 0));
  fire("shell", kAim, soldier);
  EXPECT_LE(soldier->getHealth(), 0.0f);
  const float shellShare = 50.0f * (1.0f - 0.5f * 25.0f / 28.0f);
  const float blastShare = 10.0f * (1.0f - 0.5f * 25.0f / 30.0f);
  EXPECT_NEAR(300.0f - tank->getHealth(), shellShare + blastShare, 1e-3f);
  EXPECT_NEAR(m_owner->getExperience(), 50.0f + shellShare + 20.0f, 1e-3f);
}

// The owner was sold while the shell flew: nobody is credited, not even a
// new tower on the same cell.
TEST_F(DamageModelTest, GoneOwnerCreditsNobody) {
  cEnemyBase* tank = unitAt(3, kAim);
  cBulletBase* shell = m_bullets->createBullet("shell", kAim - Engine::cVector2(0, 300), kAim,
                                               node(), 0, tank);
  shell->setOwner(m_owner);
  m_towers->selectTower(m_owner);
  m_towers->sellTower();
  cTowerBase* next = build(0, cell(5, 2));
  ASSERT_NE(next, nullptr);
  for (int i = 0; i < 60; ++i) m_bullets->update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(tank->getHealth(), 250.0f);
  EXPECT_FLOAT_EQ(next->getExperience(), 0.0f);
}

TEST_F(DamageModelTest, BulletsThatNeverArriveAreRefused) {
  EXPECT_EQ(m_bullets->createBullet("slow_shell", kAim, kAim + Engine::cVector2(50, 0), node(), 0,
                                    nullptr),
            nullptr);
  // At its own launch point a bullet of speed 0 lands at once.
  EXPECT_NE(m_bullets->createBullet("slow_shell", kAim, kAim, node(), 0, nullptr), nullptr);
  m_bullets->update(1.0f / 60.0f);
  EXPECT_TRUE(m_bullets->getBullets().empty());
  EXPECT_EQ(m_bullets->createBullet("no_such", kAim, kAim, node(), 0, nullptr), nullptr);
}

// Enemy shells hurt towers: the direct target fully, others by falloff; an
// enemy piercing shot is no enemy bullet at all.
TEST_F(DamageModelTest, EnemyShellsHurtTowers) {
  cTowerBase* near = build(0, cell(7, 2));
  const Engine::cVector2 aim = m_owner->getPosition();
  m_bullets->createEnemyBullet("enemy_shell", aim + Engine::cVector2(0, 100), aim, 2.0f, near);
  for (int i = 0; i < 60; ++i) m_bullets->update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(near->getHealth(), 200.0f - 20.0f);  // direct: power 10 x 2
  EXPECT_FLOAT_EQ(m_owner->getHealth(), 200.0f - 20.0f * (1.0f - 0.5f * 0.0f / 35.0f));
  EXPECT_EQ(m_bullets->createEnemyBullet("enemy_rail", aim, aim, 1.0f, near), nullptr);
  EXPECT_EQ(m_bullets->createEnemyBullet("enemy_shell", aim, aim, 1.0f, nullptr), nullptr);
}

// The same seed gives the same battle: which unit each shot kills.
TEST_F(DamageModelTest, FixedSeedGivesTheSameKills) {
  build(0, cell(8, 9));
  auto play = [this]() {
    m_enemies->clear();
    m_bullets->clear();
    Engine::seedRandom(21);
    node()->m_critChance.fill(0.3f);
    node()->m_killChance.fill(0.1f);
    std::vector<int> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(spawn(i % 2 == 0 ? 0 : 1, 12.0f * i)->getTargetId());
    std::vector<int> kills;
    for (int s = 0; s < 1800 && kills.size() < ids.size(); ++s) {
      step(1.0f / 60.0f);
      for (int id : ids) {
        bool alive = false;
        for (cEnemyBase* unit : m_enemies->getUnits()) alive |= unit->getTargetId() == id;
        if (!alive && std::find(kills.begin(), kills.end(), id) == kills.end()) kills.push_back(id);
      }
    }
    for (int& id : kills) id -= ids.front();
    return kills;
  };
  const int lives = m_state->m_lives;
  const std::vector<int> first = play();
  // Spawned soldier, motorcycle, soldier, ... 12 samples apart; criticals
  // and instant kills change the order the leading unit would give.
  EXPECT_EQ(first, (std::vector<int>{3, 5, 1, 2, 4, 0}));
  EXPECT_EQ(m_state->m_lives, lives) << "every unit was shot, none reached the base";
  EXPECT_EQ(play(), first);
}

}  // namespace
}  // namespace towerstest
