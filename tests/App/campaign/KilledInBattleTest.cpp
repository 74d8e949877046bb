// A new player's game killed (SIGKILL) in the middle of its first battle, and
// started again over the same user folder: the profile is all there, and the
// mid-mission save either takes the player back to its wave or is refused
// and deleted; the battle never starts from a half-written file.
//
// The killed game is a forked copy of this test process that plays through
// the real screens (see KilledGame.h); it is killed at a moment it does not
// choose (mid-frame, often mid-save), then the game starts on what it left
// on disk.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "App/ModeMachine.h"
#include "Battle/BattleSave.h"
#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "Engine/cProfile.h"
#include "GameDriver.h"
#include "KilledGame.h"
#include "Progress/cGameState.h"

using namespace std::chrono_literals;

namespace killed_test {
namespace {

constexpr const char* kKilledName = "Zo\xC3\xAB";
constexpr int kSpeedUpX = 852, kPauseX = 916, kButtonY = 36;

bool runningWithin(test::GameDriver& game, int mode, int frames) {
  return game.stepUntil(
      [&] { return game.mode() == mode && game.appState() == App::kRunning; }, frames);
}

// The copy's life: a new profile, "Play", the comics skipped, the first
// battle resumed and sped up; once the save of a wave start is on disk it
// plays on until killed.
void playUntilKilled(const test::KillPoint& killMe) {
  test::GameDriver game;
  // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
  game.setRasterizing(false);
  game.step(3);
  if (!game.skipSplash()) test::leaveKilledGame("no splash");
  for (int i = 0; i < 60 && !runningWithin(game, App::kMainMenu, 10); ++i) game.click(512, 384);
  game.step(5);
  for (wchar_t c : std::wstring(L"Zo\u00EB")) game.character(std::uint32_t(c));
  game.step(2);
  if (!game.clickWidget("mainmenu/profile_create.xml", "btnok"))
    test::leaveKilledGame("no create dialog");
  game.step(10);
  if (!game.clickWidget("mainmenu/mainmenu.xml", "btnplay")) test::leaveKilledGame("no play button");
  if (!runningWithin(game, App::kComics, 300)) test::leaveKilledGame("no comics");
  game.step(5);
  game.clickWidget("comics/comics.xml", "btnskipcomics");
  if (!runningWithin(game, App::kBattle, 600)) test::leaveKilledGame("no battle");
  game.step(5);
  game.click(kPauseX, kButtonY);
  game.step(2);
  game.click(kSpeedUpX, kButtonY);
  if (!game.stepUntil([] { return hasBattleSave(); }, 3000))
    test::leaveKilledGame("no save at a wave start");
  game.step(30);
  killMe(game);
}

}  // namespace

TEST(KilledInBattle, TheNextStartKeepsTheProfileAndResumesOrRefusesTheSave) {
  // Killed while it plays on at six steps a frame, writing saves.
  const auto files = test::killedGameFiles(playUntilKilled, 150ms);
  ASSERT_FALSE(files.empty()) << "the killed game never reached a saved battle";

  test::GameDriver::Options options;
  options.userFiles = files;
  test::GameDriver game(std::move(options));
  // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
  game.setRasterizing(false);
  game.step(3);
  ASSERT_TRUE(game.skipSplash());
  for (int i = 0; i < 60 && !runningWithin(game, App::kMainMenu, 10); ++i) game.click(512, 384);
  ASSERT_EQ(game.mode(), App::kMainMenu);
  game.step(5);
  ASSERT_NE(Engine::cProfile::getInstance(), nullptr) << "the profile was lost";
  EXPECT_EQ(Engine::cProfile::getInstance()->getName(), kKilledName);
  cGameState* state = cGameState::getInstance();
  EXPECT_FALSE(state->isProfileMissingOrDamaged());
  EXPECT_EQ(state->getIntValue("not_first_time_game_started", 0), 1);
  for (const std::string& line : game.log())
    EXPECT_EQ(line.find("(EE)"), std::string::npos) << line;

  // A save is on disk: "Play" asks whether to resume it.
  int world = -1, mission = -1;
  ASSERT_TRUE(readBattleSaveHeader(&world, &mission));
  EXPECT_EQ(world, 1);
  EXPECT_EQ(mission, 0);
  ASSERT_TRUE(game.clickWidget("mainmenu/mainmenu.xml", "btnplay"));
  game.step(5);
  ASSERT_TRUE(game.clickWidget("game/resume_saved_game_confirmation.xml", "btnleft"));
  ASSERT_TRUE(runningWithin(game, App::kBattle, 900)) << "resume did not lead into the battle";
  game.step(5);
  cGame* battle = getGame();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->getWorld()->getWorldNumber(), 1);
  game.saveScreenshot(GAME_BINARY_DIR "/killed_in_battle_resumed.png");
  // Either the wave the save was made at, or (a refused save, deleted) the
  // mission from its start; never anything in between.
  const bool refused = !hasBattleSave();
  if (refused) {
    EXPECT_EQ(battle->getWorld()->getCurrentWaveIndex(), 0u);
    EXPECT_TRUE(game.logContains("battle save"));
  } else {
    EXPECT_GT(battle->getWorld()->getCurrentWaveIndex(), 0u);
  }
  for (const std::string& line : game.log())
    EXPECT_EQ(line.find("(EE)"), std::string::npos) << line;
}

}  // namespace killed_test
