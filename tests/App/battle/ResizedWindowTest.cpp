// The battle in a window the player resized, and after entering and leaving
// fullscreen: the picture is fitted into the window (aspect kept, centred)
// and every click lands on what is drawn under it. The game runs on a 960 x
// 600 logical screen (a window that fits the offscreen 1024 x 768 desktop;
// in fullscreen the logical screen becomes 800 x 600, the desktop's aspect).

#include <gtest/gtest.h>

#include <string>

#include "BattleInPlay.h"
#include "Engine/iGraphics.h"
#include "Gui/widgets/guiManager.h"
#include "Platform/device/gfxDevice.h"
#include "Platform/pfInput.h"
#include "Widgets/cGlowCheckBox.h"

namespace {

std::string settings960x600() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
         "  <graphics width=\"960\" height=\"600\" fullscreen=\"0\"/>\n"
         "  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n";
}

// Where the player sees the logical screen in the window: its scale and the
// top-left corner of the picture.
struct Picture {
  float scale, left, top;
};

class ResizedWindow : public BattleInPlay {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    options.dataFiles["sys/settings.xml"] = settings960x600();
    startBattle(std::move(options));
  }

  // A click on the logical point (x, y) where the player sees it.
  void clickSeen(const Picture& picture, float x, float y) {
    m_game->click(int(picture.left + x * picture.scale), int(picture.top + y * picture.scale));
  }

  // Escape opens the in-game menu; a click on its drawn "Resume" closes it.
  void resumeFromTheMenu(const Picture& picture) {
    m_game->tapKey(pf::SCAN_ESCAPE, pf::VKEY_ESCAPE);
    ASSERT_EQ(game()->getState(), cGame::kInGameMenu);
    const auto resume = m_game->findWidget("game/in_game_menu.xml", "btnright");
    ASSERT_TRUE(resume && resume->visible);
    clickSeen(picture, resume->x + resume->width / 2, resume->y + resume->height / 2);
    m_game->step(2);
    EXPECT_EQ(game()->getState(), cGame::kPlaying) << "the click missed \"Resume\"";
    EXPECT_FALSE(game()->hasOpenDialog()) << "another button (the restart question?) was hit";
  }

  // A click on the drawn pause box switches the pause.
  void togglePauseBox(const Picture& picture) {
    auto* box = dynamic_cast<cGlowCheckBox*>(game()->getGui()->getObject(cGame::kPauseBox));
    ASSERT_TRUE(box && box->getCurrentVisual());
    Engine::cVector2 at;
    box->getVisualPosition(at);
    const bool paused = state()->m_paused;
    clickSeen(picture, at.x + float(box->getCurrentVisual()->getDisplayedWidth()) / 2,
              at.y + float(box->getCurrentVisual()->getDisplayedHeight()) / 2);
    m_game->step(2);
    EXPECT_NE(state()->m_paused, paused) << "the click missed the pause box";
  }

  // Where the last frame was put in the window (window pixels).
  static pf::gfx::Rect presented() {
    return Engine::iGraphics::getInstance()->getDevice()->stats().presentArea;
  }
};

TEST_F(ResizedWindow, ClicksLandOnWhatIsDrawnAtEverySize) {
  struct Row {
    int width, height;
    Picture picture;
  } rows[] = {
      {960, 600, {1.0f, 0, 0}},
      {768, 480, {0.8f, 0, 0}},
      {1280, 720, {1.2f, 64, 0}},           // wider: bars left and right
      {1024, 768, {1024.0f / 960, 0, 64}},  // taller: bars above and below
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
    m_game->resizeWindow(r.width, r.height);
    m_game->step(2);
    EXPECT_EQ(Engine::iGraphics::getInstance()->getWidth(), 960u) << "the logical screen stays";
    const pf::gfx::Rect area = presented();
    EXPECT_EQ(area.left, int(r.picture.left));
    EXPECT_EQ(area.top, int(r.picture.top));
    EXPECT_EQ(area.right - area.left, int(960 * r.picture.scale + 0.5f));
    resumeFromTheMenu(r.picture);
    togglePauseBox(r.picture);
  }
}

TEST_F(ResizedWindow, ClicksLandOnWhatIsDrawnInAndAfterFullscreen) {
  m_game->resizeWindow(768, 480);
  m_game->step(2);
  m_game->altEnter();
  m_game->step(3);
  ASSERT_TRUE(Engine::iGraphics::getInstance()->isFullscreen());
  // The logical screen takes the desktop's aspect and fills it.
  ASSERT_EQ(Engine::iGraphics::getInstance()->getWidth(), 800u);
  const Picture fullscreen{1.28f, 0, 0};
  EXPECT_EQ(presented().right, 1024);
  resumeFromTheMenu(fullscreen);
  togglePauseBox(fullscreen);

  m_game->altEnter();
  m_game->step(3);
  ASSERT_FALSE(Engine::iGraphics::getInstance()->isFullscreen());
  // Back in a window of the logical size, whatever size it had before.
  const Picture window{1.0f, 0, 0};
  EXPECT_EQ(presented().right, 960);
  resumeFromTheMenu(window);
  togglePauseBox(window);
}

}  // namespace
