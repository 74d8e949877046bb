// A normal session on the bundled data leaves a clean log: a new player
// walks from the splash through the main menu and every page it opens (the
// profiles dialog with its create and delete dialogs, the credits, the other
// games, the achievements, the options and the exit question), into the
// first battle, plays it for a while sped up, visits the options and the
// shop from the in-game menu, leaves for the mission selection, takes the
// first mission from its briefing and loses it, and goes back to the main
// menu. No error line may appear, and a warning only where the list of
// CleanLog.h allows it (the scripted playthrough holds the screens of a won
// mission, the shop and the next start to the same list).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "CleanLog.h"
#include "GameDriver.h"
#include "Gui/widgets/guiManager.h"
#include "Menus/selection/cMissionButton.h"
#include "Menus/selection/cMissionSelector.h"
#include "Menus/selection/cSelectionManager.h"
#include "Progress/cGameState.h"
#include "cSelectionScreen.h"

namespace clean_log_test {
namespace {

// Centres of the battle's speed-up, pause and menu buttons ("game/game.xml").
constexpr int kCleanSpeedUpX = 852, kCleanPauseX = 916, kCleanBackX = 980, kCleanButtonY = 36;
constexpr const char* kMenu = "mainmenu/mainmenu.xml";
constexpr const char* kProfiles = "mainmenu/profiles.xml";

bool cleanRunning(test::GameDriver& game, int mode, int frames) {
  return game.stepUntil([&] { return game.mode() == mode && game.appState() == App::kRunning; },
                        frames);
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

  // The profiles dialog: a new profile begun and closed again, the delete
  // question answered with "Keep", then OK.
  ASSERT_TRUE(game.clickWidget(kMenu, "btnprofiles"));
  game.step(10);
  ASSERT_TRUE(game.clickWidget(kProfiles, "btnnew"));
  game.step(10);
  ASSERT_TRUE(game.clickWidget("mainmenu/profile_create.xml", "btnclose"));
  game.step(5);
  ASSERT_TRUE(game.clickWidget(kProfiles, "btndelete"));
  game.step(10);
  ASSERT_TRUE(game.clickWidget(kProfiles, "delete_confirmation/btnright"));
  game.step(5);
  ASSERT_TRUE(game.clickWidget(kProfiles, "btnok"));
  game.step(10);
  // The credits scroll a while; the other games; the achievements.
  ASSERT_TRUE(game.clickWidget(kMenu, "btncredits"));
  game.step(240);
  ASSERT_TRUE(game.clickWidget("mainmenu/credits.xml", "close"));
  game.step(5);
  ASSERT_TRUE(game.clickWidget(kMenu, "btnmoregames"));
  game.step(30);
  ASSERT_TRUE(game.clickWidget("mainmenu/moregames.xml", "btnback"));
  game.step(10);
  ASSERT_TRUE(game.clickWidget(kMenu, "btnachievements"));
  game.step(30);
  ASSERT_TRUE(game.clickWidget("mainmenu/achievements.xml", "btnleft"));
  game.step(10);
  // The options and back; the exit question, answered "Stay".
  ASSERT_TRUE(game.clickWidget(kMenu, "btnoptions"));
  ASSERT_TRUE(cleanRunning(game, App::kOptions, 300));
  game.step(5);
  ASSERT_TRUE(game.clickWidget("options/options.xml", "btnleft"));
  ASSERT_TRUE(cleanRunning(game, App::kMainMenu, 300));
  game.step(5);
  ASSERT_TRUE(game.clickWidget(kMenu, "btnexit"));
  game.step(5);
  ASSERT_TRUE(game.clickWidget("mainmenu/confirmation_exit.xml", "btnright"));
  game.step(5);
  ASSERT_FALSE(game.hasQuit());
  ASSERT_EQ(game.mode(), App::kMainMenu);

  // A new player's "Play" shows the comics, then the first battle.
  ASSERT_TRUE(game.clickWidget(kMenu, "btnplay"));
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

  // The first mission from its briefing, lost: the mission-over screen, and
  // from it the mission selection again.
  {
    cSelectionManager* selection =
        static_cast<cSelectionScreen*>(App::getModeScreen(App::kMissionSelection))->getManager();
    auto* first = dynamic_cast<cMissionButton*>(
        selection->getMissionSelector()->getMissionButtons()->getObject(1));
    ASSERT_NE(first, nullptr);
    const Engine::cVector2 at = first->getOrigin() + first->getPosition();
    game.click(int(at.x), int(at.y));
    game.step(20);
  }
  ASSERT_TRUE(game.clickWidget("game/mission_goals_view.xml", "accept"));
  ASSERT_TRUE(cleanRunning(game, App::kBattle, 600));
  game.step(10);
  cGameState::getInstance()->m_lives = 0;
  ASSERT_TRUE(
      game.stepUntil([] { return getGame()->getState() == cGame::kMissionOverDialog; }, 600));
  game.step(60);
  ASSERT_TRUE(game.clickWidget("game/mission_over.xml", "btnmissionselector"));
  ASSERT_TRUE(cleanRunning(game, App::kMissionSelection, 600));
  game.step(10);
  for (int i = 0; i < 3 && game.mode() == App::kMissionSelection; ++i) {
    game.clickWidget("missionselector/selectionmanager.xml", "btnback");
    game.step(30);
  }
  ASSERT_TRUE(cleanRunning(game, App::kMainMenu, 600));
  game.step(10);

  for (const std::string& line : clean_log::unexplainedProblems(game.log())) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace clean_log_test
