// A new player's first tower, put exactly where the first lesson's hand
// shows it, with the mouse a desktop drives (SDL events on the game window),
// in a 1024 x 768 window and in fullscreen on a 16:10 (1280 x 800) and a
// 16:9 (1920 x 1080) desktop. The hand's place lies in plain view (inside the
// screen, under none of the HUD's counters, the towers bar or the "Paused"
// caption); a drop where the hand's finger ends builds the gun there, on the
// place the hand's gun stood; and that gun reaches the first wave's road:
// it hits the first wave's soldiers. Screenshots go to the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/hud/cStatistic.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cTutorialTowerDeployment.h"
#include "Engine/cRect.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cGlowCheckBox.h"

namespace first_tower_where_the_hand_shows {
namespace {

using test::Screen;

cGame& game() { return *getGame(); }
cGameState& state() { return *cGameState::getInstance(); }
cTutorialManager& lessons() { return *getTutorialManager(); }
cTowersManager& towers() { return *getGame()->getTowersManager(); }

class FirstTowerWhereTheHandShows : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    options.dataFiles["sys/settings.xml"] =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
                    "  <graphics width=\"1024\" height=\"768\" fullscreen=\"") +
        (GetParam().fullscreen ? "1" : "0") +
        "\"/>\n  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n";
    // The window's desktop: one the 1024 x 768 window fits in.
    options.desktop = GetParam().fullscreen ? std::make_pair(GetParam().width, GetParam().height)
                                            : std::make_pair(1920, 1080);
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
  }

  // A click through the window where the player sees the point.
  void clickSeen(float x, float y) { m_game->windowClickInPicture(x, y); }
  // A new player: the splash clicked away, a name, "Play", the comics
  // skipped; the first mission opens.
  void startAsANewPlayer() {
    ASSERT_TRUE(m_game->enterFirstMissionAsNewPlayer("Ann")) << "stopped in mode " << m_game->mode();
    ASSERT_EQ(Engine::iGraphics::getInstance()->isFullscreen(), GetParam().fullscreen);
    ASSERT_EQ(state().m_currentMission, 0);
  }
  static Engine::cVector2 firstSlot() {
    Engine::cVector2 at(-1.0f, -1.0f);
    game().getTowersBar()->getSlotButtonPosition(0, &at);
    return at;
  }
  struct Box {
    const char* what;
    float left, top, right, bottom;
  };
  // What the hand's demonstration shows at the end of its way: the gun's
  // platform (a cell) around the finger, and the hand's picture.
  static std::vector<Box> demonstration(const cTutorialTowerDeployment& lesson) {
    const Engine::cVector2 at = lesson.hand().m_position;
    const float half =
        float(game().getWorld()->getCellSize()) * game().getPanZoom()->getZoomFactor() * 0.5f;
    std::vector<Box> boxes{{"the gun", at.x - half, at.y - half, at.x + half, at.y + half}};
    if (const gfxSprite* hand = lesson.hand().m_pointer.get()) {
      cRect r;
      hand->getBounds(at, &r);
      boxes.push_back({"the hand", r.left, r.top, r.right, r.bottom});
    }
    return boxes;
  }
  // Each box lies inside the screen, and none of the battle's own widgets
  // (its buttons and "Paused" caption, the counters, the towers bar with its
  // slots and hero slots) covers any of it.
  void expectInPlainView(const cTutorialTowerDeployment& lesson) {
    cTowersBarV1* bar = game().getTowersBar();
    auto widgets = test::GameDriver::shownWidgets(
        {game().getGui(), game().getStatistic()->getGui(), bar->getRightManager(),
         bar->getLeftManager(), bar->getHeroSlots()->getManager()});
    EXPECT_GT(widgets.size(), 5u) << "the HUD and the bar are not shown";
    // The "Paused" caption is a line without a box: its letters stand on its
    // position, a line high, centred on it.
    auto* caption = dynamic_cast<guiText*>(game().getGui()->getObject(cGame::kPausedCaption));
    ASSERT_NE(caption, nullptr);
    ASSERT_TRUE(caption->isVisible()) << "the mission opens paused";
    if (gfxFont* font = caption->getFont()) {
      Engine::cVector2 at = *font->getPosition() + caption->m_origin;
      if (*font->getAnchor() != 0) font->applyAnchor(at);
      test::WidgetInfo line;
      line.width = font->getLineWidth(caption->getText().c_str(), false);
      line.height = font->getLineHeight() * font->getMultiplier();
      line.x = font->getAlign() == 0 ? at.x - line.width / 2 : at.x;
      line.y = at.y - line.height;
      line.text = "Paused";
      widgets.emplace_back("the \"Paused\" caption", line);
    }
    for (const Box& box : demonstration(lesson)) {
      SCOPED_TRACE(box.what);
      EXPECT_GE(box.left, 0.0f);
      EXPECT_GE(box.top, 0.0f);
      EXPECT_LE(box.right, float(gfxRenderer::screenWidth()));
      EXPECT_LE(box.bottom, float(gfxRenderer::screenHeight()));
      for (const auto& [name, widget] : widgets) {
        const bool overlaps = widget.x < box.right && box.left < widget.x + widget.width &&
                              widget.y < box.bottom && box.top < widget.y + widget.height;
        EXPECT_FALSE(overlaps) << box.what << " (" << box.left << "," << box.top << " .. "
                               << box.right << "," << box.bottom << ") lies under " << name
                               << " (" << widget.x << "," << widget.y << " " << widget.width
                               << "x" << widget.height << ", \"" << widget.text << "\")";
      }
    }
  }
  void shoot(const std::string& name) {
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/first_tower_" + name + "_" +
                           GetParam().name + ".png");
  }
  static bool boxGlows(int id) {
    auto* box = dynamic_cast<cGlowCheckBox*>(game().getGui()->getObject(id));
    return box && box->getWidgetGlow() && box->getWidgetGlow()->isEnabled();
  }
  void clickBox(int id) {
    auto* box = dynamic_cast<cGlowCheckBox*>(game().getGui()->getObject(id));
    ASSERT_TRUE(box && box->getCurrentVisual());
    Engine::cVector2 at;
    box->getVisualPosition(at);
    clickSeen(at.x + float(box->getCurrentVisual()->getDisplayedWidth()) / 2,
              at.y + float(box->getCurrentVisual()->getDisplayedHeight()) / 2);
    m_game->step(2);
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_P(FirstTowerWhereTheHandShows, ADropWhereTheFingerEndsBuildsAGunThatDefendsTheFirstRoad) {
  ASSERT_NO_FATAL_FAILURE(startAsANewPlayer());
  auto* deployment = dynamic_cast<cTutorialTowerDeployment*>(
      lessons().findTutorial(cTutorialManager::kTowerDeployment));
  ASSERT_NE(deployment, nullptr) << "no hand: the first lesson is gone";

  // The hand lets go of its gun: where its finger ends, the gun stands.
  ASSERT_TRUE(m_game->stepUntil(
      [&] { return deployment->hand().m_phase == cTutorialHand::kRelease; }, 600));
  ASSERT_TRUE(deployment->hand().m_visible);
  ASSERT_NE(deployment->displayTower(), nullptr);
  const Engine::cVector2 finger = deployment->hand().m_position;
  {
    Engine::cVector2 shown = const_cast<cTowerBase*>(deployment->displayTower())->getPosition();
    EXPECT_NEAR(shown.x, finger.x, 0.5f);
    EXPECT_NEAR(shown.y, finger.y, 0.5f);
  }
  shoot("hand");
  {
    SCOPED_TRACE("the place the hand shows");
    expectInPlainView(*deployment);
  }

  // The player does exactly that: the first card from the bar to the end of
  // the hand's finger, by window events.
  const Engine::cVector2 from = firstSlot();
  const auto [tx, ty] = m_game->windowCarry(from.x, from.y, finger.x, finger.y);
  shoot("dragged");
  m_game->windowRelease(tx, ty);
  m_game->step(3);
  ASSERT_EQ(towers().getTowers().size(), 1u)
      << "nothing was built where the finger ended (" << finger.x << "," << finger.y << ")";
  cTowerBase* gun = towers().getTowers().front();
  Engine::cVector2 stands = gun->getPosition();
  game().getPanZoom()->worldToScreen(stands);
  EXPECT_NEAR(stands.x, finger.x, 1.0f) << "the gun stands elsewhere than the hand showed";
  EXPECT_NEAR(stands.y, finger.y, 1.0f) << "the gun stands elsewhere than the hand showed";
  EXPECT_FALSE(lessons().findTutorial(cTutorialManager::kTowerDeployment));
  shoot("built");

  // The battle resumed as the next lesson asks: the gun hits the first
  // wave's soldiers before the second wave comes.
  ASSERT_TRUE(m_game->stepUntil([] { return boxGlows(cGame::kPauseBox); }, 60));
  m_game->step(150);
  clickBox(cGame::kPauseBox);
  ASSERT_FALSE(state().m_paused) << "the click missed the pause button";
  EXPECT_TRUE(m_game->stepUntil(
      [&] {
        return gun->getExperience() > 0.0f || game().getWorld()->getCurrentWaveIndex() > 0;
      },
      60 * 90));
  EXPECT_EQ(game().getWorld()->getCurrentWaveIndex(), 0u);
  EXPECT_GT(gun->getExperience(), 0.0f) << "the gun never hit a soldier of the first wave";
  shoot("firing");
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstTowerWhereTheHandShows,
                         ::testing::Values(Screen{"window_1024x768", 1024, 768, false},
                                           Screen{"fullscreen_16x10", 1280, 800, true},
                                           Screen{"fullscreen_16x9", 1920, 1080, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace first_tower_where_the_hand_shows
