// The tutorial manager over the real game state: which lessons may start,
// the order of the running steps, finishing, the masks kept in the profile's
// values, a screen-size change, and steps that call back into the manager
// from their update or destructor (every walk survives them; a step is
// unlisted before it is deleted).
#include <memory>
#include <string>
#include <vector>

#include "../Widgets/GameWidgetFixture.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"

namespace {

// What the scripted steps did, in order ("u3" update of type 3, "n0" drawing
// of type 0, "d6" destruction of type 6, "t7" a tower reported to type 7).
std::vector<std::string> g_tutorialTrace;

// A battle step stand-in: records its calls and runs an optional action from
// its update or its destructor, the way a real step reaches the manager.
class ScriptedTutorialStep : public cTutorial {
 public:
  ScriptedTutorialStep(int type, Engine::iXML* document) : cTutorial(type, document) {}
  ~ScriptedTutorialStep() override {
    g_tutorialTrace.push_back("d" + std::to_string(m_type));
    if (onDestroy) onDestroy();
  }
  void update(float dt) override {
    cTutorial::update(dt);
    g_tutorialTrace.push_back("u" + std::to_string(m_type));
    if (onUpdate) onUpdate(*this);
  }
  void onNotify() override { g_tutorialTrace.push_back("n" + std::to_string(m_type)); }
  void onTowerRemoved(const cTowerBase* tower) override {
    g_tutorialTrace.push_back("t" + std::to_string(m_type));
    lastTower = tower;
  }
  std::function<void()> onDestroy;
  std::function<void(ScriptedTutorialStep&)> onUpdate;
  const cTowerBase* lastTower = nullptr;
};

ScriptedTutorialStep* scripted(cTutorial* step) { return dynamic_cast<ScriptedTutorialStep*>(step); }

class TutorialManagerTest : public slidertest::GameWidgetFixture {
 protected:
  void SetUp() override {
    startGame(pf::Backend::Headless, 1024, 768);
    m_state = std::make_unique<cGameState>();
    for (int type : {0, 1, 2, 3, 6, 7, 11})
      setTutorialStepMaker(type, [type](Engine::iXML* document) {
        return new ScriptedTutorialStep(type, document);
      });
    g_tutorialTrace.clear();
  }
  void TearDown() override {
    m_state.reset();
    clearTutorialStepMakers();
    GameWidgetFixture::TearDown();
  }
  cTutorialManager& manager() { return *getTutorialManager(); }

  std::unique_ptr<cGameState> m_state;
};

TEST_F(TutorialManagerTest, ALessonStartsOnlyWhenAvailableUnseenAndNotRunning) {
  cTutorialManager& tutorials = manager();
  EXPECT_EQ(tutorials.getAvailableMask(), 0x09EFu);
  // Types 4, 9, 10 and 12 wait until something makes them available.
  for (int type : {4, 9, 10, 12}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(tutorials.startTutorial(type), nullptr);
    EXPECT_FALSE(tutorials.isTutorialActive(type));
    tutorials.setTutorialAvailable(type, true);
    cTutorial* step = tutorials.startTutorial(type);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(tutorials.startTutorial(type), nullptr) << "one step per type";
    EXPECT_EQ(tutorials.findTutorial(type), step);
  }
  // Every other type starts at once; types outside 0..12 never do.
  for (int type : {0, 1, 2, 3, 5, 6, 7, 8, 11}) EXPECT_NE(tutorials.startTutorial(type), nullptr) << type;
  tutorials.setAvailableMask(0xFFFFFFFFu);
  for (int type : {-1, 13, 31, 40}) EXPECT_EQ(tutorials.startTutorial(type), nullptr) << type;
  EXPECT_EQ(tutorials.getStepCount(), 13u);
  EXPECT_EQ(tutorials.getActiveMask(), 0x1FFFu);

  // The message lessons come with their stage counts and shown-at stages.
  struct Row {
    int type, count, shownAt;
  };
  const Row rows[] = {{1, 3, 3}, {4, 2, 2}, {5, 3, 2}, {8, 2, 1}, {9, 3, 3}, {10, 3, 2}, {12, 3, 3}};
  for (const Row& row : rows) {
    cTutorial* step = tutorials.findTutorial(row.type);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getStageCount(), row.count) << row.type;
    EXPECT_EQ(step->getShownAtStage(), row.shownAt) << row.type;
  }
  tutorials.clear();
  EXPECT_EQ(tutorials.getStepCount(), 0u);
  EXPECT_EQ(tutorials.getActiveMask(), 0u);
}

TEST_F(TutorialManagerTest, ABattleLessonWithoutItsStepMakerStartsNothing) {
  clearTutorialStepMakers();
  for (int type : {0, 1, 2, 3, 6, 7, 11}) {
    EXPECT_EQ(manager().startTutorial(type), nullptr) << type;
    EXPECT_FALSE(manager().isTutorialActive(type)) << type;
  }
}

TEST_F(TutorialManagerTest, AFinishedStepIsMarkedShownDeletedAndNeverStartsAgain) {
  cTutorialManager& tutorials = manager();
  cTutorial* packs = tutorials.startTutorial(8);
  cTutorial* repair = tutorials.startTutorial(7);
  ASSERT_TRUE(packs && repair);
  packs->setStage(1);
  EXPECT_TRUE(tutorials.isTutorialShown(8)) << "shown at stage 1";
  tutorials.update(0.5f);
  EXPECT_EQ(tutorials.findTutorial(8), packs) << "still running below its stage count";
  packs->setStage(2);
  repair->setState(cTutorial::kStateFinished);
  EXPECT_FALSE(tutorials.isTutorialShown(7));
  tutorials.update(0.5f);
  EXPECT_EQ(tutorials.getStepCount(), 0u);
  EXPECT_TRUE(tutorials.isTutorialShown(7)) << "finished through its state";
  EXPECT_TRUE(tutorials.isTutorialActive(7)) << "the active bit stays";
  EXPECT_EQ(tutorials.startTutorial(7), nullptr);
  EXPECT_EQ(tutorials.startTutorial(8), nullptr);
}

TEST_F(TutorialManagerTest, StagesMarkTheTypeShownFromTheShownAtStage) {
  cTutorialManager& tutorials = manager();
  cTutorial* shop = tutorials.startTutorial(5);  // 3 stages, shown at 2
  ASSERT_NE(shop, nullptr);
  shop->update(1.0f);
  EXPECT_FLOAT_EQ(shop->getTimeInStage(), 1.0f);
  shop->setStage(1);
  shop->setStage(0);
  EXPECT_FALSE(tutorials.isTutorialShown(5));
  EXPECT_FLOAT_EQ(shop->getTimeInStage(), 0.0f);
  shop->update(0.25f);
  shop->setStage(0);
  EXPECT_FLOAT_EQ(shop->getTimeInStage(), 0.0f) << "the same stage restarts its time";
  shop->setStage(2);
  EXPECT_TRUE(tutorials.isTutorialShown(5));
  shop->setStage(0);
  EXPECT_TRUE(tutorials.isTutorialShown(5)) << "going back keeps the mark";
  EXPECT_EQ(shop->getStage(), 0);

  cTutorial bare(4, nullptr);
  bare.setStageCount(3);
  EXPECT_EQ(bare.getShownAtStage(), 1) << "a set shown-at stage stays";
  bare.setShownAtStage(0);
  bare.setStageCount(3);
  EXPECT_EQ(bare.getShownAtStage(), 3) << "0 follows the count";
}

TEST_F(TutorialManagerTest, TheFirstLessonPastTheFirstMissionOnlyCountsAsSeen) {
  m_state->m_currentMission = 1;
  EXPECT_EQ(manager().startTutorial(0), nullptr);
  EXPECT_TRUE(manager().isTutorialShown(0));
  EXPECT_FALSE(manager().isTutorialActive(0));
  m_state->m_currentMission = 0;
  EXPECT_EQ(manager().startTutorial(0), nullptr) << "already seen";
}

TEST_F(TutorialManagerTest, ThePacksHintRunsAndDrawsBeforeTheFirstLesson) {
  cTutorialManager& tutorials = manager();
  tutorials.startTutorial(2);
  tutorials.startTutorial(0);
  tutorials.startTutorial(8);  // goes in front of type 0
  tutorials.startTutorial(3);
  tutorials.update(0.016f);
  tutorials.notifyAll();
  EXPECT_EQ(g_tutorialTrace, (std::vector<std::string>{"u2", "u0", "u3", "n2", "n0", "n3"}))
      << "the bare packs step records nothing";
  // Without a first lesson the packs hint goes to the end.
  tutorials.clear();
  tutorials.startTutorial(2);
  tutorials.startTutorial(8);
  tutorials.startTutorial(0);
  ASSERT_NE(tutorials.findTutorial(8), nullptr);
  g_tutorialTrace.clear();
  tutorials.notifyAll();
  EXPECT_EQ(g_tutorialTrace, (std::vector<std::string>{"n2", "n0"}));
}

TEST_F(TutorialManagerTest, AScreenSizeChangeKeepsTheRunningStepsAndDrawsThem) {
  // Fullscreen switched mid-lesson: a lesson dropped now would never be
  // offered again in that battle.
  cTutorialManager& tutorials = manager();
  cTutorial* shop = tutorials.startTutorial(5);
  shop->setStage(1);  // below its shown-at stage
  tutorials.startTutorial(2);
  m_renderer->init(256, 800, 600);
  m_renderer->beginFrame();  // the graphics service is 1024 x 768
  ASSERT_TRUE(gfxRenderer::screenSizeChanged());
  tutorials.notifyAll();
  m_renderer->endFrame();
  EXPECT_EQ(tutorials.getStepCount(), 2u);
  EXPECT_EQ(g_tutorialTrace, (std::vector<std::string>{"n2"})) << "drawn, not deleted";
  EXPECT_EQ(tutorials.findTutorial(5), shop);
  EXPECT_EQ(shop->getStage(), 1);
  EXPECT_EQ(tutorials.startTutorial(5), nullptr) << "still running, not started twice";
}

TEST_F(TutorialManagerTest, RemovingALessonClearsItsActiveBitWithOrWithoutAStep) {
  cTutorialManager& tutorials = manager();
  tutorials.removeTutorial(3);
  EXPECT_FALSE(tutorials.isTutorialActive(3));
  ASSERT_NE(tutorials.startTutorial(3), nullptr);
  tutorials.startTutorial(6);
  tutorials.removeTutorial(3);
  EXPECT_EQ(tutorials.findTutorial(3), nullptr);
  EXPECT_FALSE(tutorials.isTutorialActive(3));
  EXPECT_FALSE(tutorials.isTutorialShown(3)) << "removed, not seen";
  EXPECT_NE(tutorials.findTutorial(6), nullptr);
  EXPECT_NE(tutorials.startTutorial(3), nullptr) << "it may run again";
}

TEST_F(TutorialManagerTest, TheMasksGoToAndComeFromTheProfileValues) {
  const char* shownKey = getGameStateKeyName(15);
  const char* availableKey = getGameStateKeyName(16);
  ASSERT_EQ(std::string(shownKey), "tutorial_already_shown");
  ASSERT_EQ(std::string(availableKey), "tutorial_available");
  struct Row {
    int stored;  // -1: absent
    unsigned loaded;
  };
  const Row rows[] = {{0x0BEF, 0x0BEFu}, {0, 0x09EFu}, {-1, 0x09EFu}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    m_state.reset();
    m_state = std::make_unique<cGameState>();
    m_state->setIntValue(shownKey, 0x0805);  // types 0, 2 and 11
    if (row.stored >= 0) m_state->setIntValue(availableKey, row.stored);
    cTutorialManager& tutorials = manager();
    tutorials.startTutorial(5);
    tutorials.loadTutorialState();
    EXPECT_EQ(tutorials.getStepCount(), 0u) << "loading clears the steps";
    EXPECT_EQ(tutorials.getAvailableMask(), row.loaded);
    EXPECT_EQ(tutorials.getShownMask(), 0x0805u);
    EXPECT_EQ(tutorials.getActiveMask(), 0x0805u) << "every seen type is active";
  }
  cTutorialManager& tutorials = manager();
  tutorials.markTutorialShown(6);
  tutorials.setTutorialAvailable(12, true);
  tutorials.saveTutorialState();
  EXPECT_EQ(m_state->getIntValue(shownKey, 0), 0x0845);
  EXPECT_EQ(m_state->getIntValue(availableKey, 0), 0x19EF);
}

// A step's destructor reaches the manager (a display tower reports its
// removal), a step's update removes itself or another, a finished step's
// destructor starts a new lesson: nothing is touched after deletion and
// every step still listed is run.
TEST_F(TutorialManagerTest, StepsCallingBackIntoTheManagerAreSafe) {
  cTutorialManager& tutorials = manager();
  auto* deploy = scripted(tutorials.startTutorial(0));
  auto* unpause = scripted(tutorials.startTutorial(2));
  auto* manage = scripted(tutorials.startTutorial(3));
  auto* upgrade = scripted(tutorials.startTutorial(6));
  ASSERT_TRUE(deploy && unpause && manage && upgrade);
  const auto* tower = reinterpret_cast<const cTowerBase*>(&tutorials);
  deploy->onDestroy = [&tutorials, tower] { tutorials.onTowerRemoved(tower); };
  deploy->setState(cTutorial::kStateFinished);
  // The unpause step removes the management step (listed after it) and then
  // itself, from inside its own update.
  unpause->onUpdate = [&tutorials](ScriptedTutorialStep&) {
    tutorials.removeTutorial(3);
    tutorials.removeTutorial(2);
  };
  upgrade->onDestroy = [&tutorials] { tutorials.startTutorial(7); };
  upgrade->setState(cTutorial::kStateFinished);

  tutorials.update(0.016f);
  EXPECT_EQ(g_tutorialTrace,
            (std::vector<std::string>{"u0", "u2", "u6", "d0", "d3", "d2", "d6"}))
      << "deletions wait for the walk; the management step never ran";
  EXPECT_TRUE(tutorials.isTutorialShown(0));
  EXPECT_TRUE(tutorials.isTutorialShown(6));
  ASSERT_EQ(tutorials.getStepCount(), 1u);
  EXPECT_NE(tutorials.findTutorial(7), nullptr) << "started from a destructor";

  // A step whose destructor walks the steps while the manager clears.
  auto* repair = scripted(tutorials.findTutorial(7));
  auto* speed = scripted(tutorials.startTutorial(11));
  repair->onDestroy = [&tutorials, tower] { tutorials.onTowerRemoved(tower); };
  g_tutorialTrace.clear();
  tutorials.clear();
  EXPECT_EQ(g_tutorialTrace, (std::vector<std::string>{"d7", "d11"})) << "unlisted first";
  (void)speed;
}

TEST_F(TutorialManagerTest, ATowerGoingAwayIsReportedToEveryRunningStep) {
  cTutorialManager& tutorials = manager();
  auto* upgrade = scripted(tutorials.startTutorial(6));
  auto* repair = scripted(tutorials.startTutorial(7));
  const auto* tower = reinterpret_cast<const cTowerBase*>(&g_tutorialTrace);
  tutorials.onTowerRemoved(tower);
  EXPECT_EQ(upgrade->lastTower, tower);
  EXPECT_EQ(repair->lastTower, tower);
}

}  // namespace
