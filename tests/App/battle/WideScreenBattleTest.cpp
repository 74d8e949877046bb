// The battle on a screen of another shape than its 1024 x 768 field, and
// across a switch into and out of fullscreen: the field always covers the
// screen from its middle, and the pause menu's veil, its panel and the
// mission-over screen are placed on that same screen (veils edge to edge,
// panels in the middle), so nothing of the field stays undimmed and every
// click lands on what is drawn. The headless run gets a wide screen
// (fullscreen on its 1920 x 1080 desktop: a logical 1365 x 768); the drawn
// run switches between 960 x 600 and 800 x 600 and reads the pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Battle/cMedalObject.h"
#include "Battle/hud/cInGameMenu.h"
#include "Battle/hud/cMissionOver.h"
#include "BattleInPlay.h"
#include "Engine/iGraphics.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiImage.h"
#include "Platform/pfInput.h"

namespace {

std::string settingsFor(int width, int height, bool fullscreen) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n  <graphics width=\"" +
         std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fullscreen=\"" +
         (fullscreen ? "1" : "0") + "\"/>\n  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n";
}

class WideScreenBattle : public BattleInPlay {
 protected:
  void SetUp() override {}

  void start(int width, int height, bool fullscreen, bool headless) {
    test::GameDriver::Options options;
    options.dataFiles["sys/settings.xml"] = settingsFor(width, height, fullscreen);
    options.headless = headless;
    startBattle(std::move(options));
  }
  static float screenW() { return float(gfxRenderer::screenWidth()); }
  static float screenH() { return float(gfxRenderer::screenHeight()); }

  // The field's picture covers the screen and overlaps it equally on
  // opposite sides.
  static void expectFieldCoversTheScreen() {
    const cWorld* world = game()->getWorld();
    const Engine::cVector2 topLeft = onScreen(Engine::cVector2(0.0f, 0.0f));
    const Engine::cVector2 bottomRight = onScreen(
        Engine::cVector2(float(world->getBackgroundWidth()), float(world->getBackgroundHeight())));
    EXPECT_LE(topLeft.x, 0.5f);
    EXPECT_LE(topLeft.y, 0.5f);
    EXPECT_GE(bottomRight.x, screenW() - 0.5f);
    EXPECT_GE(bottomRight.y, screenH() - 0.5f);
    EXPECT_NEAR(-topLeft.x, bottomRight.x - screenW(), 1.0f) << "the field is not centred";
    EXPECT_NEAR(-topLeft.y, bottomRight.y - screenH(), 1.0f) << "the field is not centred";
  }

  // A click on the middle of the layout's element where the player sees it
  // (in fullscreen the window's pixels are the display's).
  bool clickSeen(const std::string& layout, const std::string& element) {
    const auto widget = m_game->findWidget(layout, element);
    if (!widget || !widget->visible) return false;
    const float scale = Engine::iGraphics::getInstance()->getDisplayScale();
    m_game->click(int((widget->x + widget->width / 2) * scale),
                  int((widget->y + widget->height / 2) * scale));
    return true;
  }

  // The layout's element has its middle in the middle of the screen.
  void expectCentred(const std::string& layout, const std::string& element) {
    const auto panel = m_game->findWidget(layout, element);
    ASSERT_TRUE(panel && panel->visible) << element;
    EXPECT_NEAR(panel->x + panel->width / 2, screenW() / 2, 1.0f) << element;
    EXPECT_NEAR(panel->y + panel->height / 2, screenH() / 2, 1.0f) << element;
  }
};

TEST_F(WideScreenBattle, TheFieldTheVeilsAndTheDialogsShareTheWideScreen) {
  start(1024, 768, true, true);
  ASSERT_GT(screenW(), 1300.0f) << "no wide screen";
  expectFieldCoversTheScreen();

  // Windowed (4:3) and wide again: the camera follows the screen each time.
  for (bool fullscreen : {false, true}) {
    SCOPED_TRACE(fullscreen ? "fullscreen again" : "windowed");
    m_game->altEnter();
    m_game->step(3);
    ASSERT_EQ(Engine::iGraphics::getInstance()->isFullscreen(), fullscreen);
    expectFieldCoversTheScreen();
  }

  m_game->tapKey(pf::SCAN_ESCAPE, pf::VKEY_ESCAPE);
  ASSERT_EQ(game()->getState(), cGame::kInGameMenu);
  m_game->step(2);
  // Its veil is the one of every modal dialog: the whole logical screen.
  EXPECT_TRUE(game()->getInGameMenu() && game()->getInGameMenu()->isModal());
  expectCentred("game/in_game_menu.xml", "b_panel");
  ASSERT_TRUE(clickSeen("game/in_game_menu.xml", "btnright"));
  m_game->step(2);
  ASSERT_EQ(game()->getState(), cGame::kPlaying) << "the click missed \"Resume\"";

  // Lost: the mission-over screen over the whole field, in its middle.
  if (state()->m_paused) {
    ASSERT_TRUE(m_game->clickBattleBox(cGame::kPauseBox));
  }
  state()->m_lives = 0;
  ASSERT_TRUE(m_game->stepUntil([] { return game()->getState() == cGame::kMissionOverDialog; },
                                600));
  m_game->step(5);
  expectCentred("game/mission_over.xml", "b_panel");
  const cMissionOver* over = game()->getMissionOver();
  ASSERT_NE(over, nullptr);
  // The medals and the hearts' flights move with the panel.
  const auto panel = m_game->findWidget("game/mission_over.xml", "b_panel");
  ASSERT_TRUE(panel);
  const float shift = (screenW() - 1024.0f) / 2;
  EXPECT_NEAR(panel->x, 160.0f + shift, 1.0f);
  EXPECT_NEAR(over->getMedal(0)->getPicture()->getOrigin().x, shift, 1.0f);
  // "Retry" answers where it is drawn.
  ASSERT_TRUE(clickSeen("game/mission_over.xml", "btnleft"));
  m_game->step(3);
  EXPECT_EQ(game()->getState(), cGame::kPlaying) << "the click missed \"Retry\"";
}

// Drawn: a battle begun in fullscreen (800 x 600 on the 1024 x 768 desktop)
// and carried on in a 960 x 600 window shows the field to the window's right
// edge, with no black band where the narrower screen's field ended.
TEST_F(WideScreenBattle, BackInAWindowTheFieldReachesTheRightEdge) {
  start(960, 600, true, false);
  ASSERT_EQ(gfxRenderer::screenWidth(), 800);
  m_game->altEnter();
  m_game->step(3);
  ASSERT_EQ(gfxRenderer::screenWidth(), 960);
  expectFieldCoversTheScreen();
  const test::Screenshot shot = m_game->screenshot();
  ASSERT_EQ(shot.width, 960u);
  // The field's grass is nowhere black; a band beside it would be.
  int black = 0;
  for (std::uint32_t y = 100; y < 500; y += 20)
    for (std::uint32_t x = 820; x < 950; x += 10)
      if ((shot.pixels[y * shot.width + x] & 0x00FFFFFFu) == 0) ++black;
  EXPECT_EQ(black, 0) << "a black band right of the field";
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_back_in_window.png");
}

}  // namespace
