// The screens around the battle in fullscreen on wide desktops, 16:10
// (1280 x 800) and 16:9 (1920 x 1080): from the main menu to the world map,
// the mission list, the briefing and the armoury, each screen is one 1024 x
// 768 picture placed in the middle of the display. Around it every pixel is
// black in every frame (nothing of an earlier screen stays there), its
// panels and their contents lie on it, a click in the black beside it does
// nothing, and each button's click lands on what is drawn under it.
//
// The offscreen display is 1024 x 768; the driver gives the game the wide
// desktop, so the back buffer (and each screenshot) has the desktop's size
// while the window shows it fitted, and clicks go where the player sees
// the point (clickInPicture).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "App/ModeMachine.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/selection/cMissionButton.h"
#include "Menus/selection/cMissionGoalsView.h"
#include "Menus/selection/cMissionSelector.h"
#include "Menus/selection/cSelectionManager.h"
#include "Menus/selection/cWorldIcon.h"
#include "Menus/selection/cWorldSelector.h"
#include "cSelectionScreen.h"

namespace {

constexpr const char* kMenu = "mainmenu/mainmenu.xml";
constexpr const char* kSelection = "missionselector/selectionmanager.xml";
constexpr const char* kBriefing = "game/mission_goals_view.xml";
constexpr const char* kShop = "shop_extended/shop_extended_view.xml";

struct Desktop {
  const char* name;
  int width, height;
};

Engine::iGraphics& graphics() { return *Engine::iGraphics::getInstance(); }

class WideScreenMenus : public ::testing::TestWithParam<Desktop> {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    options.dataFiles["sys/settings.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
        "  <graphics width=\"1024\" height=\"768\" fullscreen=\"1\"/>\n"
        "  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n";
    options.desktop = std::make_pair(GetParam().width, GetParam().height);
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(graphics().isFullscreen());
    ASSERT_EQ(graphics().getBackBufferWidth(), GetParam().width);
    ASSERT_EQ(graphics().getBackBufferHeight(), GetParam().height);
    m_game->step(5);
  }

  cSelectionManager& selection() {
    return *static_cast<cSelectionScreen*>(App::getModeScreen(App::kMissionSelection))
                ->getManager();
  }
  bool running(int mode) {
    return m_game->stepUntil(
        [&] { return m_game->mode() == mode && m_game->appState() == App::kRunning; }, 600);
  }

  // The screen is one 1024 x 768 picture as tall as the display, in its
  // middle; every pixel beside it is black, the picture itself is drawn, and
  // every widget on show lies on it.
  void expectOnePlacedPicture(const std::string& screen) {
    SCOPED_TRACE(screen);
    m_game->step(3);
    EXPECT_EQ(gfxRenderer::screenWidth(), App::kScreenPictureWidth);
    EXPECT_EQ(gfxRenderer::screenHeight(), App::kScreenPictureHeight);
    const int width = GetParam().width, height = GetParam().height;
    const pf::gfx::Rect area = graphics().getPictureArea();
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.bottom, height);
    EXPECT_NEAR(area.right - area.left, height * 4.0 / 3.0, 1.0);
    EXPECT_NEAR(area.left, width - area.right, 1.0) << "the picture is not in the middle";

    const test::Screenshot shot = m_game->screenshot();
    ASSERT_EQ(int(shot.width), width);
    ASSERT_EQ(int(shot.height), height);
    long beside = 0, drawn = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool lit = (shot.pixels[std::size_t(y) * shot.width + x] & 0x00FFFFFFu) != 0;
        const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
        if (lit) ++(inside ? drawn : beside);
      }
    EXPECT_EQ(beside, 0) << "pixels lit beside the picture";
    EXPECT_GT(drawn, long(area.right - area.left) * (area.bottom - area.top) / 2)
        << "the screen's picture is not drawn";
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/wide_" + screen + "_" +
                           GetParam().name + ".png");

    for (const auto& [name, widget] : m_game->visibleWidgets()) {
      EXPECT_GE(widget.x, -1.0f) << name;
      EXPECT_GE(widget.y, -1.0f) << name;
      EXPECT_LE(widget.x + widget.width, App::kScreenPictureWidth + 1.0f) << name;
      EXPECT_LE(widget.y + widget.height, App::kScreenPictureHeight + 1.0f) << name;
    }
  }

  // A click in the black on either side of the picture, at three heights,
  // changes nothing: no mode switch, no dialog.
  void expectNothingBesideThePicture(int mode) {
    const pf::gfx::Rect area = graphics().getPictureArea();
    const auto widgetsBefore = m_game->visibleWidgets().size();
    for (float x : {float(area.left) / 2, float(area.right + GetParam().width) / 2})
      for (float y : {0.25f, 0.5f, 0.75f}) {
        // Back-buffer pixels to the picture's units: outside 0..1024.
        const float scale = float(App::kScreenPictureHeight) / float(area.bottom - area.top);
        m_game->clickInPicture((x - float(area.left)) * scale,
                               y * float(App::kScreenPictureHeight));
        m_game->step(5);
      }
    EXPECT_EQ(m_game->mode(), mode);
    EXPECT_EQ(m_game->visibleWidgets().size(), widgetsBefore) << "a click beside the picture acted";
    const auto question = m_game->findWidget("mainmenu/confirmation_exit.xml", "btnleft");
    EXPECT_FALSE(question && question->visible) << "a click beside the picture hit \"Exit\"";
  }

  // The button lies whole inside the panel.
  static void expectInside(const test::WidgetInfo& panel, guiButton* button,
                           const std::string& what) {
    ASSERT_NE(button, nullptr) << what;
    gfxSprite* visual = button->getCurrentVisual();
    ASSERT_NE(visual, nullptr) << what;
    Engine::cVector2 at = *visual->getPosition() + button->getOrigin();
    if (*visual->getAnchor() != 0) visual->applyAnchor(at);
    const float left = at.x - float(visual->getHotspot()->x);
    const float top = at.y - float(visual->getHotspot()->y);
    EXPECT_GE(left, panel.x) << what;
    EXPECT_GE(top, panel.y) << what;
    EXPECT_LE(left + float(visual->getDisplayedWidth()), panel.x + panel.width) << what;
    EXPECT_LE(top + float(visual->getDisplayedHeight()), panel.y + panel.height) << what;
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_P(WideScreenMenus, EveryScreenIsOnePlacedPictureWhoseButtonsAnswer) {
  expectOnePlacedPicture("main_menu");
  expectNothingBesideThePicture(App::kMainMenu);

  // "Play": the world map.
  ASSERT_TRUE(m_game->clickWidget(kMenu, "btnplay"));
  ASSERT_TRUE(running(App::kMissionSelection)) << "the click missed \"Play\"";
  m_game->step(20);
  expectOnePlacedPicture("world_map");
  expectNothingBesideThePicture(App::kMissionSelection);

  // The first world's icon: its mission list.
  cWorldSelector* worlds = selection().getWorldSelector();
  ASSERT_TRUE(worlds && !worlds->getIcons().empty());
  const Engine::cVector2 icon = *worlds->getIcons()[0]->getIcon()->getPosition();
  const auto [iconX, iconY] = m_game->windowPointOf(icon.x, icon.y);
  m_game->press(iconX, iconY);
  m_game->step(2);
  m_game->release(iconX, iconY);
  m_game->step(20);
  auto* mission = dynamic_cast<cMissionButton*>(
      selection().getMissionSelector()->getMissionButtons()->getObject(1));
  ASSERT_NE(mission, nullptr) << "the click missed the world's icon";
  const auto shopButton = m_game->findWidget(kSelection, "btnshop");
  ASSERT_TRUE(shopButton && shopButton->visible) << "the click missed the world's icon";
  expectOnePlacedPicture("mission_list");
  expectNothingBesideThePicture(App::kMissionSelection);

  // The first mission: its briefing, the enemies and their counts on the
  // panel's inset.
  const Engine::cVector2 at = mission->getOrigin() + mission->getPosition();
  m_game->clickInPicture(at.x, at.y);
  m_game->step(20);
  const auto accept = m_game->findWidget(kBriefing, "accept");
  ASSERT_TRUE(accept && accept->visible) << "the click missed the mission's button";
  expectOnePlacedPicture("briefing");
  const auto inset = m_game->findWidget(kBriefing, "inset");
  ASSERT_TRUE(inset && inset->visible);
  cMissionGoalsView* view = selection().getMissionSelector()->getBriefing();
  ASSERT_NE(view, nullptr);
  const auto& icons = view->getEnemiesTypes().getIcons();
  ASSERT_FALSE(icons.empty());
  for (std::size_t i = 0; i < icons.size(); ++i)
    expectInside(*inset, icons[i], "enemy icon " + std::to_string(i));
  for (guiText* count : view->getEnemiesTypes().getCounts()) {
    const Engine::cVector2 p = count->getPosition() + count->m_origin;
    EXPECT_GT(p.x, inset->x);
    EXPECT_LT(p.x, inset->x + inset->width);
  }

  // "Back", then the armoury from the list.
  ASSERT_TRUE(m_game->clickWidget(kBriefing, "close"));
  m_game->step(10);
  EXPECT_FALSE(m_game->findWidget(kBriefing, "accept")->visible) << "the click missed \"Back\"";
  ASSERT_TRUE(m_game->clickWidget(kSelection, "btnshop"));
  ASSERT_TRUE(running(App::kShop)) << "the click missed the armoury's button";
  m_game->step(20);
  expectOnePlacedPicture("armoury");
  // Its heroes' page: the collection and the deck.
  ASSERT_TRUE(m_game->clickWidget(kShop, "collections/tab_button"));
  m_game->step(10);
  expectOnePlacedPicture("armoury_heroes");

  // Its close button leads back to the list.
  ASSERT_TRUE(m_game->clickWidget(kShop, "close"));
  ASSERT_TRUE(running(App::kMissionSelection)) << "the click missed \"Close\"";
  m_game->step(10);
  expectOnePlacedPicture("mission_list_again");
}

INSTANTIATE_TEST_SUITE_P(Desktops, WideScreenMenus,
                         ::testing::Values(Desktop{"16x10", 1280, 800},
                                           Desktop{"16x9", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
