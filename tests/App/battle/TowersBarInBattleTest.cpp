// The towers bar inside the running game at 1024 x 768: the first world's
// slots show the tower roots' prices, and dragging the first slot onto a free
// cell builds that tower for its price, the way a player does it.

#include <gtest/gtest.h>

#include <memory>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "GameDriver.h"
#include "Progress/cGameState.h"
#include "Towers/cTowerBase.h"
#include "Towers/cTowerSlot.h"
#include "Towers/cTowersBarV1.h"
#include "Towers/cTowersManager.h"

namespace {

class TowersBarInBattle : public ::testing::Test {
 protected:
  void SetUp() override {
    m_game = std::make_unique<test::GameDriver>();
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(m_game->enterBattle(0, 0));
  }
  std::unique_ptr<test::GameDriver> m_game;
};

TEST_F(TowersBarInBattle, DraggingTheFirstSlotOntoAFreeCellBuildsItsTower) {
  cGame* game = getGame();
  cTowersBarV1* bar = game->getTowersBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->getTowerSlotCount(), 3);
  const int price = bar->getTowerSlot(0)->getPrice();
  EXPECT_GT(price, 0);
  cGameState* state = cGameState::getInstance();
  const int money = state->getMoney();
  ASSERT_GE(money, price);
  m_game->step(10);
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_towers_bar.png");

  // The first slot's centre as the player sees it at 1024 x 768.
  const int sx = 716, sy = 720;
  cTowersManager* towers = game->getTowersManager();
  // Onto a free tower cell of the first mission, left of the river: the
  // dragged tower floats "floating_tower_delta_ipad" (56 px) above the finger.
  const int cx = 173, cy = 285 + 56;
  m_game->press(sx, sy);
  m_game->step(2);
  m_game->movePointer(sx, sy - 30);
  m_game->step(2);
  m_game->movePointer(cx, cy);
  m_game->step(3);
  m_game->release(cx, cy);
  m_game->step(3);
  ASSERT_EQ(towers->getTowers().size(), 1u);
  EXPECT_EQ(towers->getTowers().front()->getType(), 0);
  EXPECT_EQ(state->getMoney(), money - price);
  m_game->step(60);
  EXPECT_EQ(bar->getState(), cTowersBarV1::kShown);

  // A tap on the slot builds nothing.
  m_game->click(sx, sy);
  m_game->step(5);
  EXPECT_EQ(towers->getTowers().size(), 1u);
  EXPECT_EQ(towers->getFloatingTower(), nullptr);
}

// Dropped where no tower can stand (on the river), the dragged tower goes
// away free of charge, and the panel that showed it while it was dragged lets
// go of it (drawing went on reading the deleted tower before).
TEST_F(TowersBarInBattle, ATowerDroppedOnTheRiverIsDiscardedFreeAndForgotten) {
  cGame* game = getGame();
  cGameState* state = cGameState::getInstance();
  const int money = state->getMoney();
  m_game->step(10);
  const int sx = 716, sy = 720;
  const int riverX = 585, riverY = 600;
  m_game->press(sx, sy);
  m_game->step(2);
  m_game->movePointer(sx, sy - 30);
  m_game->step(2);
  m_game->movePointer(riverX, riverY);
  m_game->step(3);
  m_game->release(riverX, riverY);
  m_game->step(30);
  EXPECT_TRUE(game->getTowersManager()->getTowers().empty());
  EXPECT_EQ(game->getTowersManager()->getFloatingTower(), nullptr);
  EXPECT_EQ(state->getMoney(), money);
}

}  // namespace
