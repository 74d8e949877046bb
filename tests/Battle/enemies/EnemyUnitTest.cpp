// An enemy unit's own life: damage, smoke and fire thresholds, slow, defense,
// fire damage over time, freeze, the reward, the base, and "shoot_period".
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Battle/cBox.h"
#include "Battle/cMissionManager.h"
#include "Battle/enemies/cCannon.h"
#include "EnemyFixture.h"
#include "Engine/cXML.h"

using namespace enemytest;

namespace {

class EnemyUnitTest : public EnemyFixture {};

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(EnemyUnitTest, VehiclesSmokeAtSeventyAndBurnAtFortyPercentInfantryNever) {
  struct Row {
    int unitId;
    float healthFraction;  // left after the hit
    bool smoking;
    bool burningAfterStep;
  };
  const Row rows[] = {
      {2, 0.71f, false, false}, {2, 0.70f, true, false}, {2, 0.41f, true, false},
      {2, 0.40f, true, true},   {1, 0.40f, true, true},  {0, 0.10f, false, false},
  };
  startBattle();
  for (const Row& row : rows) {
    cEnemyBase* unit = spawn(row.unitId);
    ASSERT_NE(unit, nullptr);
    const float max = unit->getMaxHealth();
    unit->takeDamage(max * (1.0f - row.healthFraction) + 1e-4f * max * 0, Engine::cVector2(),
                     iTarget::kDirectHit);
    EXPECT_EQ(unit->isSmoking(), row.smoking) << row.unitId << " at " << row.healthFraction;
    unit->update(1.0f / 60.0f);
    EXPECT_EQ(unit->isBurning(), row.burningAfterStep)
        << row.unitId << " at " << row.healthFraction;
  }
}

TEST_F(EnemyUnitTest, DamageAfterDeathChangesNothingAndTheRewardIsPaidOnce) {
  startBattle();
  cEnemyBase* unit = spawn(2);
  const int money = m_state->getMoney();
  unit->takeDamage(500.0f, Engine::cVector2(), iTarget::kDirectHit);
  EXPECT_FALSE(unit->isTargetable());
  EXPECT_EQ(m_state->getMoney(), money + 20);
  EXPECT_EQ(m_state->m_enemiesDestroyed, 1);
  const float health = unit->getHealth();
  unit->takeDamage(500.0f, Engine::cVector2(), iTarget::kFire);
  EXPECT_EQ(unit->getHealth(), health);
  EXPECT_EQ(m_state->getMoney(), money + 20);
  EXPECT_EQ(m_manager->getFireDeaths(), 0);
  // Gone at the next step; it cost no life.
  run(1.0f / 60.0f);
  EXPECT_TRUE(m_manager->getUnits().empty());
  EXPECT_EQ(m_state->m_lives, 20);
}

TEST_F(EnemyUnitTest, RewardsAddUpWithoutWrappingTheBattleMoney) {
  startBattle();
  m_state->setMoney(9990);
  spawn(0)->takeDamage(100.0f, Engine::cVector2(), iTarget::kDirectHit);
  spawn(0)->takeDamage(100.0f, Engine::cVector2(), iTarget::kDirectHit);
  EXPECT_EQ(m_state->getMoney(), 10000);
  m_state->setMoney(2147483647 - 2);
  spawn(0)->takeDamage(100.0f, Engine::cVector2(), iTarget::kDirectHit);
  EXPECT_EQ(m_state->getMoney(), 2147483647);
}

// The reward and the health as the unit file gives them. A negative reward
// pays nothing (read unsigned, "-1" would pay the most of all and one kill
// would fill the battle's money), a huge one stops at what the battle money
// can take, one that is no number pays the 1 of a unit without one. A unit
// without health (0, negative, no number, endless) would die at its first
// step uncounted, and a wave of them would win the mission without a fight:
// it gets the 1 of a unit without one. Each refusal says so in one line.
TEST_F(EnemyUnitTest, TheFileRewardAndHealthAreRefusedOrClampedWithAWarning) {
  startBattle();
  struct Row {
    const char* money;
    const char* health;
    std::uint32_t reward;
    float maxHealth;
    const char* warning;  // null: none
  };
  const Row rows[] = {
      {"-1", "10", 0, 10.0f, "(WW) Enemy (type 4): money -1 is below 0; 0 is used"},
      {"-99999999999", "10", 0, 10.0f,
       "(WW) Enemy (type 4): money -99999999999 is below 0; 0 is used"},
      {"0", "10", 0, 10.0f, nullptr},
      {"7", "10", 7, 10.0f, nullptr},
      {"2147483647", "10", 2147483647u, 10.0f, nullptr},
      {"4294967295", "10", 2147483647u, 10.0f,
       "(WW) Enemy (type 4): money 4294967295 is above 2147483647; 2147483647 is used"},
      {"lots", "10", 1, 10.0f, "(WW) Enemy (type 4): money 'lots' is not a number; 1 is used"},
      {"99999999999999999999", "10", 2147483647u, 10.0f,
       "(WW) Enemy (type 4): money 99999999999999999999 is above 2147483647; 2147483647 is used"},
      {"7", "0.5", 7, 0.5f, nullptr},
      {"7", "0", 7, 1.0f, "(WW) Enemy (type 4): health '0' is not a number above 0; 1 is used"},
      {"7", "-40", 7, 1.0f, "(WW) Enemy (type 4): health '-40' is not a number above 0; 1 is used"},
      {"7", "strong", 7, 1.0f,
       "(WW) Enemy (type 4): health 'strong' is not a number above 0; 1 is used"},
      {"7", "1e99", 7, 1.0f,
       "(WW) Enemy (type 4): health '1e99' is not a number above 0; 1 is used"},
  };
  for (const Row& row : rows) {
    const std::string text = std::string("<spg internal_id=\"4\" kind=\"1\" health=\"") +
                             row.health + "\" money=\"" + row.money + "\"><base/></spg>";
    Engine::cXML node(text.data(), text.size());
    m_log.clear();
    std::unique_ptr<cEnemyBase> unit(createEnemyUnit(&node, 4));
    ASSERT_NE(unit, nullptr);
    unit->loadParams(0xFFFFFFFFu);
    EXPECT_EQ(unit->getMoney(), row.reward) << text;
    EXPECT_EQ(unit->getMaxHealth(), row.maxHealth) << text;
    EXPECT_EQ(occurrences(m_log, "(WW)"), row.warning ? 1 : 0) << text << "\n" << m_log;
    if (row.warning) {
      EXPECT_TRUE(logged(row.warning)) << text << "\n" << m_log;
    }
    m_state->setMoney(100);
    unit->takeDamage(100.0f, Engine::cVector2(), iTarget::kDirectHit);
    EXPECT_EQ(m_state->getMoney(), int(std::min<long long>(100LL + row.reward, 2147483647LL)))
        << text;
  }
}

// A mission spawns dozens of units of one type, all read from the same
// element: a refused value of the type is reported once a battle, not once a
// unit, and reported again in the next battle.
TEST_F(EnemyUnitTest, ARefusedValueIsReportedOnceForItsUnitType) {
  writeData("game/units_a.xml",
            unitsFile("<spg internal_id=\"4\" kind=\"1\" speed=\"30\" health=\"-5\""
                      " money=\"-3\" self_radius=\"14\"><base/></spg>"));
  startBattle();
  const auto count = [&](const std::string& part) { return occurrences(m_log, part); };
  m_log.clear();
  for (int i = 0; i < 20; ++i) ASSERT_NE(spawn(4), nullptr);
  spawn(0);
  EXPECT_EQ(count("(WW) Enemy (type 4): money -3 is below 0; 0 is used"), 1) << m_log;
  EXPECT_EQ(count("(WW) Enemy (type 4): health '-5' is not a number above 0; 1 is used"), 1)
      << m_log;
  EXPECT_EQ(count("(WW)"), 2) << m_log;
  for (cEnemyBase* unit : m_manager->getUnits()) {
    if (unit->getUnitId() == 4) {
      EXPECT_EQ(unit->getMaxHealth(), 1.0f);
    }
  }
  // Alive until they are shot: no wave of them wins a mission by itself.
  run(0.5f);
  EXPECT_EQ(m_manager->getUnits().size(), 21u);

  // The next battle's manager reports it again, once.
  delete m_manager;
  m_manager = newManager();
  m_log.clear();
  for (int i = 0; i < 5; ++i) spawn(4);
  EXPECT_EQ(count("(WW)"), 2) << m_log;
}

TEST_F(EnemyUnitTest, WaveFactorsScaleSpeedHealthAndNeverLowerTheReward) {
  startBattle();
  struct Row {
    float health, money;
    std::uint32_t reward;
  };
  const Row rows[] = {{2.0f, 1.0f, 40}, {1.0f, 1.5f, 30}, {0.5f, 0.5f, 20}, {1.0f, 0.0f, 20}};
  for (const Row& row : rows) {
    cEnemyBase* unit = spawn(2);
    sWaveModifiers m;
    m.speedMove = 1.5f;
    m.health = row.health;
    m.money = row.money;
    m.isBoss = 1;
    unit->applyWaveModifiers(m);
    EXPECT_EQ(unit->getMoney(), row.reward) << row.health << " x " << row.money;
    EXPECT_FLOAT_EQ(unit->getMaxHealth(), 100.0f * row.health);
    EXPECT_FLOAT_EQ(unit->getSpeed(), 60.0f);
    EXPECT_TRUE(unit->isBoss());
  }
}

// Factors that reach a unit unchecked: a reward past the battle money's range
// stops there, one that is not a number keeps the file's, and a unit left
// without maximum health reports none.
TEST_F(EnemyUnitTest, ExtremeFactorsKeepTheRewardAndHealthInRange) {
  startBattle();
  sWaveModifiers huge;
  huge.health = 1e30f;
  huge.money = 1e30f;
  cEnemyBase* rich = spawn(2);
  rich->applyWaveModifiers(huge);
  EXPECT_EQ(rich->getMoney(), 2147483647u);
  sWaveModifiers broken;
  broken.money = std::nanf("");
  cEnemyBase* plain = spawn(2);
  plain->applyWaveModifiers(broken);
  EXPECT_EQ(plain->getMoney(), 20u);
  sWaveModifiers none;
  none.health = 0.0f;
  cEnemyBase* empty = spawn(2);
  empty->applyWaveModifiers(none);
  EXPECT_EQ(empty->getHealthPercent(), 0);
}

TEST_F(EnemyUnitTest, SlowRestartsOnAnEqualFactorDefenseOnlyOnALowerOne) {
  startBattle();
  cEnemyBase* unit = spawn(2);
  unit->applySlow(0.5f, 2.0f);
  run(1.0f);
  unit->applySlow(0.5f, 2.0f);  // equal factor: restarts
  run(1.5f);
  EXPECT_FLOAT_EQ(unit->getSlowFactor(), 0.5f) << "restarted, so 0.5 s are left";
  unit->applySlow(0.8f, 5.0f);  // weaker while running: ignored
  run(0.6f);
  EXPECT_FLOAT_EQ(unit->getSlowFactor(), 1.0f);

  unit->applyDefense(0.5f, 2.0f);
  run(1.0f);
  unit->applyDefense(0.5f, 2.0f);  // equal: no restart
  run(1.1f);
  EXPECT_FLOAT_EQ(unit->getDefenseFactor(), 1.0f);

  // Damage is divided by the defense factor; a factor of 0 or less would
  // make the unit invulnerable, and is ignored.
  unit->applyDefense(0.0f, 5.0f);
  unit->applyDefense(-1.0f, 5.0f);
  EXPECT_FLOAT_EQ(unit->getDefenseFactor(), 1.0f);
  unit->applyDefense(2.0f, 5.0f);  // not lower than 1 while... run out: taken
  const float before = unit->getHealth();
  unit->takeDamage(10.0f, Engine::cVector2(), iTarget::kDirectHit);
  EXPECT_FLOAT_EQ(unit->getHealth(), before - 5.0f);
}

TEST_F(EnemyUnitTest, SlowAndFreezeScaleTheStepAlongThePath) {
  startBattle();
  cEnemyBase* plain = spawn(2);
  cEnemyBase* slowed = spawn(2);
  slowed->applySlow(0.5f, 10.0f);
  run(1.0f);
  EXPECT_NEAR(plain->getPathProgress(), 40.0f, 0.01f);
  EXPECT_NEAR(slowed->getPathProgress(), 20.0f, 0.01f);
  // Frozen, a unit keeps the battle's freeze factor of its speed (0.3
  // outside a battle).
  m_manager->setFrozen(true);
  run(1.0f);
  EXPECT_NEAR(plain->getPathProgress(), 52.0f, 0.01f);
  EXPECT_TRUE(plain->isFrozen());
  m_manager->setFrozen(false);
  run(1.0f);
  EXPECT_NEAR(plain->getPathProgress(), 92.0f, 0.05f);
  EXPECT_EQ(plain->getCurrentColor(), plain->getColor());
}

TEST_F(EnemyUnitTest, FireTicksAtOnceOnlyRisesAndCountsTowardTheAchievement) {
  startBattle();
  cEnemyBase* unit = spawn(3);  // 300 health
  unit->applyDot(1.0f, 10.0f);
  run(1.0f / 60.0f);
  EXPECT_NEAR(unit->getHealth(), 300.0f - 10.0f * (1.0f + 1.0f / 60.0f), 0.01f)
      << "the first tick comes at the next update";
  const float afterTick = unit->getHealth();
  unit->applyDot(1.0f, 10.0f);  // equal: nothing changes
  run(0.5f);
  EXPECT_FLOAT_EQ(unit->getHealth(), afterTick);
  unit->applyDot(1.0f, 20.0f);  // higher: ticks at once
  run(1.0f / 60.0f);
  EXPECT_LT(unit->getHealth(), afterTick - 20.0f);
  // Killed by fire: counted whatever the kind.
  cEnemyBase* soldier = spawn(0);
  soldier->takeDamage(100.0f, Engine::cVector2(), iTarget::kFire);
  EXPECT_EQ(m_manager->getFireDeaths(), 1);
  // The count lives on in the game state across battles.
  delete m_manager;
  EXPECT_EQ(m_state->getIntValue(cEnemyManager::kFireDeathsKey, 0), 1);
  m_manager = newManager();
  EXPECT_EQ(m_manager->getFireDeaths(), 1);
}

TEST_F(EnemyUnitTest, ReachingTheBaseCostsOneLifeUnlessWithoutDamage) {
  writeData("game/units_a.xml",
            unitsFile("<ghost internal_id=\"4\" kind=\"1\" speed=\"6000\" health=\"5\""
                      " without_damage=\"1\"><base/></ghost>"));
  startBattle();
  cEnemyBase* tank = spawn(2, 1, float(m_paths[1]->getSampleCount()) - 20.0f);
  ASSERT_NE(tank, nullptr);
  spawn(4);
  run(1.0f);
  EXPECT_TRUE(m_manager->getUnits().empty());
  EXPECT_EQ(m_state->m_lives, 19);
  // The world's base took the hit: its health is the lives left.
  EXPECT_FLOAT_EQ(m_world->getMissionManager()->getBox().getHealth(), 19.0f / 20.0f);
}

TEST_F(EnemyUnitTest, UnitWithoutAPathIsRemovedWithoutCostingALife) {
  startBattle();
  EXPECT_NE(spawn(0, 99), nullptr);
  run(1.0f / 60.0f);
  EXPECT_TRUE(m_manager->getUnits().empty());
  EXPECT_EQ(m_state->m_lives, 20);
  EXPECT_TRUE(logged("(EE) Incorrect enemy (type 0) path!"));
}

TEST_F(EnemyUnitTest, ShootPeriodLetsEveryNthUnitOfATypeFireAndRestartsWithTheBattle) {
  struct Row {
    const char* period;
    std::vector<bool> fires;
  };
  const Row rows[] = {
      {"3", {true, false, false, true, false, false, true}},
      {"1", {true, true, true}},
      {"0", {true, true, true}},  // taken as 1
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.period);
    writeData("game/units_a.xml",
              unitsFile(std::string("<gunner internal_id=\"4\" kind=\"1\" speed=\"1\" "
                                    "shoot_period=\"") +
                        row.period +
                        "\"><base/><cannons><c aiming_type=\"sau\"/></cannons>"
                        "</gunner>"));
    startBattle();
    for (int round = 0; round < 2; ++round) {
      for (bool fires : row.fires) {
        cEnemyBase* unit = spawn(4);
        ASSERT_EQ(unit->getCannons().size(), 1u);
        EXPECT_EQ(unit->getCannons()[0]->isEnabled(), fires);
      }
      m_manager->clear();
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
