// The end of a mission in the running game, on the first mission of world 1
// cut down to one soldier: what a victory writes into the player's progress
// (stars never taken away, the achievement share per mission of the world,
// the world's score shown), that a game killed on the mission-over screen
// credits the stars once when it starts again, and that a tournament battle
// goes on past the mission's waves and cannot be left through the menu's
// mission button; a level without its decoration pictures still plays.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "App/ModeMachine.h"
#include "Battle/BattleSave.h"
#include "Battle/cGame.h"
#include "Battle/cMissionManager.h"
#include "Battle/hud/cMissionOver.h"
#include "Battle/cWorld.h"
#include "Battle/hud/cStatistic.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/TextUtils.h"
#include "Events/Notifications/cNotification.h"
#include "GameDriver.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cAnimatedText.h"

namespace mission_end {
namespace {

// World 1 with its first mission's waves replaced by one soldier.
std::string worldOneWithOneSoldier() {
  return test::withFirstMissionWaves(
      test::bundledFile("game/world_1.xml"),
      "<wave><enemies><group count=\"1\" delta_time=\"1\" enemy_id=\"soldier\""
      " order=\"0\" path_id=\"1\" start_time=\"0\"/></enemies></wave>");
}

// The first mission with `lives` as its start lives.
std::string withStartLives(std::string world, const std::string& lives) {
  const std::size_t at = world.find(" lives=\"", world.find("<mission "));
  const std::size_t value = at + std::string(" lives=\"").size();
  return world.replace(value, world.find('"', value) - value, lives);
}

// The battle's back button in "game/game.xml".
constexpr int kBackX = 980, kButtonY = 36;
// "money_finish" of the first mission: e0 + e1 + e2 is the most it gives.
constexpr int kMissionStarsTotal = 20 + 15 + 10;

// The first mission without its "objectslist": its placements name no picture.
std::string withoutPalette(std::string world) {
  const std::size_t begin = world.find("<objectslist>");
  const std::size_t end =
      world.find("</objectslist>", begin) + std::string("</objectslist>").size();
  return world.erase(begin, end - begin);
}

class MissionEnd : public ::testing::Test {
 protected:
  void start(test::GameDriver::Options options = {}) {
    if (!options.dataFiles.count("game/world_1.xml"))
      options.dataFiles["game/world_1.xml"] = worldOneWithOneSoldier();
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    // A player past the lessons: none pauses the battle.
    if (cTutorialManager* tutorials = getTutorialManager()) tutorials->setAvailableMask(0);
  }
  void enterBattle() {
    ASSERT_TRUE(m_game->enterBattle(0, 0));
    ASSERT_NE(getGame(), nullptr);
  }
  // The soldier comes out and falls: the wave is beaten and the mission won.
  void win() {
    cGame* game = getGame();
    game->setPause(false);
    ASSERT_TRUE(
        m_game->stepUntil([&] { return !game->getEnemyManager()->getUnits().empty(); }, 300));
    game->getEnemyManager()->getUnits().front()->takeDamage(1e6f, Engine::cVector2(),
                                                            iTarget::kDirectHit);
    ASSERT_TRUE(m_game->stepUntil(
        [&] { return game->getState() == cGame::kCollectionWithManagement; }, 900))
        << "state " << game->getState();
  }
  static cGameState* state() { return cGameState::getInstance(); }

  std::unique_ptr<test::GameDriver> m_game;
};

// Earlier stars above what the mission gives (a profile from before the
// mission's awards were lowered): the win earns nothing and takes nothing.
// The achievements get this world's finished share out of its missions, and
// the result carries the world's score.
TEST_F(MissionEnd, AVictoryNeverTakesStarsAway) {
  start();
  state()->setStars(50);
  state()->setIntValue("world_1_mission_0_stars", 1000);
  state()->setIntValue("world_1_stars", 1000);
  state()->setWorldScore(0, 77);
  enterBattle();
  win();
  cGame* game = getGame();
  EXPECT_EQ(game->getStarsEarned(), 0);
  EXPECT_EQ(state()->getStars(), 50);
  EXPECT_EQ(state()->getIntValue("world_1_mission_0_stars", 0), 1000);
  EXPECT_EQ(state()->getIntValue("world_1_stars", 0), 1000);
  EXPECT_EQ(state()->getIntValue("world_1_mission_0_state", 0), 4) << "a perfect first finish";
  // The win adds the mission's score to the world's; the result shows the sum.
  EXPECT_GT(state()->getWorldScore(0), 77);
  EXPECT_EQ(game->getMissionOver()->getResult().m_worldScore, state()->getWorldScore(0));
  const int missions = game->getWorld()->getMissionCount();
  ASSERT_GT(missions, 1);
  ASSERT_NE(getNotifications(), nullptr);
  // The first world's own achievement (by its place in the campaign).
  EXPECT_EQ(getNotifications()->getAchievementProgress(0), 100 / missions);
}

// The wave ends in a step that also pays a reward and loses a life (the last
// enemy falls as another walks in). The victory step moves the counters on
// with its frame time, as every battle frame does: the lives box shows the
// loss at once and the money starts counting towards what the player holds.
TEST_F(MissionEnd, TheVictoryStepMovesTheCountersOn) {
  start();
  enterBattle();
  cGame* game = getGame();
  game->setPause(false);
  ASSERT_TRUE(m_game->stepUntil([&] { return !game->getEnemyManager()->getUnits().empty(); }, 300));
  game->getEnemyManager()->getUnits().front()->takeDamage(1e6f, Engine::cVector2(),
                                                          iTarget::kDirectHit);
  ASSERT_TRUE(m_game->stepUntil([&] { return game->getState() == cGame::kWaveFinished; }, 900));
  cAnimatedText* money = game->getStatistic()->getMoneyText();
  cAnimatedText* livesText = game->getStatistic()->getLivesText();
  const auto shown = [](cAnimatedText* text) { return Engine::wideToUtf8(text->getText()); };
  const float counted = money->getCurrentValue();
  ASSERT_EQ(shown(money), std::to_string(state()->getMoney()));
  state()->setMoney(state()->getMoney() + 100);
  state()->m_lives -= 1;
  const std::string lives = std::to_string(state()->m_lives);
  ASSERT_NE(shown(livesText), lives);

  m_game->step(1);
  ASSERT_EQ(game->getState(), cGame::kCollectionWithManagement) << "the victory step ran";
  EXPECT_GT(money->getCurrentValue(), counted) << "the count did not move";
  EXPECT_LT(money->getCurrentValue(), float(state()->getMoney())) << "the money jumped";
  EXPECT_NE(shown(money), std::to_string(int(counted)));
  EXPECT_EQ(shown(livesText), lives);
}

// Lives at the top of the int range, as the mission's data or an accepted
// save may give them (a save may hold more lives than the mission starts
// with): the mission's score stops at the largest score, as does the world's
// score it raises, and the enemy count that feeds it stops at its top too.
TEST_F(MissionEnd, HugeLivesScoreTheLargestScoreWithoutWrapping) {
  const auto checkScores = [](cGame* game) {
    const cMissionResult& result = game->getMissionOver()->getResult();
    EXPECT_EQ(result.m_lives, INT_MAX);
    EXPECT_EQ(result.m_missionScore, INT_MAX);
    EXPECT_EQ(result.m_worldScore, INT_MAX);
    EXPECT_EQ(state()->getWorldScore(0), INT_MAX);
    EXPECT_EQ(state()->getIntValue("world_1_mission_0_score", 0), INT_MAX);
    EXPECT_EQ(state()->m_enemiesDestroyed, INT_MAX);
  };
  {
    SCOPED_TRACE("lives from the mission's data");
    test::GameDriver::Options options;
    options.dataFiles["game/world_1.xml"] = withStartLives(worldOneWithOneSoldier(), "2147483647");
    start(std::move(options));
    state()->setWorldScore(0, 77);
    enterBattle();
    ASSERT_EQ(state()->m_lives, INT_MAX);
    state()->m_enemiesDestroyed = INT_MAX;
    win();
    checkScores(getGame());
  }
  {
    SCOPED_TRACE("lives from a save");
    m_game.reset();
    start();
    state()->setWorldScore(0, 77);
    enterBattle();
    m_game->step(2);
    state()->m_lives = INT_MAX;
    state()->m_enemiesDestroyed = INT_MAX;
    ASSERT_TRUE(getGame()->writeSave());
    test::GameDriver::Options again;
    again.userFiles = m_game->userFiles();
    m_game.reset();
    start(std::move(again));
    enterBattle();
    ASSERT_EQ(state()->m_lives, INT_MAX) << "the save was not taken";
    win();
    checkScores(getGame());
  }
}

// Killed once the win is recorded, while the mission-over screen shows: the
// next start finds the stars credited once, no battle to resume, and "Play"
// leads to the mission selection.
TEST_F(MissionEnd, AGameKilledAfterAWinCreditsItsStarsOnce) {
  start();
  state()->setStars(50);
  enterBattle();
  win();
  const int earned = getGame()->getStarsEarned();
  EXPECT_GT(earned, 0);
  EXPECT_LE(earned, kMissionStarsTotal);
  EXPECT_EQ(state()->getStars(), 50 + earned);
  EXPECT_FALSE(hasBattleSave()) << "the won mission's save is gone before the result is stored";
  test::GameDriver::Options again;
  again.userFiles = m_game->userFiles();
  m_game.reset();

  start(std::move(again));
  EXPECT_EQ(state()->getStars(), 50 + earned);
  EXPECT_EQ(state()->getIntValue("world_1_mission_0_stars", 0), earned);
  EXPECT_EQ(state()->getIntValue("world_1_mission_1_state", 0), 1);
  EXPECT_FALSE(hasBattleSave());
  ASSERT_TRUE(m_game->clickWidget("mainmenu/mainmenu.xml", "btnplay"));
  EXPECT_TRUE(m_game->runUntilRunning(App::kMissionSelection, 900));
  EXPECT_EQ(getGame(), nullptr);
  EXPECT_EQ(state()->getStars(), 50 + earned);
}

// In a tournament the menu's mission button asks, and confirming goes back to
// the battle: a tournament is left only by playing it out, and it has no last
// wave.
TEST_F(MissionEnd, ATournamentBattleCannotBeLeftThroughTheMissionButton) {
  start();
  state()->m_tournamentBattle = true;
  enterBattle();
  cGame* game = getGame();
  m_game->step(5);
  m_game->click(kBackX, kButtonY);
  m_game->step(2);
  ASSERT_EQ(game->getState(), cGame::kInGameMenu);
  ASSERT_TRUE(m_game->clickWidget("game/in_game_menu.xml", "btnmission"));
  m_game->step(2);
  ASSERT_NE(game->getConfirmation(), nullptr);
  ASSERT_TRUE(m_game->clickWidget("game/confirmation_exit.xml", "btnleft"));
  m_game->step(60);
  EXPECT_EQ(m_game->mode(), App::kBattle);
  EXPECT_EQ(getGame(), game);
  EXPECT_EQ(game->getConfirmation(), nullptr);
  EXPECT_EQ(game->getState(), cGame::kPlaying) << "back in the battle";

  // The mission has one wave; the tournament goes on past it with harder
  // ones, each beaten as it comes, and is never won.
  game->setPause(false);
  bool won = false;
  ASSERT_TRUE(m_game->stepUntil(
      [&] {
        won = won || game->getState() == cGame::kCollectionWithManagement ||
              game->getState() == cGame::kMissionOverDialog;
        for (cEnemyBase* unit : game->getEnemyManager()->getUnits())
          if (unit->getHealth() > 0.0f)
            unit->takeDamage(1e6f, Engine::cVector2(), iTarget::kDirectHit);
        return game->getWorld()->getCurrentWaveIndex() >= 2;
      },
      60 * 60))
      << "wave " << game->getWorld()->getCurrentWaveIndex();
  EXPECT_FALSE(won);
  EXPECT_GE(game->getWorld()->getMissionManager()->getWaveCount(), 3);
  game->setPause(true);

  // Outside a tournament the same answer leaves for the mission selection.
  state()->m_tournamentBattle = false;
  m_game->click(kBackX, kButtonY);
  m_game->step(2);
  ASSERT_TRUE(m_game->clickWidget("game/in_game_menu.xml", "btnmission"));
  m_game->step(2);
  ASSERT_TRUE(m_game->clickWidget("game/confirmation_exit.xml", "btnleft"));
  EXPECT_TRUE(m_game->runUntilRunning(App::kMissionSelection, 900));
}

// A level whose decorations have placements but no palette is played
// without them: the battle draws, a warning names the fault.
TEST_F(MissionEnd, AMissionWithoutItsDecorationPicturesStillPlays) {
  test::GameDriver::Options options;
  options.dataFiles["game/world_1.xml"] = withoutPalette(worldOneWithOneSoldier());
  start(std::move(options));
  enterBattle();
  m_game->step(5);
  EXPECT_TRUE(m_game->logContains("but an empty objectslist; not drawn"));
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_without_palette.png");
  win();
}

}  // namespace
}  // namespace mission_end
