// What upgrades, repairs, sales, resurrections and the level-up walk cost
// and give: money, stars and money spent change by exactly the amounts due.
#include <functional>

#include "Battle/cGame.h"
#include "Battle/towers/cGun.h"
#include "Progress/GameStateKey.h"
#include "Progress/Supplies.h"
#include "Progress/cSuppliesControl.h"
#include "TowersFixture.h"

namespace towerstest {
namespace {

class TowerUpgradeFixture : public TowersFixture {
 protected:
  void SetUp() override {
    TowersFixture::SetUp();
    startTowers();
    unlockAll();
  }
  void unlockSupply(int type, int count) {
    m_state->setIntValue(getGameStateKeyName(suppliesType2Const(unsigned(type))), count);
  }
};

struct UpgradeRow {
  const char* name;
  int level;     // set before the upgrade
  bool ready;    // experience full
  float health;  // fraction of the level's maximum
  bool choice;   // true: branch 0
  int money;
  int stars;
  int moneyAfter, starsAfter, spent;
  const char* node;  // node afterwards
  int levelAfter;
  bool newTower;
};

class TowerUpgradeTest : public TowerUpgradeFixture,
                         public ::testing::WithParamInterface<UpgradeRow> {};

TEST_P(TowerUpgradeTest, ChargesExactlyWhatIsOffered) {
  const UpgradeRow row = GetParam();
  cTowerBase* tower = build(0, cell(5, 5));
  ASSERT_NE(tower, nullptr);
  tower->setLevel(row.level);
  if (row.ready) tower->fillExperience();
  tower->setHealth(tower->getMaxHealth() * row.health);
  tower->getGuns().front()->setAngle(1.25f);
  m_state->setMoney(row.money);
  m_state->setStars(row.stars);
  m_state->m_moneySpent = 0;
  const int id = tower->getTargetId();
  m_towers->upgradeTower(tower, row.choice);

  EXPECT_EQ(m_state->getMoney(), row.moneyAfter);
  EXPECT_EQ(m_state->getStars(), row.starsAfter);
  EXPECT_EQ(m_state->m_moneySpent, row.spent);
  ASSERT_EQ(m_towers->getTowers().size(), 1u);
  cTowerBase* now = m_towers->getTowers().front();
  EXPECT_EQ(now->getNode()->getTowerName(), row.node);
  EXPECT_EQ(int(now->getLevel()), row.levelAfter);
  EXPECT_EQ(now->getTargetId() != id, row.newTower);
  if (row.newTower) {
    // Position, turret angle, experience and the record carry over; the new
    // node starts at level 0 with full health.
    EXPECT_EQ(now->getPosition(), cell(5, 5));
    EXPECT_FLOAT_EQ(now->getGuns().front()->getAngle(), 1.25f);
    EXPECT_FLOAT_EQ(now->getHealth(), 200.0f);
    EXPECT_EQ(now->getHeroProperties().getBranch(0), row.choice ? 0 : 1);
    EXPECT_EQ(now->getHeroProperties().m_depth, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Upgrades, TowerUpgradeTest,
                         ::testing::Values(
                             // Inside the node: next level's price, plus the repair cost.
                             UpgradeRow{"ReadyPaysMoney", 0, true, 1.0f, true, 1000, 50, 950, 50,
                                        50, "gun", 1, false},
                             UpgradeRow{"DamagedPaysRepairToo", 0, true, 0.5f, true, 1000, 50, 930,
                                        50, 70, "gun", 1, false},
                             // Experience not full: stars fill it, the level stays.
                             UpgradeRow{"NotReadyPaysStars", 0, false, 1.0f, true, 1000, 50, 1000,
                                        45, 0, "gun", 0, false},
                             UpgradeRow{"TooFewStarsNothing", 0, false, 1.0f, true, 1000, 4, 1000,
                                        4, 0, "gun", 0, false},
                             // At the top of the node: the child's first price, a new tower.
                             UpgradeRow{"TopTakesBranch0", 2, true, 1.0f, true, 1000, 50, 800, 50,
                                        200, "gun_a", 0, true},
                             UpgradeRow{"TopTakesBranch1", 2, true, 1.0f, false, 1000, 50, 700, 50,
                                        300, "gun_b", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TowerUpgradeFixture, NoChildNothingOfferedNothingCharged) {
  cTowerBase* tower = build(0, cell(5, 5));
  m_towers->upgradeTower(tower, true);  // stars for experience
  tower = m_towers->getTowers().front();
  tower->setLevel(2);
  tower->fillExperience();
  m_towers->upgradeTower(tower, true);
  tower = m_towers->getTowers().front();
  ASSERT_EQ(tower->getNode()->getTowerName(), "gun_a");
  tower->setLevel(2);
  tower->fillExperience();
  const int money = m_state->getMoney(), stars = m_state->getStars();
  EXPECT_LT(tower->getUpgradePrice(0), 0);
  EXPECT_LT(tower->getUpgradePrice(1), 0);
  m_towers->upgradeTower(tower, true);
  m_towers->upgradeTower(tower, false);
  EXPECT_EQ(m_state->getMoney(), money);
  EXPECT_EQ(m_state->getStars(), stars);
  EXPECT_EQ(m_towers->getTowers().front(), tower);
}

// Too little money and no battle screen to ask: nothing is upgraded or paid
// (the stars question is played in tests/App/battle/TowerCreditInBattleTest.cpp).
TEST_F(TowerUpgradeFixture, TooLittleMoneyWithoutABattleToAskUpgradesNothing) {
  cTowerBase* tower = build(0, cell(5, 5));
  tower->fillExperience();
  m_state->setMoney(30);
  m_towers->upgradeTower(tower, true);
  EXPECT_EQ(tower->getLevel(), 0u);
  EXPECT_EQ(m_state->getStars(), 50);
  EXPECT_EQ(m_state->getMoney(), 30);
}

TEST_F(TowerUpgradeFixture, SellAndRepairPayByHealth) {
  cTowerBase* tower = build(0, cell(5, 5));
  // Level 0: repair value trunc(100 x 0.4) = 40, sell value 50.
  tower->setHealth(100.0f);
  EXPECT_EQ(tower->getRepairCost(), 20);
  EXPECT_EQ(tower->getSellPrice(), 25);
  m_state->setMoney(10);
  m_state->m_moneySpent = 0;
  m_towers->repairTower(tower);  // half the cost repairs half the damage
  EXPECT_EQ(m_state->getMoney(), 0);
  EXPECT_EQ(m_state->m_moneySpent, 10);
  EXPECT_FLOAT_EQ(tower->getHealth(), 150.0f);
  tower->setHealth(200.0f / 3.0f);
  EXPECT_EQ(tower->getSellPrice(), 17);  // ceiling(50 / 3)
  m_towers->selectTower(tower);
  m_towers->sellTower();
  EXPECT_EQ(m_state->getMoney(), 17);
  EXPECT_EQ(m_state->m_moneySpent, 10);
  EXPECT_TRUE(m_towers->getTowers().empty());
  EXPECT_EQ(m_towers->getSelectedTower(), nullptr);
}

TEST_F(TowerUpgradeFixture, RepairValueZeroRepairsFullyForFree) {
  cTowerBase* tower = build(0, cell(5, 5));
  root(0)->m_repairCost[0] = 0;
  tower->setHealth(20.0f);
  EXPECT_EQ(tower->getRepairCost(), 0);
  const int money = m_state->getMoney();
  m_towers->repairTower(tower);
  EXPECT_FLOAT_EQ(tower->getHealth(), 200.0f);
  EXPECT_EQ(m_state->getMoney(), money);
}

// Without a resurrection (the supply locked, or none in stock) nothing
// changes and the shop is not asked for: it sells none.
TEST_F(TowerUpgradeFixture, ResurrectionSpendsTheSupplyOrLeavesTheTowerDown) {
  cSuppliesControl supplies;
  // The supply's counter in the game state: absent while it is locked, then
  // the stock.
  const char* resurrections = getGameStateKeyName(GameStateKeys::kRessurections);
  cGame::takeShopRequest();
  cTowerBase* tower = build(0, cell(5, 5));
  tower->takeDamage(500.0f, tower->getPosition(), 0);
  m_towers->update(0.0f);
  ASSERT_TRUE(m_towers->isDeadTower(tower));
  m_towers->setTowerToResurrect(tower);
  m_towers->resurrectTower();  // supply locked
  EXPECT_TRUE(m_towers->isDeadTower(tower));
  EXPECT_FALSE(cTowersManager::resurrectionAvailable());
  EXPECT_FALSE(cGame::takeShopRequest());
  EXPECT_STRNE(m_state->getStringValue("shop_last_opened_page", ""), "supplies");
  unlockSupply(1, 0);  // unlocked, none in stock
  m_towers->resurrectTower();
  EXPECT_TRUE(m_towers->isDeadTower(tower));
  EXPECT_FALSE(cGame::takeShopRequest());
  unlockSupply(1, 1);
  ASSERT_TRUE(cTowersManager::resurrectionAvailable());
  ASSERT_EQ(m_state->getIntValue(resurrections, -1), 1);
  m_towers->resurrectTower();
  EXPECT_FALSE(cGame::takeShopRequest());
  EXPECT_EQ(m_state->getIntValue(resurrections, -1), 0);
  EXPECT_FALSE(m_towers->isDeadTower(tower));
  EXPECT_FLOAT_EQ(tower->getHealth(), 200.0f);
  EXPECT_EQ(m_towers->getSelectedTower(), tower);
}

TEST_F(TowerUpgradeFixture, LevelUpToMaxWalksFreeToTheTop) {
  new Engine::cProfile("user");  // the spent supply is saved with the profile
  m_state->setMoney(1000);
  m_state->setStars(50);
  cSuppliesControl supplies;
  unlockSupply(5, 1);  // unlocked, one in stock
  const char* levelUps = getGameStateKeyName(GameStateKeys::kLevelUpToMax);
  cTowerBase* tower = build(0, cell(5, 5));
  const int money = m_state->getMoney(), stars = m_state->getStars();
  m_towers->selectTower(tower);
  m_towers->levelUpSelectedToMax();
  // Both branches are open: the walk stops at the top of the root for the
  // player's choice, which the next upgrade button continues for free.
  EXPECT_EQ(m_state->getIntValue(levelUps, -1), 0);
  EXPECT_EQ(tower->getLevel(), 2u);
  EXPECT_TRUE(tower->isLevelUpToMaxPending());
  m_towers->runPanelAction(4);
  cTowerBase* top = m_towers->getTowers().front();
  EXPECT_EQ(top->getNode()->getTowerName(), "gun_b");
  EXPECT_EQ(top->getLevel(), 2u);
  EXPECT_EQ(m_state->getMoney(), money);
  EXPECT_EQ(m_state->getStars(), stars);
}

// A walk that cannot progress (a branch recorded but its levels locked)
// ends instead of looping.
TEST_F(TowerUpgradeFixture, LevelUpToMaxWithoutProgressEnds) {
  cTowerBase* tower = build(0, cell(5, 5));
  root(0)->getChild(0)->setMaxSublevel(-1);
  root(0)->getChild(1)->setMaxSublevel(-1);
  tower->getHeroProperties().setBranch(0, 0);
  m_towers->levelUpToMax(tower, true);
  EXPECT_FALSE(m_towers->getTowers().front()->isLevelUpToMaxPending());
  EXPECT_EQ(m_towers->getTowers().front()->getNode(), root(0));
}

}  // namespace
}  // namespace towerstest
