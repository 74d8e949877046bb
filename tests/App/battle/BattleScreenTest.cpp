// The battle screen inside the running game: entering the battle mode builds
// the first mission paused, the pause and speed-up boxes and keys drive the
// fixed-step simulation, a defeat is recorded and ends in the mission-over
// dialog, and the back button opens the in-game menu state.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "App/ModeMachine.h"
#include "App/cModeScreen.h"
#include "Battle/cGame.h"
#include "Battle/hud/cMissionOver.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyManager.h"
#include "GameDriver.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/cGameState.h"
#include "Battle/towers/cTowersManager.h"

namespace {

// Centres of the battle's buttons in "game/game.xml".
constexpr int kSpeedUpX = 852, kPauseX = 916, kBackX = 980, kButtonY = 36;

class BattleScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    m_game = std::make_unique<test::GameDriver>();
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(m_game->enterBattle(0, 0));
    // No pixel is checked: frames only simulate (a screenshot draws its own).
    test::GameDriver::setDrawing(false);
  }
  std::unique_ptr<test::GameDriver> m_game;
};

TEST_F(BattleScreen, AMissionStartsPausedAndRunsOnlyWhenResumed) {
  cGame* game = getGame();
  cGameState* state = cGameState::getInstance();
  EXPECT_EQ(game->getWorld()->getWorldNumber(), 1);
  EXPECT_TRUE(state->m_paused);
  EXPECT_EQ(state->m_lives, game->getWorld()->getStartLives());
  m_game->step(240);
  EXPECT_FLOAT_EQ(game->getWorld()->getWaveElapsedTime(), 0.0f) << "the wave clock ran paused";
  EXPECT_TRUE(game->getEnemyManager()->getUnits().empty());
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_paused.png");

  m_game->click(kPauseX, kButtonY);
  m_game->step(2);
  EXPECT_FALSE(state->m_paused);
  m_game->step(600);
  EXPECT_GT(game->getWorld()->getWaveElapsedTime(), 9.0f);
  EXPECT_FALSE(game->getEnemyManager()->getUnits().empty()) << "the first wave sent nobody";
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_running.png");

  // Speed-up runs six fixed steps a frame; pausing turns it off again.
  const float before = game->getWorld()->getWaveElapsedTime();
  m_game->click(kSpeedUpX, kButtonY);
  m_game->step(11);
  EXPECT_TRUE(state->m_speedUp);
  EXPECT_FALSE(state->m_paused);
  EXPECT_EQ(game->getState(), cGame::kPlaying);
  EXPECT_NEAR(game->getWorld()->getWaveElapsedTime() - before, 10 * 6 * cGame::kStep, 0.2f);
  m_game->click(kPauseX, kButtonY);
  m_game->step(2);
  EXPECT_TRUE(state->m_paused);
  EXPECT_FALSE(state->m_speedUp);
}

TEST_F(BattleScreen, LosingEveryLifeRecordsTheDefeatAndShowsTheMissionOver) {
  cGame* game = getGame();
  cGameState* state = cGameState::getInstance();
  const int starsBefore = state->getStars();
  game->setPause(false);
  state->m_lives = 0;
  m_game->stepUntil([&] { return game->getState() == cGame::kMissionOverDialog; }, 600);
  ASSERT_EQ(game->getState(), cGame::kMissionOverDialog);
  EXPECT_TRUE(game->getMissionOver()->isShown());
  EXPECT_EQ(state->getIntValue("world_1_mission_0_state", 0), 5);
  EXPECT_EQ(state->getStars(), starsBefore + game->getStarsEarned());
  // A defeat opens the next mission too.
  EXPECT_EQ(state->getIntValue("world_1_mission_1_state", 0), 1);
}

// Towers leave hit sparks behind; once they end and the first wave is beaten
// the next one begins (sparks that never ended held the wave for good).
TEST_F(BattleScreen, TheNextWaveBeginsOnceTheTowersHaveBeatenTheFirst) {
  cGame* game = getGame();
  cGameState* state = cGameState::getInstance();
  // Three slot-1 towers dragged from the bar onto free cells.
  for (const auto& cell : {std::pair{173, 285}, std::pair{460, 380}, std::pair{690, 540}}) {
    const int sx = 716, sy = 720;
    m_game->drag(sx, sy, cell.first, cell.second);
    // The bar slides back before the next press.
    m_game->step(57);
  }
  ASSERT_EQ(game->getTowersManager()->getTowers().size(), 3u);
  m_game->click(kPauseX, kButtonY);
  m_game->step(2);
  m_game->click(kSpeedUpX, kButtonY);
  EXPECT_TRUE(m_game->stepUntil([&] { return game->getWorld()->getCurrentWaveIndex() >= 1; }, 4000))
      << "the second wave never began";
  EXPECT_EQ(state->m_lives, game->getWorld()->getStartLives()) << "the towers let someone through";
}

TEST_F(BattleScreen, TheBackButtonOpensTheInGameMenuAndItsRightButtonResumes) {
  cGame* game = getGame();
  m_game->click(kBackX, kButtonY);
  m_game->step(2);
  EXPECT_EQ(game->getState(), cGame::kInGameMenu);
  EXPECT_TRUE(game->hasOpenDialog());
  auto menu = m_game->findWidget("game/in_game_menu.xml", "btnright");
  ASSERT_TRUE(menu && menu->visible);
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_menu.png");
  ASSERT_TRUE(m_game->clickWidget("game/in_game_menu.xml", "btnright"));
  m_game->step(2);
  EXPECT_EQ(game->getState(), cGame::kPlaying);
  EXPECT_FALSE(game->hasOpenDialog());
}

TEST_F(BattleScreen, TheBattlesPicturesArePrecachedBeforeTheFirstFrame) {
  auto* screen = App::getModeScreen(App::kBattle);
  ASSERT_NE(screen, nullptr);
  const auto& loaded = screen->getLoaded();
  // The atlases of the HUD (counters, tower panel), the wrecks and the
  // mission-over medals: none of them waits until the player first meets it.
  // Pictures are loaded as the atlas that holds them.
  for (const char* picture : {"atlases/hud.png", "atlases/remains.png", "atlases/medals.png"}) {
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), picture), loaded.end()) << picture;
  }
}

}  // namespace
