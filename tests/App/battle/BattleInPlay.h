// BattleInPlay: a fixture for driver tests of the running battle. It starts
// the game, clicks the splash away and enters the first mission of the first
// world, the way the mission selection would, and gives a test the player's
// gestures on the battle field: dragging a tower from the bar onto a point,
// clicking a tower, answering the question on screen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "GameDriver.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiButton.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cGameState.h"
#include "Progress/cTowersHierarchy.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Widgets/cDialog.h"

namespace battle_in_play {

// Screen points of the first mission of the first world at 1024 x 768: the
// first slot of the towers bar, a free tower cell left of the river, another
// one, the river (no cell) and the road (no cell either).
constexpr int kSlotX = 716, kSlotY = 720;
constexpr int kCellX = 173, kCellY = 285;
constexpr int kRiverX = 585, kRiverY = 600;
// Centres of the battle's own buttons in "game/game.xml".
constexpr int kSpeedUpX = 852, kPauseX = 916, kBackX = 980, kButtonY = 36;

}  // namespace battle_in_play

class BattleInPlay : public ::testing::Test {
 protected:
  void SetUp() override { startBattle(test::GameDriver::Options{}); }

  void startBattle(test::GameDriver::Options options) {
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(m_game->enterBattle(0, 0));
    m_game->step(10);
  }

  bool running(int mode, int frames) { return m_game->runUntilRunning(mode, frames); }

  static cGame* game() { return getGame(); }
  static cGameState* state() { return cGameState::getInstance(); }
  static cTowersManager* towers() { return getGame()->getTowersManager(); }

  // Presses the bar's first slot and drags until the tower is over (x, y),
  // stopping there with the button still down.
  void dragFromBar(int x, int y) {
    using namespace battle_in_play;
    m_game->press(kSlotX, kSlotY);
    m_game->step(2);
    m_game->movePointer(kSlotX, kSlotY - 30);
    m_game->step(2);
    m_game->movePointer(x, y);
    m_game->step(3);
  }
  // The whole gesture: drag, let go, a few frames.
  void dropFromBar(int x, int y) {
    dragFromBar(x, y);
    m_game->release(x, y);
    m_game->step(3);
  }

  // Where the player sees a point of the field.
  static Engine::cVector2 onScreen(Engine::cVector2 world) {
    if (cPanZoom* camera = getGame()->getPanZoom()) camera->worldToScreen(world);
    return world;
  }
  void clickTower(cTowerBase* tower) {
    const Engine::cVector2 at = onScreen(tower->getPosition());
    m_game->click(int(std::lround(at.x)), int(std::lround(at.y)));
    m_game->step(2);
  }

  bool clickButton(guiButton* button) { return m_game->clickButton(button); }

  // The first tower tree of the first world bought in the shop: every level
  // of its root, `levels` of each of its two branches.
  static void unlockFirstTree(int levels) {
    for (int node = 0; node < 3; ++node)
      state()->setIntValue(
          ("world_1_tower_0_level_" + std::to_string(node) + "_max_sublevel").c_str(),
          node == 0 ? 3 : levels);
    unsigned world = 1;
    getTowersHierarchy(world)->loadMaxSublevels(&world);
  }

  // The battle's open question, if any, and a click on one of its buttons
  // ("btnleft" confirms, "btnright" or "btnrightcenter" declines).
  static cDialog* question() { return getGame()->getConfirmation(); }
  bool answer(const std::string& layout, const std::string& button) {
    const bool clicked = m_game->clickWidget(layout, button);
    m_game->step(3);
    return clicked;
  }

  std::unique_ptr<test::GameDriver> m_game;
};
