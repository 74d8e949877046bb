// The main menu and the battle on logical screens narrower and wider than
// 1024 x 768 (a 5:4 monitor gives 960 x 768, a wide window 1280 x 720): the
// battle's buttons that keep to the right edge stay whole on the screen, the
// main menu is its 1024 x 768 picture fitted into the screen with its buttons
// whole on it, and a click on each lands on it. The exact sizes run on the
// headless backend, whose desktop takes such windows; a drawn run in a 960 x
// 720 window (what fits the offscreen desktop) leaves screenshots.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"

namespace {

struct Screen {
  const char* name;
  int settingsWidth, settingsHeight;
  bool headless;
  // The logical screen the game runs on.
  int width, height;
};

std::string settingsFor(const Screen& screen) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n  <graphics width=\"" +
         std::to_string(screen.settingsWidth) + "\" height=\"" +
         std::to_string(screen.settingsHeight) +
         "\" fullscreen=\"0\"/>\n  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n";
}

class ScreenEdges : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    options.dataFiles["sys/settings.xml"] = settingsFor(GetParam());
    options.headless = GetParam().headless;
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
  }

  // The widget is shown and lies whole on the screen's picture.
  void expectOnScreen(const std::string& layout, const std::string& element) {
    const auto widget = m_game->findWidget(layout, element);
    ASSERT_TRUE(widget && widget->visible) << element;
    EXPECT_GE(widget->x, 0.0f) << element;
    EXPECT_GE(widget->y, 0.0f) << element;
    EXPECT_LE(widget->x + widget->width, float(gfxRenderer::screenWidth())) << element;
    EXPECT_LE(widget->y + widget->height, float(gfxRenderer::screenHeight())) << element;
  }
  // The battle's check box or button `id` lies whole on the screen where it
  // is drawn.
  void expectBattleButtonOnScreen(int id) {
    auto* button = dynamic_cast<guiButton*>(getGame()->getGui()->getObject(id));
    ASSERT_NE(button, nullptr) << id;
    gfxSprite* visual = button->getCurrentVisual();
    ASSERT_NE(visual, nullptr) << id;
    Engine::cVector2 at = *visual->getPosition() + button->getOrigin();
    if (*visual->getAnchor() != 0) visual->applyAnchor(at);
    EXPECT_GE(at.x, 0.0f) << id;
    EXPECT_LE(at.x + float(visual->getDisplayedWidth()), float(GetParam().width)) << id;
    EXPECT_GE(at.y, 0.0f) << id;
    EXPECT_LE(at.y + float(visual->getDisplayedHeight()), float(GetParam().height)) << id;
  }
  void shoot(const std::string& what) {
    if (GetParam().headless) return;
    m_game->step(1);
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/edges_" + what + "_" + GetParam().name +
                           ".png");
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_P(ScreenEdges, TheMainMenuButtonsAreWholeAndAnswer) {
  ASSERT_EQ(gfxRenderer::screenWidth(), App::kScreenPictureWidth);
  ASSERT_EQ(gfxRenderer::screenHeight(), App::kScreenPictureHeight);
  shoot("menu");
  for (const char* element : {"btnplay", "btnprofiles", "btnachievements", "btnoptions",
                              "btncredits", "btnmoregames", "btnexit"})
    expectOnScreen("mainmenu/mainmenu.xml", element);
  ASSERT_TRUE(m_game->clickWidget("mainmenu/mainmenu.xml", "btnexit"));
  m_game->step(30);
  const auto question = m_game->findWidget("mainmenu/confirmation_exit.xml", "btnleft");
  EXPECT_TRUE(question && question->visible) << "the exit question did not open";
}

TEST_P(ScreenEdges, TheBattleButtonsAreWholeAndAnswer) {
  if (cTutorialManager* tutorials = getTutorialManager()) tutorials->setAvailableMask(0);
  ASSERT_TRUE(m_game->enterBattle(0, 0));
  cGame* game = getGame();
  m_game->step(5);
  ASSERT_EQ(gfxRenderer::screenWidth(), GetParam().width);
  ASSERT_EQ(gfxRenderer::screenHeight(), GetParam().height);
  shoot("battle");
  for (int id : {int(cGame::kSpeedUpBox), int(cGame::kPauseBox), int(cGame::kBackButton)})
    expectBattleButtonOnScreen(id);
  cGameState* state = cGameState::getInstance();
  const bool paused = state->m_paused;
  ASSERT_TRUE(m_game->clickBattleBox(cGame::kPauseBox));
  EXPECT_NE(state->m_paused, paused) << "the click missed the pause box";
  ASSERT_TRUE(m_game->clickBattleBox(cGame::kSpeedUpBox));
  EXPECT_TRUE(state->m_speedUp) << "the click missed the speed-up box";
  ASSERT_TRUE(
      m_game->clickButton(dynamic_cast<guiButton*>(game->getGui()->getObject(cGame::kBackButton))));
  m_game->step(2);
  EXPECT_EQ(game->getState(), cGame::kInGameMenu) << "the click missed the menu button";
  shoot("battle_menu");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenEdges,
                         ::testing::Values(Screen{"960x768", 960, 768, true, 960, 768},
                                           Screen{"1280x720", 1280, 720, true, 1280, 720},
                                           Screen{"drawn960x720", 960, 720, false, 960, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
