// The battle's button lessons (unpause, speed-up) and the anti-tank lesson's
// clock, run by the real tutorial manager over the real game state and real
// towers; the battle's buttons they highlight are the tutorial's link to
// the battle, filled here the way the battle screen fills it.
#include <memory>
#include <string>
#include <vector>

#include "../Towers/TowersFixture.h"
#include "BattleUi/BattleTutorials.h"
#include "BattleUi/TutorialBattleLink.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"

namespace {

class BattleLessonsTest : public towerstest::TowersFixture {
 protected:
  void SetUp() override {
    TowersFixture::SetUp();
    startTowers();
    m_state->m_speedUpFactor = 3;
    registerBattleTutorials();
    TutorialBattleLink& link = tutorialBattleLink();
    link = TutorialBattleLink{};
    link.isBattleLoaded = [this] { return m_battleLoaded; };
    link.highlightPauseButton = [this](bool on) { m_calls.push_back(on ? "pause on" : "pause off"); };
    link.highlightSpeedUpButton = [this](bool on) { m_calls.push_back(on ? "speed on" : "speed off"); };
  }
  void TearDown() override {
    tutorialBattleLink() = TutorialBattleLink{};
    clearTutorialStepMakers();
    TowersFixture::TearDown();
  }
  cTutorialManager& tutorials() { return *m_state->getTutorialManager(); }
  void buildTower() { ASSERT_NE(build(0, cell(4, 4)), nullptr); }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) tutorials().update(0.016f);
  }

  bool m_battleLoaded = true;
  std::vector<std::string> m_calls;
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
  m_state->m_paused = true;
  buildTower();
  frames();
  EXPECT_TRUE(m_calls.empty()) << "not while paused";
  m_state->m_paused = false;
  m_state->m_speedUp = true;
  frames();
  EXPECT_EQ(m_calls, std::vector<std::string>{"speed on"});
  frames();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"speed on", "speed off"})) << "one update only";
  EXPECT_TRUE(tutorials().isTutorialShown(cTutorialManager::kSpeedUp));
}

TEST_F(BattleLessonsTest, WithoutABattleTheLessonsWait) {
  m_battleLoaded = false;
  tutorials().startTutorial(cTutorialManager::kUnpause);
  tutorials().markTutorialShown(cTutorialManager::kUnpause);
  m_state->m_paused = true;
  buildTower();
  frames(3);
  EXPECT_TRUE(m_calls.empty());
  tutorialBattleLink() = TutorialBattleLink{};  // no hooks at all
  frames(3);
  EXPECT_EQ(tutorials().getStepCount(), 1u);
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

}  // namespace
