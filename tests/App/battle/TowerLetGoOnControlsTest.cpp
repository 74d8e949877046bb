// A tower card carried off the towers bar and let go over a control of the
// battle's screen builds nothing and costs nothing, with the mouse a desktop
// drives (SDL events on the game window), in a 1024 x 768 window and in
// fullscreen on a 16:10 and a 16:9 desktop: the fifth mission of the first
// world, a hero in the deck, the towers panel open. The card goes about 300
// pixels up and comes back onto itself (a player changing his mind), or goes
// onto the hero deck's card, the pause button or the counters. While a tower
// is carried the bar slides out of view, so what lies under the bar shows
// and takes a tower; here every cell of the map takes one, so only the
// controls decide. The same card let go on the open field builds there and
// is paid. What stops the battle or takes the pointer from the card while it
// is carried (the pause menu, a right click, the pause key, the focus lost)
// puts the tower back free, the 80 card's as the hero card's; Alt+Enter does
// not.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/hud/cInGameMenu.h"
#include "Battle/hud/cStatistic.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cToolTip.h"

namespace tower_let_go {
namespace {

using test::Screen;

// The fifth mission of the first world, and its map's cells (one byte a cell).
constexpr int kMission = 4;
constexpr const char* kMask = "game/masks/world_1_mission_5.mask";
constexpr std::size_t kMaskBytes = 520;
// The card the player carries: the tower of that price.
constexpr int kCardPrice = 80;

cGame& game() { return *getGame(); }
cTowersBarV1& bar() { return *getGame()->getTowersBar(); }
cTowersManager& towers() { return *getGame()->getTowersManager(); }

Engine::cVector2 middleOf(guiObject* widget) {
  return ToolTipTarget::screenRectOf(widget).getCenter();
}

class TowerLetGoOnControls : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    if (GetParam().fullscreen) options.desktop = {GetParam().width, GetParam().height};
    // Every cell takes a tower of either size.
    options.dataFiles[kMask] = std::string(kMaskBytes, '\x02');
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    cHeroTowerProperties hero(0, 120.0f, 0, 1);
    hero.m_world = unsigned(getWorldNumber(0));
    cGameState::getInstance()->setSlotHeroTower(1, hero);
    ASSERT_TRUE(m_game->enterBattle(0, kMission));
    test::GameDriver::endLessonsBut();
    if (GetParam().fullscreen) {
      m_game->altEnter();
      m_game->step(3);
      ASSERT_TRUE(Engine::iGraphics::getInstance()->isFullscreen());
    }
    m_game->step(5);
    ASSERT_EQ(bar().getHeroSlots()->usedSlotCount(), 1);
    // The towers panel opened by its arrow, as the player does.
    if (bar().rightSlide().m_state != cTowersBarPanelSlide::kOpen) {
      const Engine::cVector2 arrow =
          middleOf(bar().getRightManager()->getObject(cTowersBarV1::kRightButton));
      m_game->windowClickInPicture(arrow.x, arrow.y);
    }
    ASSERT_TRUE(m_game->stepUntil(
        [] { return bar().rightSlide().m_state == cTowersBarPanelSlide::kOpen; }, 120));
    m_game->step(5);
  }

  cTowerSlot* card() {
    for (int i = 0; i < bar().getTowerSlotCount(); ++i)
      if (bar().getTowerSlot(i)->getPrice() == kCardPrice) return bar().getTowerSlot(i);
    return nullptr;
  }

  // The card pressed, carried 300 pixels up, then to the point and held
  // there; the window point it is held at.
  std::pair<int, int> carry(const Engine::cVector2& from, const Engine::cVector2& to) {
    auto [x, y] = m_game->windowPointOf(from.x, from.y);
    m_game->windowPress(x, y);
    m_game->step(2);
    for (const float up : {30.0f, 150.0f, 300.0f}) {
      std::tie(x, y) = m_game->windowPointOf(from.x, from.y - up);
      m_game->windowMove(x, y);
      m_game->step(2);
    }
    EXPECT_NE(towers().getFloatingTower(), nullptr) << "the card gave no tower to carry";
    std::tie(x, y) = m_game->windowPointOf(to.x, to.y);
    m_game->windowMove(x, y);
    m_game->step(3);
    return {x, y};
  }
  // Let go there; the frames for the bar to come back.
  void letGo(std::pair<int, int> at) {
    m_game->windowRelease(at.first, at.second);
    m_game->step(3);
    EXPECT_EQ(towers().getFloatingTower(), nullptr);
    EXPECT_TRUE(m_game->stepUntil([] { return bar().getState() == cTowersBarV1::kShown; }, 120))
        << "the bar did not come back";
    m_game->step(30);
  }
  void carryAndLetGo(const Engine::cVector2& from, const Engine::cVector2& to) {
    const std::pair<int, int> at = carry(from, to);
    if (::testing::Test::HasFatalFailure()) return;
    letGo(at);
  }
  // The point of the screen in the middle of a widget, in the window.
  std::pair<int, int> windowMiddleOf(guiObject* widget) {
    const Engine::cVector2 at = middleOf(widget);
    return m_game->windowPointOf(at.x, at.y);
  }

  void shoot(const std::string& name) {
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/tower_let_go_" + name + "_" +
                           GetParam().name + ".png");
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_P(TowerLetGoOnControls, OverAControlItBuildsNothingAndCostsNothing) {
  cGameState& state = *cGameState::getInstance();
  cTowerSlot* slot = card();
  ASSERT_NE(slot, nullptr) << "no card of " << kCardPrice;
  ASSERT_GE(state.getMoney(), kCardPrice);
  shoot("open");

  const std::pair<const char*, guiObject*> controls[] = {
      {"the same card", slot},
      {"the hero deck's card", bar().getHeroSlots()->getManager()->getObject(1)},
      {"the pause button", game().getGui()->getObject(cGame::kPauseBox)},
      {"the counters", game().getStatistic()->getGui()->getObject(cStatistic::kBackdropId)},
  };
  for (const auto& [name, control] : controls) {
    SCOPED_TRACE(name);
    ASSERT_NE(control, nullptr);
    const Engine::cVector2 onto = middleOf(control);
    const int money = state.getMoney();
    carryAndLetGo(middleOf(slot), onto);
    EXPECT_TRUE(towers().getTowers().empty()) << "a tower was built under it";
    EXPECT_EQ(state.getMoney(), money) << "the tower was paid for";
  }
  shoot("brought_back");

  // On the open field, in the middle of the screen, the card builds and is paid.
  const int money = state.getMoney();
  const Engine::cVector2 field(float(gfxRenderer::screenWidth()) / 2.0f,
                               float(gfxRenderer::screenHeight()) / 2.0f);
  carryAndLetGo(middleOf(slot), field);
  EXPECT_EQ(towers().getTowers().size(), 1u) << "the tower was not built on the field";
  EXPECT_EQ(state.getMoney(), money - kCardPrice);
  shoot("built");
}

// What stops the battle, or takes the pointer from the card, while a card is
// carried over a free build place puts the tower back free: the pause menu
// (Escape), then the button let go behind it, then back to the battle by
// Escape or by its resume button; a right click; the pause key while the
// battle runs; the window losing the focus. The card is the 80 tower or the
// hero deck's card; nothing is built, nothing paid, the hero stays in the
// deck. Alt+Enter mid-carry keeps the carry, and the card let go after it
// builds where it was let go and is paid.
TEST_P(TowerLetGoOnControls, WhatStopsTheCarryPutsTheTowerBackFree) {
  cGameState& state = *cGameState::getInstance();
  cTowerSlot* slot = card();
  ASSERT_NE(slot, nullptr) << "no card of " << kCardPrice;
  guiObject* heroCard = bar().getHeroSlots()->getManager()->getObject(1);
  ASSERT_NE(heroCard, nullptr);
  ASSERT_TRUE(state.m_paused) << "a mission starts paused";
  const auto field = [] {
    return Engine::cVector2(float(gfxRenderer::screenWidth()) / 2.0f,
                            float(gfxRenderer::screenHeight()) / 2.0f);
  };
  const auto pauseMenuUp = [] {
    return game().getState() == cGame::kInGameMenu && game().getInGameMenu()->isShown();
  };

  using Gesture = std::function<void(std::pair<int, int>)>;
  // The pause menu over the carried tower: it is gone at once, the button is
  // let go behind the menu, and the battle comes back by `resume`.
  const auto pauseMenu = [&](std::function<void()> resume) -> Gesture {
    return [&, resume](std::pair<int, int> at) {
      m_game->windowTapKey("Escape");
      EXPECT_TRUE(pauseMenuUp()) << "Escape opened no pause menu";
      EXPECT_EQ(towers().getFloatingTower(), nullptr) << "the tower hangs behind the menu";
      m_game->windowRelease(at.first, at.second);
      m_game->step(3);
      resume();
      EXPECT_TRUE(m_game->stepUntil([&] { return !pauseMenuUp(); }, 30)) << "no way back";
    };
  };
  const Gesture escapeBack = pauseMenu([&] { m_game->windowTapKey("Escape"); });
  const Gesture resumeButton = pauseMenu(
      [&] { EXPECT_TRUE(m_game->windowClickWidget("game/in_game_menu.xml", "btnright")); });
  const Gesture rightClick = [&](std::pair<int, int> at) {
    m_game->windowRightClick(at.first, at.second);
    EXPECT_EQ(towers().getFloatingTower(), nullptr) << "the right click kept the carry";
    m_game->step(3);
    m_game->windowRelease(at.first, at.second);
  };
  const Gesture pauseKey = [&](std::pair<int, int> at) {
    m_game->windowTapKey("Space");
    EXPECT_TRUE(state.m_paused) << "the pause key did not pause";
    EXPECT_EQ(towers().getFloatingTower(), nullptr) << "the pause kept the carry";
    m_game->windowRelease(at.first, at.second);
  };
  const Gesture focusLost = [&](std::pair<int, int> at) {
    m_game->windowFocus(false);
    m_game->step(2);
    EXPECT_EQ(towers().getFloatingTower(), nullptr) << "the focus loss kept the carry";
    m_game->windowFocus(true);
    m_game->step(2);
    m_game->windowRelease(at.first, at.second);
  };
  struct Row {
    const char* name;
    bool hero;
    // The battle runs when the card is taken (unpaused by the gear).
    bool running;
    Gesture gesture;
  };
  const Row rows[] = {
      {"Escape, let go, Escape", false, false, escapeBack},
      {"Escape, let go, resume button", false, false, resumeButton},
      {"right click", false, false, rightClick},
      {"pause key in the running battle", false, true, pauseKey},
      {"focus lost", false, false, focusLost},
      {"hero card: Escape, let go, Escape", true, false, escapeBack},
      {"hero card: right click", true, false, rightClick},
      {"hero card: pause key in the running battle", true, true, pauseKey},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.running) {
      const auto [x, y] = windowMiddleOf(game().getGui()->getObject(cGame::kPauseBox));
      m_game->windowClick(x, y);
      m_game->step(2);
      ASSERT_FALSE(state.m_paused) << "the gear did not start the battle";
    }
    const int money = state.getMoney();
    const std::pair<int, int> at = carry(middleOf(row.hero ? heroCard : slot), field());
    ASSERT_NE(towers().getFloatingTower(), nullptr);
    row.gesture(at);
    EXPECT_TRUE(m_game->stepUntil([] { return bar().getState() == cTowersBarV1::kShown; }, 120))
        << "the bar did not come back";
    m_game->step(30);
    EXPECT_EQ(game().getState(), cGame::kPlaying);
    EXPECT_EQ(towers().getFloatingTower(), nullptr);
    EXPECT_TRUE(towers().getTowers().empty()) << "a tower was built";
    EXPECT_EQ(state.getMoney(), money) << "a tower was paid for";
    EXPECT_EQ(bar().getHeroSlots()->usedSlotCount(), 1) << "the hero left the deck";
    if (!state.m_paused) {
      const auto [x, y] = windowMiddleOf(game().getGui()->getObject(cGame::kPauseBox));
      m_game->windowClick(x, y);
      m_game->step(2);
    }
  }
  shoot("carry_stopped");

  // Alt+Enter while the card is carried switches the screen (where the
  // window fits the desktop's work area: on the 1920 x 1080 desktop) and
  // keeps the carry: let go in the middle of the screen, it stands there,
  // paid.
  const int money = state.getMoney();
  carry(middleOf(slot), field());
  Engine::iGraphics& graphics = *Engine::iGraphics::getInstance();
  const bool fullscreen = graphics.isFullscreen();
  const bool switches = graphics.windowFitsDesktop();
  m_game->altEnter();
  m_game->step(3);
  EXPECT_EQ(graphics.isFullscreen(), switches ? !fullscreen : fullscreen);
  ASSERT_NE(towers().getFloatingTower(), nullptr) << "Alt+Enter dropped the carry";
  const auto [x, y] = m_game->windowPointOf(field().x, field().y);
  m_game->windowMove(x, y);
  m_game->step(3);
  letGo({x, y});
  ASSERT_EQ(towers().getTowers().size(), 1u) << "the card let go after Alt+Enter built nothing";
  EXPECT_EQ(state.getMoney(), money - kCardPrice);
  Engine::cVector2 built = towers().getTowers().front()->getPosition();
  getGame()->getPanZoom()->worldToScreen(built);
  EXPECT_LT(std::abs(built.x - field().x), 40.0f);
  EXPECT_LT(std::abs(built.y - field().y), 40.0f);
  shoot("built_after_alt_enter");
}

INSTANTIATE_TEST_SUITE_P(Screens, TowerLetGoOnControls,
                         ::testing::Values(Screen{"window_1024x768", 1024, 768, false},
                                           Screen{"fullscreen_1280x800", 1280, 800, true},
                                           Screen{"fullscreen_1920x1080", 1920, 1080, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tower_let_go
