// What lies under a modal view is drawn dimmed, the same way everywhere: the
// mission list's buttons under the briefing (they take no click there), and
// the battle under its pause menu, when the menu first opens and after a
// round trip through the options. Everything is reached by clicks on the
// real window.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiManager.h"
#include "Menus/selection/cMissionButton.h"
#include "Menus/selection/cMissionSelector.h"
#include "Menus/selection/cSelectionManager.h"
#include "Menus/selection/cWorldIcon.h"
#include "Menus/selection/cWorldSelector.h"
#include "Platform/device/gfxTypes.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cDialog.h"
#include "cSelectionScreen.h"

namespace modal_veil_test {
namespace {

constexpr const char* kSelection = "missionselector/selectionmanager.xml";
constexpr const char* kBriefing = "game/mission_goals_view.xml";
constexpr const char* kMenu = "game/in_game_menu.xml";
constexpr const char* kOptions = "options/options.xml";

std::uint32_t pixelAt(const test::Screenshot& shot, int x, int y) {
  return shot.pixels[std::size_t(y) * shot.width + std::size_t(x)];
}
int channel(std::uint32_t argb, int shift) { return int((argb >> shift) & 0xFFu); }

// The colour `bright` takes under the veil.
std::uint32_t veiled(std::uint32_t bright) {
  const std::uint32_t veil = cDialog::kModalVeilColor;
  const float a = float(veil >> 24) / 255.0f;
  std::uint32_t out = 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    const float mixed =
        float(channel(bright, shift)) * (1.0f - a) + float(channel(veil, shift)) * a;
    out |= std::uint32_t(mixed + 0.5f) << shift;
  }
  return out;
}

// The pixel reads as `bright` seen through the one veil.
void expectVeiled(std::uint32_t bright, std::uint32_t seen, const std::string& where) {
  const std::uint32_t expected = veiled(bright);
  for (int shift : {16, 8, 0})
    EXPECT_NEAR(channel(seen, shift), channel(expected, shift), 6)
        << where << ": bright " << std::hex << bright << ", seen " << seen << ", veiled "
        << expected;
}

// The middle of a widget as the player sees it.
struct Point {
  int x = 0, y = 0;
};
Point middleOf(const test::GameDriver& game, const char* layout, const char* element) {
  const auto widget = game.findWidget(layout, element);
  EXPECT_TRUE(widget && widget->visible) << layout << "#" << element;
  if (!widget) return {};
  return {int(widget->x + widget->width / 2), int(widget->y + widget->height / 2)};
}

TEST(ModalVeil, TheMissionListsButtonsUnderTheBriefingReadDimmedAndTakeNoClick) {
  test::GameDriver game;
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  const Point play = middleOf(game, "mainmenu/mainmenu.xml", "btnplay");
  game.windowClick(play.x, play.y);
  ASSERT_TRUE(game.runUntilRunning(App::kMissionSelection, 300));
  game.step(2);
  auto* screen = static_cast<cSelectionScreen*>(App::getModeScreen(App::kMissionSelection));
  cWorldSelector* worlds = screen->getManager()->getWorldSelector();
  ASSERT_TRUE(worlds && !worlds->getIcons().empty());
  const Engine::cVector2 world = *worlds->getIcons()[0]->getIcon()->getPosition();
  // A tap: the icon is held for a frame or two, then let go in place.
  game.windowPress(int(world.x), int(world.y));
  game.step(2);
  game.windowRelease(int(world.x), int(world.y));
  game.step(3);
  cMissionSelector* missions = screen->getManager()->getMissionSelector();
  ASSERT_TRUE(missions && missions->getMissionButtons()) << "no mission list";
  auto* first = dynamic_cast<cMissionButton*>(missions->getMissionButtons()->getObject(1));
  ASSERT_NE(first, nullptr);

  const Point back = middleOf(game, kSelection, "btnback");
  const Point shop = middleOf(game, kSelection, "btnshop");
  game.step(2);
  const test::Screenshot list = game.screenshot();

  const Engine::cVector2 mission = first->getOrigin() + first->getPosition();
  game.windowClick(int(mission.x), int(mission.y));
  game.step(3);
  ASSERT_NE(missions->getBriefing(), nullptr);
  ASSERT_TRUE(game.findWidget(kBriefing, "prompt_1")->visible)
      << "the briefing asks for heroes from the shop";
  const test::Screenshot briefing = game.screenshot();
  game.saveScreenshot(GAME_BINARY_DIR "/modal_veil_briefing.png");
  for (const auto& [name, at] : {std::pair{"Back", back}, std::pair{"Shop", shop}})
    expectVeiled(pixelAt(list, at.x, at.y), pixelAt(briefing, at.x, at.y), name);

  // Dimmed, they are dead: the list stays, the briefing with it.
  game.windowClick(back.x, back.y);
  game.windowClick(shop.x, shop.y);
  game.step(3);
  EXPECT_EQ(game.mode(), App::kMissionSelection);
  EXPECT_NE(missions->getBriefing(), nullptr);
}

// A click on the real window where the player sees the point of the picture.
void windowClickAt(test::GameDriver& game, Point at) {
  const auto [x, y] = game.windowPointOf(float(at.x), float(at.y));
  game.windowClick(x, y);
}

struct Screen {
  const char* name;
  std::optional<std::pair<int, int>> desktop;  // none: a 1024 x 768 window
};

class PauseMenuVeil : public ::testing::TestWithParam<Screen> {};

TEST_P(PauseMenuVeil, DimsTheBattleAlikeBeforeAndAfterTheOptions) {
  test::GameDriver::Options options;
  options.desktop = GetParam().desktop;
  test::GameDriver game(std::move(options));
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  if (cTutorialManager* tutorials = getTutorialManager()) tutorials->setAvailableMask(0);
  if (GetParam().desktop) {
    game.altEnter();
    game.step(3);
  }
  ASSERT_TRUE(game.enterBattle(0, 0));
  game.step(10);
  const int width = gfxRenderer::screenWidth();
  // The battle's back button, 44 px in from the right edge, opens the menu.
  const Point backButton{width - 44, 36};
  windowClickAt(game, backButton);
  game.step(2);
  ASSERT_EQ(getGame()->getState(), cGame::kInGameMenu);
  const test::Screenshot opened = game.screenshot();
  game.saveScreenshot(std::string(GAME_BINARY_DIR "/modal_veil_pause_menu_") + GetParam().name +
                      ".png");
  // The back-buffer pixel showing the point of the picture.
  const auto shotPoint = [](const test::Screenshot& shot, Point at) {
    const Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
    const pf::gfx::Rect area = graphics->getPictureArea();
    const float sx = float(area.right - area.left) / float(graphics->getPictureWidth());
    const float sy = float(area.bottom - area.top) / float(graphics->getPictureHeight());
    return pixelAt(shot, area.left + int(float(at.x) * sx), area.top + int(float(at.y) * sy));
  };
  const std::uint32_t backSeen = shotPoint(opened, backButton);

  windowClickAt(game, middleOf(game, kMenu, "btnoptions"));
  ASSERT_TRUE(game.runUntilRunning(App::kOptions, 300));
  game.step(2);
  windowClickAt(game, middleOf(game, kOptions, "btnleft"));
  ASSERT_TRUE(game.runUntilRunning(App::kBattle, 300));
  game.step(2);
  ASSERT_EQ(getGame()->getState(), cGame::kInGameMenu);
  const test::Screenshot back = game.screenshot();
  game.saveScreenshot(std::string(GAME_BINARY_DIR "/modal_veil_pause_menu_after_options_") +
                      GetParam().name + ".png");
  EXPECT_LT(back.differingShare(opened, 8), 0.02) << "the menu looks as when it first opened";
  for (int shift : {16, 8, 0})
    EXPECT_NEAR(channel(shotPoint(back, backButton), shift), channel(backSeen, shift), 6);

  // Resumed, the battle shows bright again; the menu showed it through the veil.
  windowClickAt(game, middleOf(game, kMenu, "btnright"));
  game.step(2);
  ASSERT_EQ(getGame()->getState(), cGame::kPlaying);
  expectVeiled(shotPoint(game.screenshot(), backButton), backSeen, "the battle's back button");
}

INSTANTIATE_TEST_SUITE_P(ModalVeil, PauseMenuVeil,
                         ::testing::Values(Screen{"window", std::nullopt},
                                           Screen{"fullscreen_1280x800", std::pair{1280, 800}},
                                           Screen{"fullscreen_1920x1080", std::pair{1920, 1080}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace modal_veil_test
