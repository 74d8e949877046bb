// A new player's lost first mission retried, all through the game window
// (SDL mouse events, as a desktop's mouse makes them) in a 1024 x 768 window
// and in fullscreen on a 16:10 (1280 x 800) and a 16:9 (1920 x 1080)
// desktop. The gun put where the first lesson's hand shows, the battle
// resumed as the next lesson asks, ">>" left unpressed while its lesson
// glows, the mission lost, Retry pressed: the new battle waits paused and
// empty, and the pause button glows and says how to go on (not ">>" over a
// battle that stands still); the gun built again and the battle resumed,
// ">>" glows and says its words; pressed, its lesson is over.
// Screenshots of the retried battle go to the build folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "Battle/cGame.h"
#include "Battle/hud/cMissionOver.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cTutorialHand.h"
#include "Battle/tutorial/cTutorialTowerDeployment.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cGlowCheckBox.h"
#include "Widgets/cToolTip.h"

namespace retried_battle_lessons {
namespace {

using test::Screen;

// The words beside the pause button ("The battle is paused. Click here to
// resume it.") and beside ">>".
constexpr unsigned kResumeTip = 2;
constexpr unsigned kSpeedUpTip = 9;

cGame& game() { return *getGame(); }
cGameState& state() { return *cGameState::getInstance(); }
cTutorialManager& lessons() { return *getTutorialManager(); }
cTowersManager& towers() { return *getGame()->getTowersManager(); }

bool glows(int id) {
  auto* box = dynamic_cast<cGlowCheckBox*>(game().getGui()->getObject(id));
  return box && box->getWidgetGlow() && box->getWidgetGlow()->isEnabled();
}
bool saysOnScreen(unsigned tip) { return cToolTip::getInstance()->isTipDrawn(tip); }

class RetriedBattleLessons : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    options.dataFiles["sys/settings.xml"] =
        std::string(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
            "  <graphics width=\"1024\" height=\"768\" fullscreen=\"") +
        (GetParam().fullscreen ? "1" : "0") + "\"/>\n  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n";
    options.desktop = GetParam().fullscreen ? std::make_pair(GetParam().width, GetParam().height)
                                            : std::make_pair(1920, 1080);
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
  }

  // The first card of the bar carried to the point and dropped there.
  void build(const Engine::cVector2& at) {
    Engine::cVector2 slot(-1.0f, -1.0f);
    game().getTowersBar()->getSlotButtonPosition(0, &slot);
    const auto [x, y] = m_game->windowCarry(slot.x, slot.y, at.x, at.y);
    m_game->windowRelease(x, y);
    m_game->step(3);
  }
  // Clicks the middle of the battle's check box through the window.
  void clickBox(int id) { ASSERT_TRUE(m_game->windowClickBattleBox(id)) << "box " << id; }
  // The button glows with its words beside it, and neither the other button
  // nor its words are up.
  ::testing::AssertionResult onlyLit(int box, unsigned tip) {
    const int other = box == cGame::kPauseBox ? cGame::kSpeedUpBox : cGame::kPauseBox;
    const unsigned otherTip = tip == kResumeTip ? kSpeedUpTip : kResumeTip;
    if (!glows(box)) return ::testing::AssertionFailure() << "box " << box << " is not lit";
    if (!saysOnScreen(tip)) return ::testing::AssertionFailure() << "tip " << tip << " is not up";
    if (glows(other)) return ::testing::AssertionFailure() << "box " << other << " is lit too";
    if (saysOnScreen(otherTip))
      return ::testing::AssertionFailure() << "tip " << otherTip << " is up too";
    return ::testing::AssertionSuccess();
  }
  void shoot(const std::string& name) {
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/retried_battle_" + name + "_" +
                           GetParam().name + ".png");
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_P(RetriedBattleLessons, ARetriedBattleTeachesFromWhereItStandsNotFromTheLostOne) {
  ASSERT_TRUE(m_game->enterFirstMissionAsNewPlayer("Ann")) << "stopped in mode " << m_game->mode();
  ASSERT_EQ(Engine::iGraphics::getInstance()->isFullscreen(), GetParam().fullscreen);

  // The gun where the hand's finger ends, the battle resumed at the lit
  // pause button, then ">>" lit and left alone.
  auto* deployment = dynamic_cast<cTutorialTowerDeployment*>(
      lessons().findTutorial(cTutorialManager::kTowerDeployment));
  ASSERT_NE(deployment, nullptr) << "no hand: the first lesson is gone";
  ASSERT_TRUE(m_game->stepUntil(
      [&] { return deployment->hand().m_phase == cTutorialHand::kRelease; }, 600));
  const Engine::cVector2 finger = deployment->hand().m_position;
  build(finger);
  ASSERT_EQ(towers().getTowers().size(), 1u) << "the gun was not built where the hand showed";
  ASSERT_TRUE(m_game->stepUntil([&] { return onlyLit(cGame::kPauseBox, kResumeTip); }, 60));
  m_game->step(150);
  clickBox(cGame::kPauseBox);
  ASSERT_FALSE(state().m_paused) << "the click missed the pause button";
  ASSERT_TRUE(m_game->stepUntil([&] { return onlyLit(cGame::kSpeedUpBox, kSpeedUpTip); }, 60));
  m_game->step(60);

  // The mission lost; Retry pressed on its screen.
  state().m_lives = 0;
  ASSERT_TRUE(m_game->stepUntil(
      [] { return game().getMissionOver() && game().getMissionOver()->isShown(); }, 600));
  m_game->step(30);
  ASSERT_TRUE(m_game->windowClickWidget("game/mission_over.xml", "btnleft")) << "no Retry";
  ASSERT_TRUE(m_game->stepUntil([] { return game().getState() == cGame::kPlaying; }, 60));

  // The new battle waits paused and empty: the pause button says how to go
  // on, and ">>" stays dark.
  m_game->step(30);
  EXPECT_TRUE(state().m_paused);
  EXPECT_TRUE(towers().getTowers().empty());
  EXPECT_TRUE(m_game->stepUntil([&] { return onlyLit(cGame::kPauseBox, kResumeTip); }, 60))
      << "the retried battle stands still with no word about how to go on";
  shoot("retried");
  EXPECT_FALSE(lessons().isTutorialShown(cTutorialManager::kSpeedUp));

  // The gun built again; the words stay until the battle is resumed.
  build(finger);
  ASSERT_EQ(towers().getTowers().size(), 1u);
  m_game->step(3);
  EXPECT_TRUE(onlyLit(cGame::kPauseBox, kResumeTip));
  m_game->step(150);
  shoot("resume");
  clickBox(cGame::kPauseBox);
  EXPECT_FALSE(state().m_paused) << "following the words did not resume the battle";

  // Running again: now ">>" says its words, and pressed, its lesson is over.
  EXPECT_TRUE(m_game->stepUntil([&] { return onlyLit(cGame::kSpeedUpBox, kSpeedUpTip); }, 60));
  shoot("speed_up");
  m_game->step(150);
  clickBox(cGame::kSpeedUpBox);
  EXPECT_TRUE(state().m_speedUp);
  m_game->step(3);
  EXPECT_FALSE(glows(cGame::kSpeedUpBox));
  EXPECT_FALSE(saysOnScreen(kSpeedUpTip));
  EXPECT_TRUE(lessons().isTutorialShown(cTutorialManager::kSpeedUp));
}

INSTANTIATE_TEST_SUITE_P(Screens, RetriedBattleLessons,
                         ::testing::Values(Screen{"window_1024x768", 1024, 768, false},
                                           Screen{"fullscreen_16x10", 1280, 800, true},
                                           Screen{"fullscreen_16x9", 1920, 1080, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace retried_battle_lessons
