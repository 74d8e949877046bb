// A new player's first mission begun in fullscreen on wide desktops, 16:10
// (1280 x 800) and 16:9 (1920 x 1080), and carried on across Alt+Enter, all
// with the mouse a desktop drives (SDL events on the game window): the
// battle's picture fills the display, which changes the screen's size as the
// battle starts and again at each switch. Through every change the towers bar
// stays open on the screen, the hand shows where the first tower goes, and
// the lessons that follow (resume, then speed up) light their buttons and
// say so where the buttons are, and are reached by clicks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cTutorialTowerDeployment.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cGlowCheckBox.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"

namespace {

struct Desktop {
  const char* name;
  int width, height;
};

// The tips the battle's buttons get from their lessons.
constexpr int kResumeTip = 2;
constexpr int kSpeedUpTip = 9;

cGame& game() { return *getGame(); }
cGameState& state() { return *cGameState::getInstance(); }
cTutorialManager& lessons() { return *getTutorialManager(); }

class FullscreenFirstMission : public ::testing::TestWithParam<Desktop> {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    options.dataFiles["sys/settings.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
        "  <graphics width=\"1024\" height=\"768\" fullscreen=\"1\"/>\n"
        "  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n";
    options.desktop = std::make_pair(GetParam().width, GetParam().height);
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
  }

  // A click through the window where the player sees the point.
  void clickSeen(float x, float y) { m_game->windowClickInPicture(x, y); }
  cGlowCheckBox* box(int id) {
    return dynamic_cast<cGlowCheckBox*>(game().getGui()->getObject(id));
  }
  void clickBox(int id) {
    cGlowCheckBox* button = box(id);
    ASSERT_TRUE(button && button->getCurrentVisual());
    Engine::cVector2 at;
    button->getVisualPosition(at);
    clickSeen(at.x + float(button->getCurrentVisual()->getDisplayedWidth()) / 2,
              at.y + float(button->getCurrentVisual()->getDisplayedHeight()) / 2);
    m_game->step(2);
  }
  bool boxGlows(int id) {
    cGlowCheckBox* button = box(id);
    return button && button->getWidgetGlow() && button->getWidgetGlow()->isEnabled();
  }
  static bool onScreen(const Engine::cVector2& p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x < float(gfxRenderer::screenWidth()) &&
           p.y < float(gfxRenderer::screenHeight());
  }
  static Engine::cVector2 firstSlot() {
    Engine::cVector2 at(-1.0f, -1.0f);
    game().getTowersBar()->getSlotButtonPosition(0, &at);
    return at;
  }
  // The towers panel rests open (once a drag's reopening has run) with its
  // first slot on the screen.
  void expectBarOpen(const char* when) {
    SCOPED_TRACE(when);
    cTowersBarV1* bar = game().getTowersBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(m_game->stepUntil(
        [&] { return bar->rightSlide().m_state == cTowersBarPanelSlide::kOpen; }, 30))
        << "the towers panel is shut";
    EXPECT_TRUE(onScreen(firstSlot()))
        << "the first slot at " << firstSlot().x << "," << firstSlot().y << " is off the screen";
  }
  // The tip is on screen, inside it.
  static bool tipShown(int tip) {
    const cToolTip* tips = cToolTip::getInstance();
    return tips && tips->isShowing() && tips->getBalloon()->getTipIndex() == tip;
  }
  void shoot(const std::string& name) {
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/fullscreen_first_" + name + "_" +
                           GetParam().name + ".png");
  }
  // Alt+Enter and the frames the switch takes. The 1024 x 768 window does
  // not fit in the 16:10 desktop's work area (760 pixels tall), so there the
  // game stays in fullscreen; on 16:9 it switches each time.
  void switchScreen() {
    const bool wasFullscreen = Engine::iGraphics::getInstance()->isFullscreen();
    m_game->altEnter();
    m_game->step(4);
    if (GetParam().height > 800) {
      ASSERT_NE(Engine::iGraphics::getInstance()->isFullscreen(), wasFullscreen);
    }
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_P(FullscreenFirstMission, TheBarTheHandAndTheFirstLessonsFollowEverySwitch) {
  // A new player: the splash clicked away, a name, "Play", the comics skipped.
  ASSERT_TRUE(m_game->enterFirstMissionAsNewPlayer("Ann")) << "stopped in mode " << m_game->mode();
  ASSERT_TRUE(Engine::iGraphics::getInstance()->isFullscreen());
  ASSERT_GT(gfxRenderer::screenWidth(), 1024) << "the battle does not fill the wide display";

  // The mission opens paused, the bar open, the hand at work.
  EXPECT_TRUE(state().m_paused);
  expectBarOpen("at the start");
  auto* deployment = dynamic_cast<cTutorialTowerDeployment*>(
      lessons().findTutorial(cTutorialManager::kTowerDeployment));
  ASSERT_NE(deployment, nullptr) << "no hand: the first lesson is gone";
  ASSERT_TRUE(m_game->stepUntil(
      [&] { return deployment->hand().m_phase == cTutorialHand::kRelease; }, 600));
  EXPECT_TRUE(deployment->hand().m_visible);
  shoot("hand");

  // Into a window and back while the hand shows: it keeps showing, from the
  // first slot where the bar now has it.
  const Engine::cVector2 handFromSlot = deployment->source() - firstSlot();
  for (const char* when : {"windowed", "fullscreen again"}) {
    SCOPED_TRACE(when);
    switchScreen();
    expectBarOpen(when);
    ASSERT_EQ(lessons().findTutorial(cTutorialManager::kTowerDeployment), deployment);
    ASSERT_TRUE(m_game->stepUntil(
        [&] { return deployment->hand().m_phase == cTutorialHand::kRelease; }, 600));
    EXPECT_TRUE(deployment->hand().m_visible);
    EXPECT_NEAR(deployment->source().x, firstSlot().x + handFromSlot.x, 0.5f);
    EXPECT_NEAR(deployment->source().y, firstSlot().y + handFromSlot.y, 0.5f);
    EXPECT_TRUE(onScreen(deployment->hand().m_position));
  }

  // The player carries the first tower where the hand puts it.
  const Engine::cVector2 to = deployment->hand().m_position;
  const Engine::cVector2 from = firstSlot();
  const auto [tx, ty] = m_game->windowCarry(from.x, from.y, to.x, to.y);
  m_game->windowRelease(tx, ty);
  m_game->step(3);
  ASSERT_EQ(game().getTowersManager()->getTowers().size(), 1u) << "the tower was not built";
  EXPECT_FALSE(lessons().findTutorial(cTutorialManager::kTowerDeployment));

  // "Click to resume": the pause button lights up and says so, also after a
  // switch into a window.
  ASSERT_TRUE(m_game->stepUntil([&] { return boxGlows(cGame::kPauseBox); }, 60));
  ASSERT_TRUE(m_game->stepUntil([] { return tipShown(kResumeTip); }, 60));
  shoot("resume");
  switchScreen();
  expectBarOpen("windowed, resume lesson");
  EXPECT_TRUE(boxGlows(cGame::kPauseBox));
  EXPECT_TRUE(m_game->stepUntil([] { return tipShown(kResumeTip); }, 30))
      << "the switch took the resume lesson's words";
  clickBox(cGame::kPauseBox);
  EXPECT_FALSE(state().m_paused) << "the click missed the pause button";

  // Then the speed-up, back in fullscreen.
  ASSERT_TRUE(m_game->stepUntil([&] { return boxGlows(cGame::kSpeedUpBox); }, 60));
  switchScreen();
  ASSERT_TRUE(Engine::iGraphics::getInstance()->isFullscreen());
  expectBarOpen("fullscreen, speed-up lesson");
  EXPECT_TRUE(boxGlows(cGame::kSpeedUpBox));
  EXPECT_TRUE(m_game->stepUntil([] { return tipShown(kSpeedUpTip); }, 30))
      << "the switch took the speed-up lesson's words";
  shoot("speed_up");
  clickBox(cGame::kSpeedUpBox);
  EXPECT_TRUE(state().m_speedUp) << "the click missed the speed-up button";
  m_game->step(2);
  EXPECT_TRUE(lessons().isTutorialShown(cTutorialManager::kSpeedUp));
}

INSTANTIATE_TEST_SUITE_P(Desktops, FullscreenFirstMission,
                         ::testing::Values(Desktop{"16x10", 1280, 800},
                                           Desktop{"16x9", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
