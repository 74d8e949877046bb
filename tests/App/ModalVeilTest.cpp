// What lies under a modal view is drawn dimmed, the same way everywhere: the
// mission list's buttons under the briefing (they take no click there), and
// the battle under its pause menu, when the menu first opens and after a
// round trip through the options. Everything is reached by clicks on the
// real window. A glowing button under a dialog is dimmed with its glow: the
// light its glow adds comes through the veil as the button does.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/towers/cBuyHeroSlotsDlg.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cHeroTowerSlotAdditional.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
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

// A button lit by its lesson, then under a dialog over it: per pixel of the
// button's part of the screen, the light the glow adds under the veil is what
// the veil leaves of it without (the glow is restarted before each pair of
// pictures, so both pairs show it at one phase). The battle's ">>" under the
// defeat dialog; the towers bar's anti-tank card (120) under the sell
// question; the hero phase's "+50" slot under its buy dialog.
enum class Lit { kSpeedUpUnderDefeat, kCardUnderSell, kSlotUnderBuyDialog };

struct GlowRow {
  const char* name;
  Lit lit;
  std::optional<std::pair<int, int>> desktop;  // none: a 1024 x 768 window
};

class GlowUnderVeil : public ::testing::TestWithParam<GlowRow> {};

TEST_P(GlowUnderVeil, TheGlowIsDimmedWithItsButtonUnderTheDialog) {
  const GlowRow& row = GetParam();
  test::GameDriver::Options options;
  options.desktop = row.desktop;
  test::GameDriver game(std::move(options));
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  if (cTutorialManager* tutorials = getTutorialManager()) tutorials->setAvailableMask(0);
  if (row.desktop) {
    game.altEnter();
    game.step(3);
  }
  ASSERT_TRUE(game.enterBattle(0, 0));
  game.step(10);
  cGame* battle = getGame();
  cTowersBarV1* bar = battle->getTowersBar();
  ASSERT_NE(bar, nullptr);
  // What the row lights, its part of the screen (x0, y0, x1, y1 as shares
  // of the picture's sides) and how its dialog opens.
  std::function<void(bool)> light;
  std::function<void()> openDialog;
  std::array<double, 4> area{};
  switch (row.lit) {
    case Lit::kSpeedUpUnderDefeat:
      battle->setPause(false);
      game.step(2);
      light = [battle](bool on) { battle->highlightSpeedUpButton(on); };
      openDialog = [&] {
        cGameState::getInstance()->m_lives = 0;
        ASSERT_TRUE(game.stepUntil(
            [&] { return battle->getState() == cGame::kMissionOverDialog; }, 600));
      };
      area = {0.75, 0.0, 1.0, 0.125};
      break;
    case Lit::kCardUnderSell: {
      // The towers panel out, the anti-tank card affordable.
      cGameState::getInstance()->setMoney(1000);
      ASSERT_NE(bar->getTowerSlot(2), nullptr);
      cTowerSlot* card = bar->getTowerSlot(2);
      EXPECT_EQ(card->getPrice(), 120);
      light = [card](bool on) {
        card->setGlowEnabled(false);
        card->setGlowEnabled(on);
      };
      openDialog = [&] {
        battle->openConfirmation("game/confirmation_sell.xml", nullptr, nullptr);
      };
      area = {0.0, 2.0 / 3.0, 1.0, 1.0};
      break;
    }
    case Lit::kSlotUnderBuyDialog: {
      cGameState::getInstance()->setStars(100);
      bar->setManagementMode(true);
      game.step(30);
      cHeroSlots* slots = bar->getHeroSlots();
      cHeroTowerSlotAdditional* plus = nullptr;
      for (guiObject* object : slots->getManager()->getObjects())
        if (auto* offer = dynamic_cast<cHeroTowerSlotAdditional*>(object); offer && !plus &&
            offer->isVisible() && offer->isEnabled())
          plus = offer;
      ASSERT_NE(plus, nullptr) << "no slot on offer";
      light = [plus](bool on) {
        plus->setGlow(false);
        plus->setGlow(on);
      };
      openDialog = [&game, slots] {
        Engine::cVector2 second;
        ASSERT_TRUE(slots->getSlotPosition(2, &second));
        const Engine::cVector2 delta = slots->getIconsDelta();
        game.windowClick(int(second.x + delta.x) + 36, int(second.y) + 36);
        game.step(5);
        const auto caption = game.findWidget(cBuyHeroSlotsByStars::kLayoutPath, "caption");
        ASSERT_TRUE(caption && caption->visible) << "no buy dialog";
      };
      area = {0.0, 0.5, 0.5, 1.0};
      break;
    }
  }
  // The added light: a picture without the glow and one with it restarted.
  const auto glowPair = [&] {
    light(false);
    game.step(1);
    test::Screenshot off = game.screenshot();
    light(true);
    game.step(1);
    return std::pair{std::move(off), game.screenshot()};
  };
  const auto [brightOff, brightOn] = glowPair();
  game.saveScreenshot(std::string(GAME_BINARY_DIR "/modal_veil_glow_bright_") + row.name + ".png");
  openDialog();
  if (::testing::Test::HasFatalFailure()) return;
  game.step(3);
  const auto [veiledOff, veiledOn] = glowPair();
  game.saveScreenshot(std::string(GAME_BINARY_DIR "/modal_veil_glow_") + row.name + ".png");

  const double kept = 1.0 - double(cDialog::kModalVeilColor >> 24) / 255.0;
  int lit = 0;
  const auto side = [](std::uint32_t length, double share) {
    return std::uint32_t(double(length) * share);
  };
  for (std::uint32_t y = side(brightOn.height, area[1]); y < side(brightOn.height, area[3]); ++y)
    for (std::uint32_t x = side(brightOn.width, area[0]); x < side(brightOn.width, area[2]); ++x) {
      const std::size_t i = std::size_t(y) * brightOn.width + x;
      const int added = channel(brightOn.pixels[i], 8) - channel(brightOff.pixels[i], 8);
      if (added < 30) continue;
      ++lit;
      const int seen = channel(veiledOn.pixels[i], 8) - channel(veiledOff.pixels[i], 8);
      EXPECT_NEAR(seen, added * kept, 6) << "at " << x << "," << y;
      if (std::abs(seen - added * kept) > 6) return;
    }
  EXPECT_GT(lit, 100) << "no glow on the button";
}

INSTANTIATE_TEST_SUITE_P(
    ModalVeil, GlowUnderVeil,
    ::testing::Values(GlowRow{"defeat_window", Lit::kSpeedUpUnderDefeat, std::nullopt},
                      GlowRow{"defeat_fullscreen_1280x800", Lit::kSpeedUpUnderDefeat,
                              std::pair{1280, 800}},
                      GlowRow{"defeat_fullscreen_1920x1080", Lit::kSpeedUpUnderDefeat,
                              std::pair{1920, 1080}},
                      GlowRow{"sell_window", Lit::kCardUnderSell, std::nullopt},
                      GlowRow{"hero_slot_window", Lit::kSlotUnderBuyDialog, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(ModalVeil, PauseMenuVeil,
                         ::testing::Values(Screen{"window", std::nullopt},
                                           Screen{"fullscreen_1280x800", std::pair{1280, 800}},
                                           Screen{"fullscreen_1920x1080", std::pair{1920, 1080}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace modal_veil_test
