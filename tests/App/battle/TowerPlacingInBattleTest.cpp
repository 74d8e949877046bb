// Placing a tower from the bar as a player does it, at 1024 x 768: where it
// may stand it stands and costs its price; where it may not (no tower cell,
// a taken cell) it goes away free; with too little money it stands on credit
// while the player is asked, and the answer decides what is paid.

#include <gtest/gtest.h>

#include <string>

#include "BattleInPlay.h"
#include "Battle/hud/cTowerInfo.h"
#include "Progress/cNode.h"
#include "Widgets/cPriceButton.h"

namespace {

using namespace battle_in_play;

struct PlacingCase {
  const char* name;
  int money;  // -1: the mission's own
  int stars;
  // A tower already stands on the cell the new one is dropped on.
  bool cellTaken;
  int x, y;
  // The button clicked on the question; null: no question expected.
  const char* answer;
  // Expected afterwards, against the values before the drop.
  size_t towersStanding;
  bool pricePaid;  // money and money spent by the tower's price
  bool starsPaid;  // stars by max(1, ceiling(price / "stars_to_money"))
};

void PrintTo(const PlacingCase& c, std::ostream* out) { *out << c.name; }

class TowerPlacingInBattle : public BattleInPlay,
                             public ::testing::WithParamInterface<PlacingCase> {};

TEST_P(TowerPlacingInBattle, PaysExactlyWhatThePlacementBought) {
  const PlacingCase& c = GetParam();
  cGameState* s = state();
  if (c.cellTaken) {
    dropFromBar(kCellX, kCellY);
    ASSERT_EQ(towers()->getTowers().size(), 1u);
    m_game->step(70);  // the bar is back
  }
  s->setStars(c.stars);
  const int price = game()->getTowersBar()->getTowerSlot(0)->getPrice();
  ASSERT_EQ(price, 80);
  const size_t before = towers()->getTowers().size();

  // A slot the player cannot afford refuses the press, so the money runs
  // short while the tower is carried (a hero slot's higher price does that).
  dragFromBar(c.x, c.y);
  ASSERT_NE(towers()->getFloatingTower(), nullptr);
  if (c.money >= 0) s->setMoney(c.money);
  const int money = s->getMoney(), spent = s->m_moneySpent, stars = s->getStars();
  m_game->release(c.x, c.y);
  m_game->step(3);
  if (c.answer) {
    // On credit the tower stands while the player is asked.
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(towers()->getTowers().size(), before + 1);
    EXPECT_NE(towers()->getPendingBuiltTower(), nullptr);
    m_game->saveScreenshot(GAME_BINARY_DIR "/battle_credit_" + std::string(c.name) + ".png");
    ASSERT_TRUE(answer("game/confirmation_nomoney.xml", c.answer));
    m_game->step(3);
  }
  EXPECT_EQ(question(), nullptr);
  EXPECT_EQ(towers()->getFloatingTower(), nullptr);
  EXPECT_EQ(towers()->getPendingBuiltTower(), nullptr);
  EXPECT_EQ(towers()->getTowers().size(), c.towersStanding);
  EXPECT_EQ(s->getMoney(), money - (c.pricePaid ? price : 0));
  EXPECT_EQ(s->m_moneySpent, spent + (c.pricePaid ? price : 0));
  // "stars_to_money" is 10: 80 money are 8 stars.
  EXPECT_EQ(s->getStars(), stars - (c.starsPaid ? 8 : 0));
}

// The first tower's cell, the river and the road beside the base.
INSTANTIATE_TEST_SUITE_P(
    Drops, TowerPlacingInBattle,
    ::testing::Values(
        PlacingCase{"free_cell", -1, 0, false, kCellX, kCellY, nullptr, 1, true, false},
        PlacingCase{"river", -1, 0, false, kRiverX, kRiverY, nullptr, 0, false, false},
        PlacingCase{"taken_cell", -1, 0, true, kCellX, kCellY, nullptr, 1, false, false},
        PlacingCase{"credit_confirmed", 79, 20, false, kCellX, kCellY, "btnleft", 1, false, true},
        PlacingCase{"credit_cancelled", 79, 20, false, kCellX, kCellY, "btnright", 0, false, false},
        // Short of stars too: only "OK", and the tower goes.
        PlacingCase{"credit_unaffordable", 0, 7, false, kCellX, kCellY, "btnrightcenter", 0, false,
                    false}),
    [](const ::testing::TestParamInfo<PlacingCase>& info) { return std::string(info.param.name); });

// Without the layouts of its questions the battle cannot ask: a question
// that cannot be shown counts as declined at once, where it used to hold the
// battle still for an answer that could never come.
class UnaskedQuestionsInBattle : public BattleInPlay {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    options.removedDataFiles = {"game/confirmation_nomoney.xml", "game/confirmation_sell.xml"};
    startBattle(std::move(options));
  }
};

TEST_F(UnaskedQuestionsInBattle, CountAsDeclinedAndTheBattleGoesOn) {
  cGameState* s = state();
  game()->setPause(false);
  s->setStars(20);
  dragFromBar(kCellX, kCellY);
  s->setMoney(10);
  m_game->release(kCellX, kCellY);
  m_game->step(3);
  EXPECT_EQ(question(), nullptr);
  EXPECT_TRUE(towers()->getTowers().empty()) << "the tower stayed on credit nobody can confirm";
  EXPECT_EQ(s->getMoney(), 10);
  EXPECT_EQ(s->getStars(), 20);

  s->setMoney(250);
  m_game->step(70);
  dropFromBar(kCellX, kCellY);
  ASSERT_EQ(towers()->getTowers().size(), 1u);
  cTowerBase* tower = towers()->getTowers().front();
  clickTower(tower);
  ASSERT_TRUE(clickButton(game()->getTowerInfo()->getSellButton()));
  EXPECT_EQ(question(), nullptr);
  const float clock = game()->getWorld()->getWaveElapsedTime();
  m_game->step(60);
  EXPECT_GT(game()->getWorld()->getWaveElapsedTime(), clock + 0.5f) << "the battle stands still";
  EXPECT_EQ(towers()->getTowers().size(), 1u) << "sold without being asked";
  EXPECT_TRUE(m_game->logContains("confirmation_sell.xml"));
}

}  // namespace
