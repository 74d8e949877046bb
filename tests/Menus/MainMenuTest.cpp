// The main menu through the whole game: "play" on a profile's first game and
// later ones, the resume question of a saved battle (whose back key keeps the
// save), the performance probe on the injected clock, the credits and the
// more-games page.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "BattleSave.h"
#include "Engine/iFileManager.h"
#include "Engine/iSettings.h"
#include "Gfx/particles/ParticleHooks.h"
#include "MenuFixture.h"
#include "Menus/cCredits.h"
#include "Menus/cMoregames.h"
#include "Platform/pfSystem.h"
#include "Progress/cGameState.h"
#include "Widgets/cPageMarker.h"

namespace {

using menus_test::startMenu;
using menus_test::typeText;

constexpr const char* kMainMenuLayout = "mainmenu/mainmenu.xml";
constexpr const char* kResume = "game/resume_saved_game_confirmation.xml";

cMainMenu& mainMenu() { return *cMainMenu::getInstance(); }

// A running menu with a profile that has played before.
std::unique_ptr<test::GameDriver> startPlayedMenu() {
  auto game = startMenu();
  typeText(*game, L"Vet");
  game->clickWidget("mainmenu/profile_create.xml", "btnok");
  game->step(2);
  cGameState::getInstance()->setIntValue("not_first_time_game_started", 1);
  cGameState::getInstance()->saveGame();
  return game;
}

void writeSave() {
  const std::int32_t bytes[4] = {1, 0, 7, 7};
  std::unique_ptr<Engine::iFile> file(
      Engine::iFileManager::getInstance()->openWrite(App::getBattleSavePath()));
  ASSERT_TRUE(file);
  file->write(bytes, sizeof bytes);
}

TEST(MenuPlay, AFirstGameOpensTheComicsAndALaterOneAsksForTheMissionSelection) {
  auto game = startMenu();
  typeText(*game, L"New");
  ASSERT_TRUE(game->clickWidget("mainmenu/profile_create.xml", "btnok"));
  game->step(2);
  ASSERT_TRUE(game->clickWidget(kMainMenuLayout, "btnplay"));
  EXPECT_TRUE(
      game->stepUntil([&] { return game->mode() == App::kComics; }, menus_test::kFlowFrames));
  game.reset();  // one game at a time

  auto later = startPlayedMenu();
  ASSERT_TRUE(later->clickWidget(kMainMenuLayout, "btnplay"));
  later->step(2);
  // "Play" goes on to the mission selection.
  EXPECT_EQ(later->mode(), 2);
  EXPECT_EQ(mainMenu().getResumeDialog(), nullptr);
}

class ResumeQuestion : public ::testing::Test {
 protected:
  void SetUp() override {
    m_game = startPlayedMenu();
    writeSave();
    ASSERT_TRUE(App::hasBattleSave());
    ASSERT_TRUE(m_game->clickWidget(kMainMenuLayout, "btnplay"));
    m_game->step(2);
    ASSERT_NE(mainMenu().getResumeDialog(), nullptr);
  }
  std::unique_ptr<test::GameDriver> m_game;
};

TEST_F(ResumeQuestion, LeftResumesTheSavedBattle) {
  ASSERT_TRUE(m_game->clickWidget(kResume, "btnleft"));
  m_game->step(2);
  EXPECT_EQ(mainMenu().getResumeDialog(), nullptr);
  // The battle of the save's world and mission is built; this save is
  // damaged, so the battle refuses it and the mission starts afresh.
  ASSERT_TRUE(m_game->stepUntil([&] { return getGame() && getGame()->isLoaded(); }, 600));
  EXPECT_EQ(m_game->mode(), 3);
  EXPECT_EQ(getGame()->getWorld()->getWorldNumber(), 1);
  EXPECT_EQ(cGameState::getInstance()->m_currentMission, 0);
  EXPECT_EQ(cGameState::getInstance()->m_currentWave, 0);
}

TEST_F(ResumeQuestion, RightDeletesTheSaveAndAsksForTheMissionSelection) {
  ASSERT_TRUE(m_game->clickWidget(kResume, "btnright"));
  m_game->step(2);
  EXPECT_EQ(mainMenu().getResumeDialog(), nullptr);
  EXPECT_FALSE(App::hasBattleSave());
  EXPECT_EQ(m_game->mode(), 2);
}

TEST_F(ResumeQuestion, BackKeepsTheSaveAndStaysInTheMenu) {
  m_game->character(27);
  m_game->step(2);
  EXPECT_EQ(mainMenu().getResumeDialog(), nullptr);
  EXPECT_TRUE(App::hasBattleSave());
  EXPECT_EQ(m_game->mode(), App::kMainMenu);
  EXPECT_FALSE(m_game->logContains("has no screen"));
}

TEST(MenuProbe, DrawsAnEighthOfASecondApartGiveTheNormalLevelStoredOnce) {
  auto game = startMenu();
  ASSERT_TRUE(game->stepUntil([] { return mainMenu().getProbeFrame() == 16; }, 100));
  // Draw 15 read the clock; after draw 16 the clock is put 125 ms past that
  // reading, and draw 17 comes without further waiting (the frame is late).
  game->step(1);
  game->advanceClock(mainMenu().getProbeStart() / 10000 + 125 - game->clockMs());
  game->step(1);
  EXPECT_EQ(mainMenu().getProbeStop() - mainMenu().getProbeStart(), 1250000);
  EXPECT_EQ(g_devicePerformanceLevel, PERFOMANCE_NORMAL);
  int stored = -1;
  Engine::iSettings::getInstance()->getInt("device", "performance", &stored);
  EXPECT_EQ(stored, PERFOMANCE_NORMAL);
  EXPECT_TRUE(game->logContains("Perfomance:16.00"));

  // Never again in this run, also after leaving the menu and coming back.
  stored = 7;
  Engine::iSettings::getInstance()->setInt("device", "performance", &stored);
  App::switchMode(App::kComics, true);
  game->stepUntil([&] { return game->mode() == App::kComics; }, 100);
  App::switchMode(App::kMainMenu, true);
  game->stepUntil([&] { return game->appState() == App::kRunning; }, 100);
  game->step(40);
  Engine::iSettings::getInstance()->getInt("device", "performance", &stored);
  EXPECT_EQ(stored, 7);
  EXPECT_LT(mainMenu().getProbeFrame(), 0);
}

TEST(MenuProbe, ALevelTheFullDiskCannotStoreIsLoggedAndTheMenuRunsOn) {
  auto game = startMenu();
  ASSERT_TRUE(game->stepUntil([] { return mainMenu().getProbeFrame() == 16; }, 100));
  const std::string before = game->userFileBytes("sys/settings.xml");
  {
    test::DiskFullAt full(16);
    game->step(2);  // draw 17 measures and saves
  }
  EXPECT_LT(mainMenu().getProbeFrame(), 0);
  EXPECT_TRUE(game->logContains("(EE) The settings could not be saved"));
  EXPECT_EQ(game->userFileBytes("sys/settings.xml"), before);
  game->step(5);
  EXPECT_EQ(game->mode(), App::kMainMenu);
  EXPECT_EQ(game->appState(), App::kRunning);
  EXPECT_FALSE(game->hasQuit());
}

TEST(MenuProbe, AStoredLevelIsUsedAndNothingIsMeasured) {
  test::GameDriver::Options options;
  options.dataFiles["sys/settings.xml"] =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
      "  <graphics width=\"1024\" height=\"768\" fullscreen=\"0\"/>\n"
      "  <device performance=\"0\"/>\n</main>\n";
  auto game = startMenu(std::move(options));
  game->step(30);
  EXPECT_EQ(g_devicePerformanceLevel, PERFOMANCE_LOW);
  EXPECT_LT(mainMenu().getProbeFrame(), 0);
  EXPECT_FALSE(game->logContains("Perfomance:"));
}

}  // namespace
