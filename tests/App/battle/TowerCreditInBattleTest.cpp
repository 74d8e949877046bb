// A tower bought or upgraded on credit in the running battle, at 1024 x 768:
// the not-enough-money question offers the price in stars, the tower on
// credit cannot be sold or upgraded while it is asked, and a tower that went
// meanwhile (lost places, sold) makes the later "yes" buy nothing.

#include <gtest/gtest.h>

#include "BattleInPlay.h"
#include "Widgets/cStarsDialog.h"

namespace {

using namespace battle_in_play;

constexpr const char* kNoMoney = "game/confirmation_nomoney.xml";

class TowerCreditInBattle : public BattleInPlay {
 protected:
  // The first slot's tower carried to the free cell and dropped there with
  // `money` left: it stands on credit while the question shows.
  cTowerBase* dropOnCredit(int money) {
    dragFromBar(kCellX, kCellY);
    state()->setMoney(money);
    m_game->release(kCellX, kCellY);
    m_game->step(3);
    return towers()->getPendingBuiltTower();
  }
  static int offeredStars() {
    auto* dialog = dynamic_cast<cStarsDialog*>(question());
    return dialog ? dialog->getRequired() : -1;
  }
};

TEST_F(TowerCreditInBattle, ATowerOnCreditCannotBeSoldOrUpgradedWhileAsked) {
  cGameState* s = state();
  s->setStars(20);
  cTowerBase* tower = dropOnCredit(79);
  ASSERT_NE(tower, nullptr);
  ASSERT_NE(question(), nullptr);
  EXPECT_EQ(offeredStars(), 8) << "ceiling(80 / \"stars_to_money\" 10)";
  tower->fillExperience();
  towers()->selectTower(tower);
  towers()->sellTower();
  towers()->upgradeTower(tower, true);
  ASSERT_EQ(towers()->getTowers().size(), 1u);
  EXPECT_EQ(towers()->getTowers().front(), tower);
  EXPECT_EQ(tower->getLevel(), 0u);
  EXPECT_EQ(s->getMoney(), 79);
  EXPECT_EQ(s->getStars(), 20);

  ASSERT_TRUE(answer(kNoMoney, "btnright"));
  EXPECT_TRUE(towers()->getTowers().empty());
  EXPECT_EQ(towers()->getSelectedTower(), nullptr);
  EXPECT_EQ(s->getMoney(), 79);
  EXPECT_EQ(s->getStars(), 20);
}

// The stars ran short between the offer and the "yes": the tower goes and
// nothing is paid.
TEST_F(TowerCreditInBattle, AYesWithoutTheStarsRemovesTheTower) {
  cGameState* s = state();
  s->setStars(20);
  ASSERT_NE(dropOnCredit(40), nullptr);
  ASSERT_NE(question(), nullptr);
  s->setStars(5);
  ASSERT_TRUE(answer(kNoMoney, "btnleft"));
  EXPECT_TRUE(towers()->getTowers().empty());
  EXPECT_EQ(towers()->getPendingBuiltTower(), nullptr);
  EXPECT_EQ(s->getStars(), 5);
  EXPECT_EQ(s->getMoney(), 40);
}

// The tower on credit goes away before the player answers (here by the
// world's lost places): confirming later buys nothing.
TEST_F(TowerCreditInBattle, ATowerOnCreditRemovedMeanwhileChargesNothing) {
  cGameState* s = state();
  s->setStars(20);
  cTowerBase* tower = dropOnCredit(40);
  ASSERT_NE(tower, nullptr);
  towers()->removeTowersOnPlaces({tower->getPosition()});
  EXPECT_TRUE(towers()->getTowers().empty());
  ASSERT_NE(question(), nullptr);
  ASSERT_TRUE(answer(kNoMoney, "btnleft"));
  EXPECT_EQ(question(), nullptr);
  EXPECT_TRUE(towers()->getTowers().empty());
  EXPECT_EQ(s->getStars(), 20);
  EXPECT_EQ(s->getMoney(), 40);
}

// An upgrade the money does not cover waits for the question; "yes" pays
// the stars it offered. Sold while a second question waits, the tower
// makes that "yes" upgrade nothing.
TEST_F(TowerCreditInBattle, AnUpgradeOnCreditWaitsForTheStarsQuestion) {
  cGameState* s = state();
  unlockFirstTree(0);
  dropFromBar(kCellX, kCellY);
  ASSERT_EQ(towers()->getTowers().size(), 1u);
  cTowerBase* tower = towers()->getTowers().front();
  s->setStars(50);
  s->setMoney(0);
  tower->fillExperience();
  bool withStars = true;
  const int starsPrice = tower->getUpgradePrice(0, withStars);
  ASSERT_GT(starsPrice, 0);
  towers()->upgradeTower(tower, true);
  EXPECT_EQ(tower->getLevel(), 0u);
  EXPECT_EQ(towers()->getPendingUpgradeTower(), tower);
  ASSERT_NE(question(), nullptr);
  EXPECT_EQ(offeredStars(), starsPrice);
  ASSERT_TRUE(answer(kNoMoney, "btnleft"));
  EXPECT_EQ(tower->getLevel(), 1u);
  EXPECT_EQ(s->getStars(), 50 - starsPrice);
  EXPECT_EQ(s->getMoney(), 0);
  EXPECT_EQ(towers()->getPendingUpgradeTower(), nullptr);

  tower->fillExperience();
  towers()->upgradeTower(tower, true);
  ASSERT_NE(question(), nullptr);
  towers()->selectTower(tower);
  towers()->sellTower();
  EXPECT_TRUE(towers()->getTowers().empty());
  const int stars = s->getStars();
  ASSERT_TRUE(answer(kNoMoney, "btnleft"));
  EXPECT_EQ(s->getStars(), stars);
  EXPECT_TRUE(towers()->getTowers().empty());
}

}  // namespace
