// The tower lessons (deployment, hero slots, upgrade, repair) over real
// towers: the towers fixture's world, tower trees and towers manager, the
// real tutorial manager, tips and pointer input. What is not built yet (the
// battle screen, the towers bar and its hero slots, the tower panel) is the
// tutorial's link, filled here the way the battle screen fills it: the panel
// answers with the towers manager's real selection and records its glows.
#include <memory>
#include <string>
#include <vector>

#include "../Towers/TowersFixture.h"
#include "BattleUi/BattleTutorials.h"
#include "BattleUi/TutorialBattleLink.h"
#include "BattleUi/tutorial/cTutorialTowerDeployment.h"
#include "BattleUi/tutorial/cTutorialTowerRepair.h"
#include "BattleUi/tutorial/cTutorialTowerUpgrade.h"
#include "BattleUi/tutorial/cTutorialTowersManagement.h"
#include "Gui/widgets/cGlow.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cToolTip.h"

namespace {

// Reads a tower's glow (a protected member, named through a derived class).
struct TowerGlowPeek : cTowerBase {
  static bool glowing(cTowerBase* tower) { return (tower->*(&TowerGlowPeek::m_glow))->isEnabled(); }
};

std::string lessonTips() {
  std::string tips;
  for (int i = 0; i < 10; ++i) tips += "<tip text=\"t" + std::to_string(i) + "\" width=\"64\"/>";
  return "<tooltip required_timeout=\"0\"><background/><tips>" + tips + "</tips></tooltip>";
}

// The hand without a picture (its press and release pass at once), 50 px a
// frame, no wait between showings.
const char* kHandlessLessons =
    "<tutorial><tower_deployment speed=\"50\" timeout=\"0\" slot=\"%SLOT%\" "
    "source_delta=\"10,-20\" default_target=\"900,100\"/>"
    "<towers_management speed=\"50\" timeout=\"0\" target_delta=\"4,-6\"/></tutorial>";

class TowerLessonsTest : public towerstest::TowersFixture {
 protected:
  void SetUp() override {
    TowersFixture::SetUp();
    writeData("common/tooltip.xml", lessonTips());
    startTowers();
    unlockAll();
    // The same map again, with five small build places in row 2 (and the
    // mission's one extra place after them).
    std::string mask(520, '\2');
    for (int r = 0; r < 20; ++r) mask[std::size_t(r) * 26] = 0;
    for (int c = 3; c < 8; ++c) mask[2 * 26 + std::size_t(c)] = 1;
    writeData("game/m.mask", mask);
    m_places = loadLevel(0);
    m_places->collectCellCenters(1, m_buildPlaces);
    ASSERT_EQ(m_buildPlaces.size(), 6u);
    m_tips = std::make_unique<cToolTip>();
    registerBattleTutorials();
    TutorialBattleLink& link = tutorialBattleLink();
    link = TutorialBattleLink{};
    link.currentMode = [this] { return m_mode; };
    link.isBattleLoaded = [] { return true; };
    link.hasOpenDialog = [this] { return m_dialogOpen; };
    link.world = [this] { return m_places.get(); };
    link.slotButtonPosition = [](int slot, Engine::cVector2* out) {
      *out = Engine::cVector2(100.0f + 80.0f * float(slot), 700.0f);
      return true;
    };
    link.firstHeroSlotPosition = [](Engine::cVector2* out) {
      *out = Engine::cVector2(800.0f, 700.0f);
      return true;
    };
    link.dropTowerOnSlot = [this](cTowerBase* tower, const Engine::cVector2& at) {
      m_drops.push_back(at);
      return at.x >= 0.0f;
    };
    link.heroTowerPlaced = [this] { return m_heroPlaced; };
    link.heroPanelState = [this] { return m_heroPanelState; };
    link.heroPanelToTarget = [this] { m_heroPanelState = 2; };
    link.towerInfo = [this] { return panel(); };
    link.selectedTower = [this](cTowerInfo*) { return m_towers->getSelectedTower(); };
    link.setUpgradeGlow = [this](cTowerInfo*, bool on) { m_upgradeGlow.push_back(on); };
    link.setRepairGlow = [this](cTowerInfo*, bool on) { m_repairGlow.push_back(on); };
  }
  void TearDown() override {
    tutorialBattleLink() = TutorialBattleLink{};
    clearTutorialStepMakers();
    m_tips.reset();
    m_places.reset();
    TowersFixture::TearDown();
  }
  // The battle's panel: a stand-in pointer the lessons only pass around.
  cTowerInfo* panel() { return reinterpret_cast<cTowerInfo*>(&m_panelTag); }
  std::unique_ptr<Engine::cXML> lessons(int slot) {
    std::string text = kHandlessLessons;
    text.replace(text.find("%SLOT%"), 6, std::to_string(slot));
    return xml(text);
  }
  cTutorialManager& tutorials() { return *getTutorialManager(); }
  // Frames of the step until the hand's phase is `phase` (at most `limit`).
  template <class Step>
  int framesUntilPhase(Step& step, int phase, int limit = 100) {
    for (int i = 1; i <= limit; ++i) {
      beginFrame();
      step.update(0.016f);
      if (step.hand().m_phase == phase) return i;
    }
    return -1;
  }

  std::unique_ptr<cWorld> m_places;
  std::vector<Engine::cVector2> m_buildPlaces;
  std::unique_ptr<cToolTip> m_tips;
  int m_mode = tutorial_link::kBattleMode;
  bool m_dialogOpen = false;
  bool m_heroPlaced = false;
  int m_heroPanelState = 0;
  int m_panelTag = 0;
  std::vector<Engine::cVector2> m_drops;
  std::vector<bool> m_upgradeGlow, m_repairGlow;
};

// Deployment ---------------------------------------------------------------------

TEST_F(TowerLessonsTest, TheDeploymentHandHeadsForItsBuildPlace) {
  struct Row {
    int slot;
    int place;  // -1: the default target
  };
  // Places count from 1 ("slot" 0 is taken as 1); the last place and beyond
  // lead to the default target.
  const Row rows[] = {{0, 0}, {1, 0}, {2, 1}, {5, 4}, {6, -1}, {9, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.slot);
    auto doc = lessons(row.slot);
    cTutorialTowerDeployment step(doc.get());
    step.update(0.016f);
    ASSERT_EQ(step.getState(), 1);
    ASSERT_NE(step.displayTower(), nullptr);
    EXPECT_EQ(step.hand().m_position, Engine::cVector2(100, 700)) << "first showing on the slot";
    EXPECT_EQ(step.displayTower()->getType(), 0);
    ASSERT_GT(framesUntilPhase(step, cTutorialHand::kRelease), 0);
    const Engine::cVector2 target =
        row.place < 0 ? Engine::cVector2(900, 100) : m_buildPlaces[std::size_t(row.place)];
    EXPECT_EQ(step.hand().m_position, target);
    beginFrame();
    step.update(0.016f);
    EXPECT_EQ(const_cast<cTowerBase*>(step.displayTower())->getPosition(), target)
        << "the display tower travels with the hand";
    // Timeout 0: waiting ends at once, the next frame starts again at the
    // slot plus "source_delta".
    ASSERT_GT(framesUntilPhase(step, cTutorialHand::kPress, 3), 0);
    EXPECT_EQ(step.hand().m_position, Engine::cVector2(110, 680));
    EXPECT_EQ(m_towers->getTowers().size(), 0u) << "the display tower is not on the field";
  }
}

TEST_F(TowerLessonsTest, TheHandMovesItsSpeedAFrameAndArrivesExactly) {
  auto doc = lessons(1);
  cTutorialTowerDeployment step(doc.get());
  tutorialBattleLink().world = nullptr;  // no build places: the default target
  tutorialBattleLink().slotButtonPosition = [](int, Engine::cVector2* out) {
    *out = Engine::cVector2(780, 100);  // 120 px left of the default target
    return true;
  };
  step.update(0.016f);
  step.update(0.016f);  // the press passes at once
  ASSERT_EQ(step.hand().m_phase, cTutorialHand::kMove);
  const float xs[] = {830, 880, 900};
  for (float x : xs) {
    step.update(0.016f);
    EXPECT_FLOAT_EQ(step.hand().m_position.x, x);
  }
  EXPECT_EQ(step.hand().m_phase, cTutorialHand::kRelease) << "arrived on the third frame";
}

TEST_F(TowerLessonsTest, APressHidesTheHandAndADialogFreezesIt) {
  auto doc = lessons(2);
  cTutorialTowerDeployment step(doc.get());
  step.update(0.016f);
  framesUntilPhase(step, cTutorialHand::kMove);
  beginFrame();
  step.update(0.016f);
  const Engine::cVector2 before = step.hand().m_position;
  m_dialogOpen = true;
  for (int i = 0; i < 5; ++i) step.update(0.016f);
  EXPECT_EQ(step.hand().m_position, before) << "frozen under a dialog";
  m_dialogOpen = false;

  m_pointer->press(500, 500);
  beginFrame();
  step.update(0.016f);
  EXPECT_FALSE(step.hand().m_visible);
  EXPECT_EQ(step.hand().m_phase, cTutorialHand::kWait);
  beginFrame();
  step.update(0.016f);
  EXPECT_FALSE(step.hand().m_visible) << "hidden while the button is held";
  m_pointer->release();
  ASSERT_GT(framesUntilPhase(step, cTutorialHand::kPress, 3), 0);
  EXPECT_TRUE(step.hand().m_visible);
  EXPECT_EQ(step.hand().m_position, Engine::cVector2(110, 680)) << "back at the source";
}

TEST_F(TowerLessonsTest, TheDeploymentLessonEndsWithTheFirstTower) {
  registerBattleTutorials();
  cTutorial* step = tutorials().startTutorial(cTutorialManager::kTowerDeployment);
  ASSERT_NE(step, nullptr);
  tutorials().update(0.016f);
  EXPECT_EQ(step->getState(), 1);
  ASSERT_NE(build(0, cell(5, 5)), nullptr);
  tutorials().update(0.016f);
  EXPECT_EQ(tutorials().findTutorial(cTutorialManager::kTowerDeployment), nullptr);
  EXPECT_TRUE(tutorials().isTutorialShown(cTutorialManager::kTowerDeployment));

  // Begun with a tower already standing: it waits, drawing nothing, until
  // the mission moves on.
  auto doc = lessons(1);
  cTutorialTowerDeployment waiting(doc.get());
  for (int i = 0; i < 3; ++i) waiting.update(0.016f);
  EXPECT_EQ(waiting.getState(), 0);
  EXPECT_EQ(waiting.displayTower(), nullptr);
  m_state->m_currentMission = 1;
  waiting.update(0.016f);
  EXPECT_TRUE(waiting.isFinished());
}

// A lesson's display tower is built from the battle's tower trees, which the
// next battle loads anew: leaving the battle takes the copy along, and the
// unfinished lesson shows a fresh one from the new trees.
TEST_F(TowerLessonsTest, DisplayTowersGoWithTheBattleAndComeBackFromTheNextTrees) {
  auto doc = lessons(1);
  cTutorialTowerDeployment deployment(doc.get());
  cTutorialTowersManagement management(doc.get());
  deployment.update(0.016f);
  ASSERT_NE(deployment.displayTower(), nullptr);
  ASSERT_NE(build(2, cell(6, 3)), nullptr);
  m_state->m_heroManagement = true;
  management.update(0.016f);
  ASSERT_NE(management.displayTower(), nullptr);

  deployment.onBattleUnloaded();
  management.onBattleUnloaded();
  EXPECT_EQ(deployment.displayTower(), nullptr);
  EXPECT_EQ(management.displayTower(), nullptr);
  EXPECT_EQ(deployment.getState(), 0);
  EXPECT_EQ(management.getState(), 0);

  // The next battle: new trees (the old nodes are freed), no tower built yet.
  loadTowersHierarchy();
  unlockAll();
  m_towers->clear();
  m_state->m_heroManagement = false;
  for (int i = 0; i < 3; ++i) {
    beginFrame();
    deployment.update(0.016f);
  }
  ASSERT_NE(deployment.displayTower(), nullptr);
  EXPECT_EQ(deployment.displayTower()->getNode(), root(0));
  ASSERT_NE(build(2, cell(6, 3)), nullptr);
  m_state->m_heroManagement = true;
  management.update(0.016f);
  ASSERT_NE(management.displayTower(), nullptr);
  EXPECT_EQ(management.displayTower()->getNode(), root(2));
}

// Hero slots ---------------------------------------------------------------------

TEST_F(TowerLessonsTest, TheHeroSlotLessonCarriesTheMostExperiencedTower) {
  cTowerBase* towers[3] = {build(0, cell(3, 3)), build(2, cell(6, 3)), build(3, cell(9, 3))};
  ASSERT_TRUE(towers[0] && towers[1] && towers[2]);
  const float experience[] = {5, 9, 9};
  for (int i = 0; i < 3; ++i) towers[i]->addExperience(experience[i]);
  auto doc = lessons(1);
  auto step = std::make_unique<cTutorialTowersManagement>(doc.get());
  step->update(0.016f);
  EXPECT_EQ(step->getState(), 0) << "waits for the management phase";
  m_state->m_heroManagement = true;
  step->update(0.016f);
  ASSERT_EQ(step->getState(), 1);
  EXPECT_EQ(step->source(), towers[2]->getPosition()) << "of equals, the last";
  EXPECT_EQ(step->displayTower()->getType(), 3);
  EXPECT_EQ(step->target(), Engine::cVector2(804, 694));

  step->update(0.016f);  // the panel slides out: the tip, once
  EXPECT_TRUE(m_tips->isQueued(cTutorialTowersManagement::kTip));
  m_tips->update(0.016f);
  ASSERT_TRUE(m_tips->isShowing());
  m_tips->hideCurrentTip();
  ASSERT_GT(framesUntilPhase(*step, cTutorialHand::kRelease), 0);
  EXPECT_FALSE(m_tips->isQueued(cTutorialTowersManagement::kTip)) << "a dismissed tip stays away";
  ASSERT_EQ(m_drops.size(), 1u);
  EXPECT_EQ(m_drops.back(), Engine::cVector2(804, 694)) << "the slot previews the tower";
  ASSERT_GT(framesUntilPhase(*step, cTutorialHand::kPress, 4), 0);
  EXPECT_EQ(m_drops.back(), towers[2]->getPosition()) << "starting again clears the preview";

  m_heroPlaced = true;
  step->update(0.016f);
  EXPECT_TRUE(step->isFinished());
  step.reset();
  EXPECT_EQ(m_drops.back(), Engine::cVector2(-100, -100)) << "deleted: no preview stays";
}

TEST_F(TowerLessonsTest, WithNoExperienceAnywhereTheLastTowerIsCarried) {
  cTowerBase* first = build(0, cell(3, 3));
  cTowerBase* last = build(2, cell(6, 3));
  ASSERT_TRUE(first && last);
  m_state->m_heroManagement = true;
  auto doc = lessons(1);
  cTutorialTowersManagement step(doc.get());
  step.update(0.016f);
  EXPECT_EQ(step.source(), last->getPosition());
}

// A bar without hero slots gives the hand no place to go: the lesson waits
// unseen (the battle removes it when the phase ends).
TEST_F(TowerLessonsTest, WithoutHeroSlotsTheHeroSlotLessonWaits) {
  ASSERT_NE(build(0, cell(3, 3)), nullptr);
  m_state->m_heroManagement = true;
  tutorialBattleLink().firstHeroSlotPosition = [](Engine::cVector2*) { return false; };
  auto doc = lessons(1);
  cTutorialTowersManagement step(doc.get());
  step.update(0.016f);
  step.update(0.016f);
  EXPECT_EQ(step.getState(), 0);
  EXPECT_EQ(step.displayTower(), nullptr);
  EXPECT_FALSE(m_tips->isQueued(cTutorialTowersManagement::kTip));
}

// Upgrade and repair ---------------------------------------------------------------

// The towers manager starts the upgrade lesson for a tower ready for an
// upgrade the player can pay, and points it at the tower: the tower glows
// with tip 5; selected, the panel's upgrade buttons glow; upgrading ends it.
TEST_F(TowerLessonsTest, TheUpgradeLessonFollowsTheTowerFromGlowToUpgrade) {
  cTowerBase* tower = build(0, cell(5, 5));
  ASSERT_NE(tower, nullptr);
  tower->fillExperience();
  m_towers->update(0.016f);
  auto* step = dynamic_cast<cTutorialTowerUpgrade*>(tutorials().findTutorial(6));
  ASSERT_NE(step, nullptr) << m_log;
  EXPECT_EQ(step->getTargetTower(), tower);
  EXPECT_EQ(step->getTowerInfo(), panel());
  EXPECT_TRUE(TowerGlowPeek::glowing(tower));
  EXPECT_TRUE(m_tips->isQueued(cTutorialTowerUpgrade::kTip));

  tutorials().update(0.016f);
  EXPECT_EQ(step->getState(), 0) << "not selected yet";
  m_towers->selectTower(tower);
  tutorials().update(0.016f);
  EXPECT_EQ(step->getState(), 1);
  EXPECT_FALSE(TowerGlowPeek::glowing(tower));
  EXPECT_EQ(m_upgradeGlow, std::vector<bool>{true});
  m_towers->selectTower(nullptr);
  tutorials().update(0.016f);
  EXPECT_EQ(step->getState(), 1) << "deselected: waiting, no target";
  EXPECT_EQ(step->getTargetTower(), nullptr);
  m_towers->selectTower(tower);
  m_towers->upgradeTower(tower, true);
  EXPECT_EQ(m_upgradeGlow, (std::vector<bool>{true, false}));
  tutorials().update(0.016f);
  EXPECT_EQ(tutorials().findTutorial(6), nullptr);
  EXPECT_TRUE(tutorials().isTutorialShown(6));
}

TEST_F(TowerLessonsTest, AnUpgradeLessonKeepsNothingOfAGoneTowerOrBattle) {
  cTowerBase* tower = build(0, cell(5, 5));
  cTowerBase* other = build(0, cell(8, 5));
  ASSERT_TRUE(tower && other);
  auto* step = dynamic_cast<cTutorialTowerUpgrade*>(tutorials().startTutorial(6));
  ASSERT_NE(step, nullptr);
  onTowersTutorial(6, tower);
  m_towers->selectTower(tower);
  tutorials().update(0.016f);
  ASSERT_EQ(step->getState(), 1);
  // Leaving the battle in state 1: back to waiting with no target.
  m_mode = 2;
  tutorials().update(0.016f);
  EXPECT_EQ(step->getState(), 0);
  EXPECT_EQ(step->getTargetTower(), nullptr);
  m_mode = tutorial_link::kBattleMode;

  // A target sold before it was selected is simply gone.
  onTowersTutorial(6, other);
  m_towers->selectTower(other);
  m_towers->sellTower();
  tutorials().update(0.016f);
  EXPECT_EQ(step->getState(), 0);
  EXPECT_EQ(step->getTargetTower(), nullptr);

  // The battle unloads: tower and panel are forgotten, and the panel of a
  // battle that is gone is never called.
  onTowersTutorial(6, tower);
  tutorials().onBattleUnloaded();
  EXPECT_EQ(step->getTowerInfo(), nullptr);
  EXPECT_EQ(step->getTargetTower(), nullptr);
  const std::size_t glows = m_upgradeGlow.size();
  step->onTowerUpgraded();
  EXPECT_EQ(m_upgradeGlow.size(), glows);
  EXPECT_FALSE(step->isFinished()) << "without a panel the news changes nothing";
}

TEST_F(TowerLessonsTest, TheRepairLessonGlowsWhileItsTowerIsSelectedAndEndsRepaired) {
  cTowerBase* tower = build(0, cell(5, 5));
  cTowerBase* other = build(0, cell(8, 5));
  ASSERT_TRUE(tower && other);
  tower->setHealth(tower->getMaxHealth() * 0.4f);
  m_towers->update(0.016f);
  auto* step = dynamic_cast<cTutorialTowerRepair*>(tutorials().findTutorial(7));
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->getTargetTower(), tower);
  EXPECT_TRUE(TowerGlowPeek::glowing(tower));
  EXPECT_TRUE(m_tips->isQueued(cTutorialTowerRepair::kTip));

  m_towers->selectTower(tower);
  tutorials().update(0.016f);
  EXPECT_EQ(step->getState(), 1);
  EXPECT_FALSE(TowerGlowPeek::glowing(tower));
  m_towers->selectTower(other);
  tutorials().update(0.016f);
  m_towers->selectTower(tower);
  tutorials().update(0.016f);
  EXPECT_EQ(m_repairGlow, (std::vector<bool>{true, false, true}));
  // Repaired to full by other means while selected: the lesson ends.
  tower->restoreHealth();
  tutorials().update(0.016f);
  EXPECT_EQ(m_repairGlow.back(), false);
  EXPECT_EQ(tutorials().findTutorial(7), nullptr);
  EXPECT_TRUE(tutorials().isTutorialShown(7));
}

TEST_F(TowerLessonsTest, TheRepairButtonEndsTheLessonAndAnUnfinishedOneSwitchesItsGlowsOff) {
  cTowerBase* tower = build(0, cell(5, 5));
  ASSERT_NE(tower, nullptr);
  tower->setHealth(tower->getMaxHealth() * 0.4f);
  m_towers->update(0.016f);
  ASSERT_NE(tutorials().findTutorial(7), nullptr);
  m_towers->selectTower(tower);
  m_towers->runPanelAction(6);  // the panel's repair button
  EXPECT_EQ(m_repairGlow, std::vector<bool>{false});
  tutorials().update(0.016f);
  EXPECT_EQ(tutorials().findTutorial(7), nullptr);

  // Deleted before it ended: the tower and the repair button stop glowing;
  // deleted after it ended: neither is touched.
  for (bool finished : {false, true}) {
    SCOPED_TRACE(finished);
    m_repairGlow.clear();
    auto step = std::make_unique<cTutorialTowerRepair>(nullptr);
    step->setTargetTower(tower, panel());
    EXPECT_TRUE(TowerGlowPeek::glowing(tower));
    if (finished) step->setState(cTutorial::kStateFinished);
    step.reset();
    EXPECT_EQ(TowerGlowPeek::glowing(tower), finished);
    EXPECT_EQ(m_repairGlow, finished ? std::vector<bool>{} : std::vector<bool>{false});
    tower->setGlow(false);
  }
}

// The shipped lesson: the hand's press plays before it moves, and the hand
// is drawn only in the battle mode, with no dialog up and while shown.
TEST_F(TowerLessonsTest, TheShippedHandPressesFirstAndDrawsOnlyInTheBattle) {
  auto doc = xml(test::readFile(test::sourceDir() + "/data/help/tutorial.xml"));
  cTutorialTowerDeployment step(doc.get());
  ASSERT_NE(step.hand().m_pointer, nullptr);
  step.update(0.016f);
  const int pressFrames = framesUntilPhase(step, cTutorialHand::kMove);
  EXPECT_GT(pressFrames, 10) << "the press plays its frames first";
  auto drawn = [&] {
    m_renderer->beginFrame();
    step.onNotify();
    const int vertices = m_renderer->getVertexCount();
    m_renderer->endFrame();
    return vertices;
  };
  EXPECT_GT(drawn(), 0);
  m_mode = 2;
  EXPECT_EQ(drawn(), 0) << "another mode";
  m_mode = tutorial_link::kBattleMode;
  m_dialogOpen = true;
  EXPECT_EQ(drawn(), 0) << "a dialog is up";
  m_dialogOpen = false;
  m_pointer->press(10, 10);
  beginFrame();
  step.update(0.016f);
  m_pointer->release();
  EXPECT_EQ(drawn(), 0) << "hidden by a press";
}

}  // namespace
