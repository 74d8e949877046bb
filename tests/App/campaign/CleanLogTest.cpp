// A normal session on the bundled data leaves a clean log: a new player
// walks from the splash through the main menu into the first battle, plays
// it for a while sped up, visits the options and the shop from the in-game
// menu, leaves for the mission selection and goes back to the main menu.
// No error line ("(EE" ...) may appear; a warning line ("(WW" ...) only where
// the list below allows it and says why the warning is right in a normal run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "GameDriver.h"

namespace clean_log_test {
namespace {

// Centres of the battle's speed-up, pause and menu buttons ("game/game.xml").
constexpr int kCleanSpeedUpX = 852, kCleanPauseX = 916, kCleanBackX = 980, kCleanButtonY = 36;

// Warnings a normal run writes on purpose, each with the reason it is right.
const char* const kExpectedWarnings[] = {
    // The shop's layout holds the supplies column, whose page the shop's
    // supplies code builds on its own; the column factory makes pages of the
    // other kinds only and says so for this one.
    "Unknown page type of column (type = supplies)",
};

bool cleanRunning(test::GameDriver& game, int mode, int frames) {
  return game.stepUntil(
      [&] { return game.mode() == mode && game.appState() == App::kRunning; }, frames);
}

bool expectedWarning(const std::string& line) {
  for (const char* allowed : kExpectedWarnings)
    if (line.find(allowed) != std::string::npos) return true;
  return false;
}

void openInGameMenu(test::GameDriver& game) {
  game.click(kCleanBackX, kCleanButtonY);
  game.step(3);
}

TEST(CleanLog, ANormalSessionWritesNoErrorAndOnlyExplainedWarnings) {
  test::GameDriver game;
  // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
  game.setRasterizing(false);
  game.step(3);
  ASSERT_TRUE(game.skipSplash());
  for (int i = 0; i < 60 && !cleanRunning(game, App::kMainMenu, 10); ++i) game.click(512, 384);
  ASSERT_EQ(game.mode(), App::kMainMenu);
  game.step(5);
  for (char c : std::string("Ada")) game.character(std::uint32_t(c));
  game.step(2);
  ASSERT_TRUE(game.clickWidget("mainmenu/profile_create.xml", "btnok"));
  game.step(10);

  // A new player's "Play" shows the comics, then the first battle.
  ASSERT_TRUE(game.clickWidget("mainmenu/mainmenu.xml", "btnplay"));
  ASSERT_TRUE(cleanRunning(game, App::kComics, 300));
  game.step(5);
  game.clickWidget("comics/comics.xml", "btnskipcomics");
  ASSERT_TRUE(cleanRunning(game, App::kBattle, 600));
  game.step(5);
  ASSERT_NE(getGame(), nullptr);
  game.click(kCleanPauseX, kCleanButtonY);
  game.step(2);
  game.click(kCleanSpeedUpX, kCleanButtonY);
  game.step(300);

  // The in-game menu's options, back into the battle.
  openInGameMenu(game);
  ASSERT_TRUE(game.clickWidget("game/in_game_menu.xml", "btnoptions"));
  ASSERT_TRUE(cleanRunning(game, App::kOptions, 300));
  game.step(5);
  ASSERT_TRUE(game.clickWidget("options/options.xml", "btnleft"));
  ASSERT_TRUE(cleanRunning(game, App::kBattle, 600));
  // The battle stays: the options do not open again by themselves.
  game.step(30);
  ASSERT_EQ(game.mode(), App::kBattle);

  // Its shop, closed again.
  openInGameMenu(game);
  ASSERT_TRUE(game.clickWidget("game/in_game_menu.xml", "btnshop"));
  ASSERT_TRUE(cleanRunning(game, App::kShop, 600));
  game.step(10);
  ASSERT_TRUE(game.clickWidget("shop_extended/shop_extended_view.xml", "close"));
  ASSERT_TRUE(game.stepUntil([&] { return game.mode() != App::kShop; }, 600));
  ASSERT_TRUE(cleanRunning(game, game.mode(), 600));
  game.step(5);

  // Leaving the battle for the mission selection, then the main menu.
  if (game.mode() == App::kBattle) {
    openInGameMenu(game);
    ASSERT_TRUE(game.clickWidget("game/in_game_menu.xml", "btnmission"));
    game.step(3);
    ASSERT_TRUE(game.clickWidget("game/confirmation_exit.xml", "btnleft"));
  }
  ASSERT_TRUE(cleanRunning(game, App::kMissionSelection, 600));
  game.step(10);
  for (int i = 0; i < 3 && game.mode() == App::kMissionSelection; ++i) {
    game.clickWidget("missionselector/selectionmanager.xml", "btnback");
    game.step(30);
  }
  ASSERT_TRUE(cleanRunning(game, App::kMainMenu, 600));
  game.step(10);

  std::vector<std::string> unexplained;
  for (const std::string& line : game.log()) {
    if (line.find("(EE") != std::string::npos) unexplained.push_back(line);
    else if (line.find("(WW") != std::string::npos && !expectedWarning(line))
      unexplained.push_back(line);
  }
  for (const std::string& line : unexplained) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace clean_log_test
