// The battle's button lessons (unpause, speed-up) and the anti-tank lesson's
// clock, run by the real tutorial manager over the real game state and a
// real loaded battle: the buttons they highlight are the battle's own.
#include <memory>
#include <string>
#include <vector>

#include "Battle/tutorial/cLessonHold.h"
#include "Battle/tutorial/cTutorialAntitank.h"
#include "Gui/widgets/cGlow.h"
#include "LessonBattleFixture.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cToolTip.h"

namespace {

class BattleLessonsTest : public lessontest::LessonBattleFixture {
 protected:
  void SetUp() override {
    // The game's hints, for a lesson that must say why it stops the battle
    // (a test makes the hint manager when it wants them).
    writeData("common/tooltip.xml", test::readFile(test::sourceDir() + "/data/common/tooltip.xml"));
    startGame();
    game().setPause(false);
    m_state->m_speedUpFactor = 3;
  }
  void buildTower() { ASSERT_NE(build(0, cell(4, 4)), nullptr); }
  // Frames of the lessons. Each change of the pause and speed-up buttons'
  // glows is noted ("pause on", "speed off", ...), the pause button's first.
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      tutorials().update(0.016f);
      note("pause", cGame::kPauseBox, m_pauseGlows);
      note("speed", cGame::kSpeedUpBox, m_speedGlows);
    }
  }
  void note(const char* button, int id, bool& glowed) {
    const bool glows = boxGlows(id);
    if (glows != glowed) m_calls.push_back(std::string(button) + (glows ? " on" : " off"));
    glowed = glows;
  }

  std::vector<std::string> m_calls;
  bool m_pauseGlows = false, m_speedGlows = false;
};

// The first battle: paused at the start, a tower is built, the pause button
// is highlighted until the player resumes; then the speed-up button is
// highlighted until speed-up is on. Both lessons end seen.
TEST_F(BattleLessonsTest, TheFirstBattleTeachesResumeThenSpeedUp) {
  ASSERT_NE(tutorials().startTutorial(cTutorialManager::kUnpause), nullptr);
  ASSERT_NE(tutorials().startTutorial(cTutorialManager::kSpeedUp), nullptr);
  m_state->m_paused = true;
  frames(3);
  EXPECT_TRUE(m_calls.empty()) << "no tower yet";
  m_state->m_paused = false;
  frames();
  m_state->m_paused = true;
  frames();
  EXPECT_TRUE(m_calls.empty()) << "pausing before any tower does nothing";
  buildTower();
  frames(3);
  EXPECT_EQ(m_calls, std::vector<std::string>{"pause on"}) << "speed-up waits for the first lesson";
  m_state->m_paused = false;
  frames();
  // The unpause lesson ends and is marked seen before the speed-up lesson
  // runs in the same frame, which finds the battle running.
  EXPECT_EQ(m_calls, (std::vector<std::string>{"pause on", "pause off", "speed on"}));
  EXPECT_TRUE(tutorials().isTutorialShown(cTutorialManager::kUnpause));
  EXPECT_EQ(tutorials().findTutorial(cTutorialManager::kUnpause), nullptr);
  frames(5);
  EXPECT_EQ(m_calls.size(), 3u) << "highlighted until speed-up is on";
  m_state->m_speedUp = true;
  frames(2);
  EXPECT_EQ(m_calls.back(), "speed off");
  EXPECT_TRUE(tutorials().isTutorialShown(cTutorialManager::kSpeedUp));
  EXPECT_EQ(tutorials().getStepCount(), 0u);
}

TEST_F(BattleLessonsTest, ARunningBattleHighlightsPauseOnlyOnceItIsPaused) {
  tutorials().startTutorial(cTutorialManager::kUnpause);
  buildTower();
  frames(3);
  EXPECT_TRUE(m_calls.empty());
  m_state->m_paused = true;
  frames();
  EXPECT_EQ(m_calls, std::vector<std::string>{"pause on"});
  m_state->m_paused = false;
  frames();
  EXPECT_TRUE(tutorials().isTutorialShown(cTutorialManager::kUnpause));
}

TEST_F(BattleLessonsTest, SpeedUpAfterAnEarlierBattleAndWithSpeedUpAlreadyOn) {
  tutorials().markTutorialShown(cTutorialManager::kUnpause);
  tutorials().startTutorial(cTutorialManager::kSpeedUp);
  frames();
  EXPECT_TRUE(m_calls.empty()) << "no tower yet";
  m_state->m_speedUp = true;
  buildTower();
  frames();
  EXPECT_EQ(m_calls, std::vector<std::string>{"speed on"});
  frames();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"speed on", "speed off"})) << "one update only";
  EXPECT_TRUE(tutorials().isTutorialShown(cTutorialManager::kSpeedUp));
}

// The speed-up lesson never speaks of ">>" over a battle that stands still:
// paused by the player, it lights the way on (the pause button, with the
// resume words); paused by another lesson that says why, it lights nothing.
TEST_F(BattleLessonsTest, OverAPausedBattleTheSpeedUpLessonPointsAtResuming) {
  tutorials().markTutorialShown(cTutorialManager::kUnpause);
  tutorials().startTutorial(cTutorialManager::kSpeedUp);
  m_state->m_paused = true;
  buildTower();
  frames(3);
  EXPECT_EQ(m_calls, std::vector<std::string>{"pause on"});
  m_state->m_paused = false;
  frames();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"pause on", "pause off", "speed on"}));
  m_calls.clear();
  m_state->m_paused = true;
  frames();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"pause on", "speed off"}));
  {
    cLessonHold hold(cTutorialAntitank::kTip);
    hold.begin();
    ASSERT_TRUE(cLessonHold::isAnyHolding());
    frames();
    EXPECT_EQ(m_calls.back(), "pause off") << "lit beside another lesson's words";
    m_calls.clear();
    hold.forget();
  }
  m_state->m_paused = false;
  frames();
  EXPECT_EQ(m_calls, std::vector<std::string>{"speed on"});
  EXPECT_FALSE(tutorials().isTutorialShown(cTutorialManager::kSpeedUp));
}

// The anti-tank lesson counts battle time: the frame time times the speed-up
// factor (whether or not speed-up is on), nothing while paused.
TEST_F(BattleLessonsTest, TheAntitankClockRunsOnBattleTime) {
  cTutorial* step = tutorials().startTutorial(cTutorialManager::kAntitank);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->getStageCount(), 3);
  EXPECT_EQ(step->getShownAtStage(), 3);
  step->setStage(1);
  m_state->m_paused = true;
  tutorials().update(0.1f);
  EXPECT_FLOAT_EQ(step->getTimeInStage(), 0.0f);
  m_state->m_paused = false;
  tutorials().update(0.1f);
  EXPECT_NEAR(step->getTimeInStage(), 0.3f, 1e-6f);
  step->setStage(3);
  EXPECT_TRUE(tutorials().isTutorialShown(cTutorialManager::kAntitank));
  tutorials().update(0.1f);
  EXPECT_EQ(tutorials().findTutorial(cTutorialManager::kAntitank), nullptr);
}

// A battle that ends (lost and retried, or left) while the tank's lesson
// calls takes it along, unseen: the world stops glowing, the battle holds
// no call for a gun against a tank that is gone, and the next tank starts
// the lesson again.
TEST_F(BattleLessonsTest, TheTankLessonEndsWithItsBattle) {
  cToolTip tips;
  onTankSpawnedTutorial();
  for (int i = 0; i < 20; ++i) {
    tutorials().update(0.1f);
    updateAntitankTutorial();
  }
  ASSERT_EQ(tutorials().findTutorial(cTutorialManager::kAntitank)->getStage(), 2);
  ASSERT_TRUE(world().getGlow().isEnabled());
  ASSERT_TRUE(tips.isHeld(cTutorialAntitank::kTip));

  endBattleTutorials();
  EXPECT_EQ(tutorials().findTutorial(cTutorialManager::kAntitank), nullptr);
  EXPECT_FALSE(tutorials().isTutorialShown(cTutorialManager::kAntitank));
  EXPECT_FALSE(world().getGlow().isEnabled()) << "the world glows for a lesson that is gone";
  EXPECT_FALSE(tips.isHeld(cTutorialAntitank::kTip));
  onTankSpawnedTutorial();
  ASSERT_NE(tutorials().findTutorial(cTutorialManager::kAntitank), nullptr);
  EXPECT_EQ(tutorials().findTutorial(cTutorialManager::kAntitank)->getStage(), 1);
}

TEST_F(BattleLessonsTest, AMissionStartsItsLessonsUnlessItIsATournament) {
  startBattleTutorials(true);
  EXPECT_EQ(tutorials().getStepCount(), 0u);
  startBattleTutorials(false);
  for (int type :
       {cTutorialManager::kTowerDeployment, cTutorialManager::kUnpause, cTutorialManager::kSpeedUp})
    EXPECT_NE(tutorials().findTutorial(type), nullptr) << type;
  EXPECT_EQ(tutorials().getStepCount(), 3u);
  // Completing the mission ends the first lesson, counted as seen.
  onMissionCompletedTutorials();
  tutorials().update(0.016f);
  EXPECT_EQ(tutorials().findTutorial(cTutorialManager::kTowerDeployment), nullptr);
  EXPECT_TRUE(tutorials().isTutorialShown(cTutorialManager::kTowerDeployment));
}

// The first tank: 5 s of battle time later the battle pauses (its hint says
// why), the hero slots slide away and the towers panel out, and the world
// glows; 30 s of running battle after that the lesson ends. A completed
// mission sends it back to stage 0.
TEST_F(BattleLessonsTest, TheFirstTankCallsForTheAntitankTowerFiveSecondsLater) {
  cToolTip tips;
  ASSERT_GT(tips.getTipCount(), std::size_t(cTutorialAntitank::kTip));
  cTowersBarPanelSlide& heroSlots = bar().leftSlide();
  cTowersBarPanelSlide& towerSlots = bar().rightSlide();
  heroSlots.request(cTowersBarPanelSlide::kNone);
  towerSlots.request(cTowersBarPanelSlide::kNone);
  onTankSpawnedTutorial();
  cTutorial* step = tutorials().findTutorial(cTutorialManager::kAntitank);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->getStage(), 1);
  onTankSpawnedTutorial();
  EXPECT_EQ(step->getStage(), 1) << "a second tank changes nothing";
  auto frame = [&](float dt) {
    tutorials().update(dt);
    updateAntitankTutorial();
  };
  for (int i = 0; i < 16; ++i) frame(0.1f);  // 4.8 s at speed-up factor 3
  EXPECT_EQ(step->getStage(), 1);
  EXPECT_FALSE(world().getGlow().isEnabled());
  EXPECT_FALSE(m_state->m_paused);
  EXPECT_EQ(heroSlots.m_request, cTowersBarPanelSlide::kNone);
  frame(0.1f);
  EXPECT_EQ(step->getStage(), 2);
  EXPECT_TRUE(m_state->m_paused);
  EXPECT_EQ(heroSlots.m_request, cTowersBarPanelSlide::kClosing) << "the hero slots slide in";
  EXPECT_EQ(towerSlots.m_request, cTowersBarPanelSlide::kOpening) << "the tower slots slide out";
  EXPECT_TRUE(world().getGlow().isEnabled());
  m_state->m_paused = true;
  for (int i = 0; i < 200; ++i) frame(0.1f);
  EXPECT_EQ(step->getStage(), 2) << "the wait counts only while the battle runs";
  m_state->m_paused = false;
  for (int i = 0; i < 102; ++i) frame(0.1f);  // stage 3 at 30.3 s, gone a frame later
  EXPECT_EQ(tutorials().findTutorial(cTutorialManager::kAntitank), nullptr);
  EXPECT_TRUE(tutorials().isTutorialShown(cTutorialManager::kAntitank));
  EXPECT_FALSE(world().getGlow().isEnabled());
}

// With no hint to say why (the hints could not be loaded), the lesson calls
// for the tower without stopping the battle.
TEST_F(BattleLessonsTest, TheAntitankLessonDoesNotStopTheBattleWithoutItsHint) {
  onTankSpawnedTutorial();
  cTutorial* step = tutorials().findTutorial(cTutorialManager::kAntitank);
  ASSERT_NE(step, nullptr);
  for (int i = 0; i < 17; ++i) {
    tutorials().update(0.1f);
    updateAntitankTutorial();
  }
  EXPECT_EQ(step->getStage(), 2);
  EXPECT_FALSE(m_state->m_paused);
}

TEST_F(BattleLessonsTest, TheAntitankTowerOrAWonMissionSettlesTheLesson) {
  onTankSpawnedTutorial();
  cTutorial* step = tutorials().findTutorial(cTutorialManager::kAntitank);
  ASSERT_NE(step, nullptr);
  onMissionCompletedTutorials();
  EXPECT_EQ(step->getStage(), 0);
  EXPECT_FALSE(tutorials().isTutorialShown(cTutorialManager::kAntitank));
  ASSERT_NE(build(2, cell(6, 6)), nullptr);  // the anti-tank tower
  EXPECT_TRUE(tutorials().isTutorialShown(cTutorialManager::kAntitank));
  tutorials().update(0.016f);
  EXPECT_EQ(tutorials().findTutorial(cTutorialManager::kAntitank), nullptr);
}

}  // namespace
