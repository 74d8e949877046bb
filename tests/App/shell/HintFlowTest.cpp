// Hints in the running game: the tooltip made by the staged creation, shown
// over a fixture menu screen in each of its four balloons, holding the screen
// below while modal, closing on the player's reaction only after its minimum
// time, and remembered as seen across a save and a restart.
#include <gtest/gtest.h>

#include <string>

#include "App/ModeMachine.h"
#include "GameDriver.h"
#include "GlPixelDevice.h"
#include "StubScreens.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"

namespace {

// The paper of the balloon (art/STYLE.md).
constexpr std::uint32_t kBalloonPaper = 0xFFF1EAD2u;

test::GameDriver::Options hintGameOptions(test::StubScript& script) {
  test::GameDriver::Options options;
  App::GameObjectFactories made = App::defaultGameObjectFactories();
  made.mainMenu = test::stubFactories(script, {1}).mainMenu;
  options.factories = made;
  // The close box quits at once.
  options.dataFiles = {{"mainmenu/confirmation_exit.xml", "<broken"}};
  return options;
}

cToolTip& startAtTheMenu(test::GameDriver& game) {
  // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
  game.setRasterizing(false);
  game.step(3);
  EXPECT_TRUE(game.skipSplash());
  EXPECT_TRUE(game.stepUntil([&] { return game.mode() == App::kMainMenu; }, 600));
  game.step(2);
  cToolTip* tips = cToolTip::getInstance();
  if (!tips) throw std::runtime_error("no tooltip after the staged creation");
  return *tips;
}

std::size_t menuUpdates(const test::StubScript& script) {
  return test::callsOf(script, "menu.update").size();
}

}  // namespace

TEST(HintFlow, EachBalloonPointsAtItsPointOverTheMenu) {
  test::StubScript script;
  test::GameDriver game(hintGameOptions(script));
  cToolTip& tips = startAtTheMenu(game);
  ASSERT_EQ(tips.getTipCount(), 12u);

  struct Row {
    const char* name;
    bool beside;
    int x, y;
    std::uint32_t flag;
    // A point inside the pointer, next to its tip, and one inside the body.
    int arrowX, arrowY, bodyX, bodyY;
  };
  const Row rows[] = {
      {"up", false, 200, 150, cToolTipBack::kUp, 200, 157, 260, 185},
      {"down", false, 820, 600, cToolTipBack::kDown, 820, 594, 760, 566},
      {"left", true, 120, 400, cToolTipBack::kLeft, 126, 400, 120 + 26 + 288 + 6, 400},
      {"right", true, 900, 300, cToolTipBack::kRight, 894, 300, 900 - 288 - 26 - 8, 300},
  };
  for (const Row& row : rows) {
    const Engine::cVector2 point(float(row.x), float(row.y));
    if (row.beside)
      tips.showBeside(8, point, false);
    else
      tips.show(4, point, false, true);
    game.step(3);  // the frame that shows it may come before the next draw
    ASSERT_TRUE(tips.isShowing()) << row.name;
    EXPECT_TRUE(tips.getBalloon()->getFlags() & row.flag) << row.name;
    const test::Screenshot shot = game.screenshot();
    shot.savePng(std::string(GAME_BINARY_DIR) + "/hint_" + row.name + ".png");
    const auto at = [&](int x, int y) { return shot.pixels[std::size_t(y) * shot.width + x]; };
    EXPECT_TRUE(test::nearColor(at(row.arrowX, row.arrowY), kBalloonPaper, 24))
        << row.name << " pointer: " << std::hex << at(row.arrowX, row.arrowY);
    EXPECT_TRUE(test::nearColor(at(row.bodyX, row.bodyY), kBalloonPaper, 24))
        << row.name << " body: " << std::hex << at(row.bodyX, row.bodyY);
    tips.hideCurrentTip();
    game.step(1);
  }
}

TEST(HintFlow, AModalHintHoldsTheMenuUntilAReactionAfterItsTime) {
  // A player who has played before: the profile exists on disk.
  std::map<std::string, std::string> saved;
  {
    test::StubScript first;
    test::GameDriver game(hintGameOptions(first));
    startAtTheMenu(game);
    game.closeWindow();
    game.step();
    saved = game.userFiles();
  }
  test::StubScript script;
  {
    test::GameDriver::Options options = hintGameOptions(script);
    options.userFiles = saved;
    test::GameDriver game(std::move(options));
    cToolTip& tips = startAtTheMenu(game);
    tips.show(7, Engine::cVector2(512, 200), true, false);
    game.step(1);
    ASSERT_TRUE(tips.isShowing());
    const std::size_t before = menuUpdates(script);
    game.step(30);  // about half a second of the 1.5 s
    game.click(300, 300);
    game.step(2);
    EXPECT_TRUE(tips.isShowing()) << "a click before the minimum time closed the hint";
    EXPECT_EQ(menuUpdates(script), before) << "the menu got frames under a modal hint";
    game.step(90);
    game.key(0x20);
    game.step(2);
    EXPECT_FALSE(tips.isShowing());
    EXPECT_TRUE(tips.isTipShown(7));
    EXPECT_GT(menuUpdates(script), before);
    game.closeWindow();
    game.step();
    ASSERT_TRUE(game.hasQuit());
    saved = game.userFiles();
  }
  test::StubScript again;
  test::GameDriver::Options options = hintGameOptions(again);
  options.userFiles = saved;
  test::GameDriver game(std::move(options));
  cToolTip& tips = startAtTheMenu(game);
  EXPECT_TRUE(tips.isTipShown(7));
  tips.show(7, Engine::cVector2(512, 200), false, false);
  EXPECT_FALSE(tips.isQueued(7)) << "a seen hint was shown again unforced";
  tips.show(7, Engine::cVector2(512, 200), false, true);
  game.step(1);
  EXPECT_TRUE(tips.isShowing());
}
