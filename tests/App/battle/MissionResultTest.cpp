// The mission-over screen as a player reads it after a won mission, on the
// first mission of world 1 cut down to one soldier: the caption names the
// lives that reach each medal, and the medals the show hands out, the stars
// left on each medal and the stars won agree with it and with what the
// mission records; a won mission played again pays its smaller award out of
// the stars the medals still hold. The back key leaves for the mission list
// instead of starting the next mission.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cMedalObject.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/hud/cMissionOver.h"
#include "Battle/towers/cTowersBarV1.h"
#include "GameDriver.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"

namespace mission_result {
namespace {

constexpr const char* kMissionOver = "game/mission_over.xml";
constexpr const char* kStars[3] = {"first_stars", "second_stars", "third_stars"};
// "money_finish" of the first mission: gold 20, silver 15, bronze 10 stars,
// 8 for a finish that wins no new medal.
constexpr int kGold = 20, kSilver = 15, kBronze = 10, kReplay = 8;

class MissionResult : public ::testing::Test {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    options.dataFiles["game/world_1.xml"] = test::withFirstMissionWaves(
        test::bundledFile("game/world_1.xml"),
        "<wave><enemies><group count=\"1\" delta_time=\"1\" enemy_id=\"soldier\""
        " order=\"0\" path_id=\"1\" start_time=\"0\"/></enemies></wave>");
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    if (cTutorialManager* tutorials = getTutorialManager()) tutorials->setAvailableMask(0);
    ASSERT_TRUE(m_game->enterBattle(0, 0));
  }
  static cGameState& state() { return *cGameState::getInstance(); }

  // The soldier falls with `lives` lives left; the hero-tower phase is left
  // with the towers bar's Done and the result's show is watched to its end.
  void winWith(int lives) {
    cGame* game = getGame();
    game->setPause(false);
    ASSERT_TRUE(
        m_game->stepUntil([&] { return !game->getEnemyManager()->getUnits().empty(); }, 300));
    state().m_lives = lives;
    game->getEnemyManager()->getUnits().front()->takeDamage(1e6f, Engine::cVector2(),
                                                            iTarget::kDirectHit);
    ASSERT_TRUE(m_game->stepUntil(
        [&] { return game->getState() == cGame::kCollectionWithManagement; }, 900));
    m_game->step(400);  // the phase's banners come and go
    ASSERT_TRUE(m_game->clickButton(game->getTowersBar()->getDoneButton()));
    ASSERT_TRUE(
        m_game->stepUntil([&] { return game->getState() == cGame::kMissionOverDialog; }, 60));
    ASSERT_TRUE(m_game->stepUntil(
        [&] { return game->getMissionOver()->getState() == cMissionOver::kFinished; }, 1200));
    m_game->step(40);  // the last numbers finish counting
  }
  // The lives the caption says reach the bronze, silver and gold medal.
  std::vector<int> captionThresholds() const {
    const auto hint = m_game->findWidget(kMissionOver, "hint");
    std::vector<int> numbers;
    if (!hint || !hint->visible) return numbers;
    const std::regex number("[0-9]+");
    for (std::sregex_iterator it(hint->text.begin(), hint->text.end(), number), end; it != end;
         ++it)
      numbers.push_back(std::stoi(it->str()));
    return numbers;
  }
  bool medalShown(int i) const { return getGame()->getMissionOver()->getMedal(i)->isVisible(); }
  // The number on medal i, or "" when none shows.
  std::string starsOn(int i) const {
    const auto text = m_game->findWidget(kMissionOver, kStars[i]);
    return text && text->visible ? text->text : std::string();
  }
  std::string award() const {
    const auto counter = m_game->findWidget(kMissionOver, "aware");
    return counter ? counter->text : std::string("<no award counter>");
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_F(MissionResult, TheMedalsTheStarsAndTheCaptionAgree) {
  // First finish with 18 lives: bronze and silver, not gold.
  ASSERT_NO_FATAL_FAILURE(winWith(18));
  const std::vector<int> thresholds = captionThresholds();
  ASSERT_EQ(thresholds.size(), 3u) << "the caption names the lives for each medal";
  EXPECT_LT(thresholds[0], thresholds[1]);
  EXPECT_LT(thresholds[1], thresholds[2]);
  EXPECT_LE(thresholds[2], getGame()->getWorld()->getStartLives()) << "gold can be reached";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(medalShown(i), 18 >= thresholds[i]) << i;
  ASSERT_TRUE(medalShown(1));
  ASSERT_FALSE(medalShown(2));
  // The mission records the rank the caption promises: two medals.
  EXPECT_EQ(state().getIntValue("world_1_mission_0_state", 0), 3);
  EXPECT_EQ(getGame()->getStarsEarned(), kBronze + kSilver);
  EXPECT_EQ(award(), "+" + std::to_string(kBronze + kSilver));
  EXPECT_EQ(starsOn(2), std::to_string(kGold)) << "gold still holds all its stars";
  EXPECT_EQ(getGame()->getMissionOver()->getLivesLeftToShow(), 0) << "every life went to a medal";
  m_game->saveScreenshot(GAME_BINARY_DIR "/mission_result_18_lives.png");

  // Retried and won with 5 lives: no new medal. The medals won before stay,
  // the finish's award comes out of the stars gold still holds, and gold's
  // number says what it holds now.
  ASSERT_TRUE(m_game->clickWidget(kMissionOver, "btnleft"));
  m_game->step(3);
  ASSERT_EQ(getGame()->getState(), cGame::kPlaying);
  ASSERT_NO_FATAL_FAILURE(winWith(5));
  EXPECT_EQ(captionThresholds(), thresholds);
  EXPECT_TRUE(medalShown(0));
  EXPECT_TRUE(medalShown(1));
  EXPECT_FALSE(medalShown(2));
  EXPECT_EQ(state().getIntValue("world_1_mission_0_state", 0), 3) << "the earlier rank stays";
  EXPECT_EQ(getGame()->getStarsEarned(), kReplay);
  EXPECT_EQ(award(), "+" + std::to_string(kReplay));
  EXPECT_EQ(starsOn(2), std::to_string(kGold - kReplay));
  EXPECT_EQ(state().getIntValue("world_1_mission_0_stars", 0), kBronze + kSilver + kReplay);
  m_game->saveScreenshot(GAME_BINARY_DIR "/mission_result_replay.png");
}

// The back key on a won mission's result goes to the mission list, as the
// mission-selector button does; the next mission is opened, not started.
TEST_F(MissionResult, TheBackKeyLeavesForTheMissionList) {
  ASSERT_NO_FATAL_FAILURE(winWith(20));
  ASSERT_TRUE(getGame()->getMissionOver()->isShown());
  m_game->character(27);
  EXPECT_TRUE(m_game->runUntilRunning(App::kMissionSelection, 900));
  EXPECT_EQ(state().m_currentMission, 0);
  EXPECT_EQ(state().getIntValue("world_1_mission_1_state", 0), 1) << "opened";
}

}  // namespace
}  // namespace mission_result
