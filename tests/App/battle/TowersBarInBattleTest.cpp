// The towers bar inside the running game at 1024 x 768: the first world's
// bar offers a slot for each of its tower types (as many as the data's
// trees), and dragging the first slot onto a free cell builds that tower for
// its price, the way a player does it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "GameDriver.h"
#include "Progress/cGameState.h"
#include "TestSupport.h"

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
  ASSERT_EQ(bar->getTowerSlotCount(),
            test::bundledTowerTypeCount(game->getWorld()->getWorldNumber()));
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
  // Onto a free tower cell of the first mission, left of the river.
  const int cx = 173, cy = 285;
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

// The middle of a standing tower as drawn: 24 x 24 pixels around its point.
std::vector<std::uint32_t> middleOf(const test::Screenshot& shot, const Engine::cVector2& at) {
  std::vector<std::uint32_t> out;
  for (int y = int(at.y) - 12; y < int(at.y) + 12; ++y)
    for (int x = int(at.x) - 12; x < int(at.x) + 12; ++x)
      out.push_back(shot.pixels[std::size_t(y) * shot.width + std::size_t(x)]);
  return out;
}

// Every kind stands on the same platform: what tells them apart on the
// field is the gun on top, so the guns are drawn over the platforms.
TEST_F(TowersBarInBattle, TowersOfDifferentKindsShowTheirGunsOnTheField) {
  cGame* game = getGame();
  cTowersBarV1* bar = game->getTowersBar();
  cGameState::getInstance()->setMoney(1000);
  m_game->step(10);
  // Onto two free cells.
  const Engine::cVector2 cells[2] = {{173, 285}, {372, 364}};
  for (int kind : {0, 2}) {
    Engine::cVector2 slot;
    bar->getSlotButtonPosition(kind, &slot);
    const Engine::cVector2& cell = cells[kind / 2];
    m_game->drag(int(slot.x), int(slot.y), int(cell.x), int(cell.y));
    m_game->step(70);
  }
  cTowersManager* towers = game->getTowersManager();
  ASSERT_EQ(towers->getTowers().size(), 2u);
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_towers_on_field.png");
  const test::Screenshot shot = m_game->screenshot();
  std::vector<std::uint32_t> looks[2];
  int i = 0;
  for (cTowerBase* tower : towers->getTowers()) {
    Engine::cVector2 at = tower->getPosition();
    game->getPanZoom()->worldToScreen(at);
    looks[i++] = middleOf(shot, at);
  }
  EXPECT_NE(looks[0], looks[1]) << "a machine gun and a cannon look alike";
}

// Which way the first pixels of a drag from a slot go decides what it does:
// towards the field, even at a shallow angle, it takes the tower (the drag
// carries on to a free cell and builds there); flat along the bar, it moves
// the panel and takes nothing.
TEST_F(TowersBarInBattle, AShallowDragTakesTheTowerAndAFlatOneMovesThePanel) {
  cGame* game = getGame();
  cTowersManager* towers = game->getTowersManager();
  cTowersBarV1* bar = game->getTowersBar();
  m_game->step(10);
  const int sx = 716, sy = 720;
  const Engine::cVector2 panelBefore = bar->rightSlide().m_position;
  m_game->press(sx, sy);
  m_game->step(2);
  for (int dx = 8; dx <= 48; dx += 8) {
    m_game->movePointer(sx + dx, sy);
    m_game->step(1);
  }
  EXPECT_EQ(towers->getFloatingTower(), nullptr);
  EXPECT_NE(bar->rightSlide().m_position.x, panelBefore.x) << "the panel follows a flat drag";
  m_game->release(sx + 48, sy);
  m_game->step(60);
  EXPECT_TRUE(towers->getTowers().empty());

  // Open again, then away from the slot up and to the left at 30 degrees.
  bar->rightSlide().moveToTarget();
  m_game->step(60);
  m_game->press(sx, sy);
  m_game->step(2);
  m_game->movePointer(sx - 14, sy - 8);
  m_game->step(2);
  m_game->movePointer(sx - 42, sy - 24);
  m_game->step(2);
  ASSERT_NE(towers->getFloatingTower(), nullptr) << "the tower is taken";
  m_game->movePointer(173, 285);
  m_game->step(3);
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_tower_dragged.png");
  m_game->release(173, 285);
  m_game->step(3);
  EXPECT_EQ(towers->getTowers().size(), 1u);
}

}  // namespace
