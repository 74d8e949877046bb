// A screen that shows the same picture frame after frame costs no drawing:
// the graphics device draws and presents only the frames that change it,
// while everything that moves still moves on screen, from the very frame it
// moves.
#include <gtest/gtest.h>

#include <cstdint>

#include "App/ModeMachine.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Platform/device/gfxDevice.h"

namespace {

constexpr const char* kNewProfile = "mainmenu/profile_create.xml";

pf::gfx::Device* device() { return Engine::iGraphics::getInstance()->getDevice(); }

// Frames drawn and presented (not skipped) so far.
std::uint64_t framesShown() {
  const pf::gfx::DeviceStats& s = device()->stats();
  return s.presents - s.presentsSkipped;
}

// Whether the pictures differ inside a widget's rectangle.
bool differInside(const test::Screenshot& a, const test::Screenshot& b,
                  const test::WidgetInfo& box) {
  for (int y = int(box.y); y < int(box.y + box.height); ++y)
    for (int x = int(box.x); x < int(box.x + box.width); ++x) {
      const std::size_t i = std::size_t(y) * a.width + std::size_t(x);
      if (a.pixels[i] != b.pixels[i]) return true;
    }
  return false;
}

// The first start: the main menu with the new-profile dialog over it, left
// alone. Only the name field's cursor moves (it flashes every half second).
TEST(UnchangedFrames, AnIdleMenuIsDrawnOnlyWhenItsPictureChanges) {
  test::GameDriver game;
  game.step(3);
  ASSERT_TRUE(game.skipSplash());
  for (int i = 0; i < 60 && !game.runUntilRunning(App::kMainMenu, 10); ++i) game.click(512, 384);
  ASSERT_EQ(game.mode(), App::kMainMenu);
  game.step(30);
  // The name field, from the dialog's "Create" button (both placed in the
  // layout's 512 x 384 box).
  const auto create = game.findWidget(kNewProfile, "btnok");
  ASSERT_TRUE(create && create->visible);
  test::WidgetInfo field;
  field.x = create->x - 288 + 48;
  field.y = create->y - 296 + 96;
  field.width = 416;
  field.height = 64;

  // Three seconds: the cursor flashes six times, and each flash is seen.
  const std::uint64_t shownBefore = framesShown();
  test::Screenshot last = game.screenshot();
  int changes = 0;
  for (int frame = 0; frame < 180; ++frame) {
    game.step(1);
    test::Screenshot now = game.screenshot();
    if (now.pixels != last.pixels) {
      ++changes;
      EXPECT_TRUE(differInside(now, last, field)) << "only the cursor moves";
    }
    last = std::move(now);
  }
  const std::uint64_t shown = framesShown() - shownBefore;
  EXPECT_GE(changes, 5);
  EXPECT_LE(shown, 30u) << "frames drawn out of 180";
  EXPECT_GE(shown, std::uint64_t(changes));

  // A letter typed shows on the very next frame, a button pressed on the
  // first frame after the update that sees the press; both are drawn.
  const test::Screenshot idle = game.screenshot();
  std::uint64_t shownNow = framesShown();
  game.character('A');
  game.step(1);
  EXPECT_EQ(framesShown(), shownNow + 1);
  EXPECT_TRUE(differInside(game.screenshot(), idle, field));

  game.step(10);
  const test::Screenshot beforePress = game.screenshot();
  shownNow = framesShown();
  game.press(int(create->x + create->width / 2), int(create->y + create->height / 2));
  game.step(2);
  EXPECT_GE(framesShown(), shownNow + 1);
  EXPECT_TRUE(differInside(game.screenshot(), beforePress, *create));
}

// The main menu of a player with a profile: the towers' smoke drifts, so
// every frame is drawn, each with its own picture. The sparks over the
// emblem, the menu's last layer, move in it too.
TEST(UnchangedFrames, TheMenuSmokeStillMovesEveryFrame) {
  test::GameDriver game;
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  game.step(60);
  const std::uint64_t shownBefore = framesShown();
  test::Screenshot last = game.screenshot();
  // Where the sparks rise ("mainmenu/mainmenu.xml"), clear of the smoke.
  test::WidgetInfo sparks;
  sparks.x = 144;
  sparks.y = 100;
  sparks.width = 80;
  sparks.height = 70;
  int sparksMoved = 0;
  for (int frame = 0; frame < 20; ++frame) {
    game.step(1);
    test::Screenshot now = game.screenshot();
    EXPECT_NE(now.pixels, last.pixels) << "frame " << frame;
    if (differInside(now, last, sparks)) ++sparksMoved;
    last = std::move(now);
  }
  EXPECT_EQ(framesShown() - shownBefore, 20u);
  EXPECT_GE(sparksMoved, 10);
}

}  // namespace
