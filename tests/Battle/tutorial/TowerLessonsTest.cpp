// The tower lessons (deployment, hero slots, upgrade, repair) over a real
// loaded battle: the towers fixture's world, tower trees and towers, the
// battle's towers manager, towers bar with its hero deck and tower panel,
// the real tutorial manager, tips and pointer input. The panel's glows and
// the hero slots' previews are read back from the battle's own widgets.
#include <memory>
#include <string>
#include <vector>

#include "Battle/cPanZoom.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cTowerHeroSlot.h"
#include "Battle/tutorial/cTutorialTowerDeployment.h"
#include "Battle/tutorial/cTutorialTowerRepair.h"
#include "Battle/tutorial/cTutorialTowerUpgrade.h"
#include "Battle/tutorial/cTutorialTowersManagement.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiManager.h"
#include "LessonBattleFixture.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cDialog.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cUpgradeButton.h"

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
// frame, no wait between showings; the hero-slot hand aims 20 px into the
// slot's button.
const char* kHandlessLessons =
    "<tutorial><tower_deployment speed=\"50\" timeout=\"0\" slot=\"%SLOT%\" "
    "source_delta=\"10,-20\" default_target=\"%TARGET%\"/>"
    "<towers_management speed=\"50\" timeout=\"0\" target_delta=\"20,20\"/></tutorial>";

// Where the screen shows a point of the field: the lessons' default target is
// a field point, the slots and the hand are on the screen.
Engine::cVector2 onScreen(Engine::cVector2 worldPoint) {
  if (cPanZoom* camera = getGame()->getPanZoom()) camera->worldToScreen(worldPoint);
  return worldPoint;
}

class TowerLessonsTest : public lessontest::LessonBattleFixture {
 protected:
  void SetUp() override { startLessons(2); }
  void startLessons(int heroSlots) {
    writeData("common/tooltip.xml", lessonTips());
    // The fixture's map with five small build places in row 2 (and the
    // mission's one extra place after them).
    std::string mask(520, '\2');
    for (int r = 0; r < 20; ++r) mask[std::size_t(r) * 26] = 0;
    for (int c = 3; c < 8; ++c) mask[2 * 26 + std::size_t(c)] = 1;
    startGame(mask, heroSlots);
    world().collectCellCenters(1, m_buildPlaces);
    ASSERT_EQ(m_buildPlaces.size(), 6u);
    m_towers = &towers();
    ASSERT_NE(bar().getTowerSlot(0), nullptr);
    bar().getSlotButtonPosition(0, &m_slot);
    m_tips = std::make_unique<cToolTip>();
  }
  void TearDown() override {
    m_tips.reset();
    LessonBattleFixture::TearDown();
  }
  // The lessons' document with the deployment's build place and default
  // target (a field point).
  static Engine::cVector2 defaultTarget() { return Engine::cVector2(900, 100); }
  std::unique_ptr<Engine::cXML> lessons(int slot, Engine::cVector2 target = defaultTarget()) {
    std::string text = kHandlessLessons;
    text.replace(text.find("%SLOT%"), 6, std::to_string(slot));
    text.replace(text.find("%TARGET%"), 8,
                 std::to_string(target.x) + "," + std::to_string(target.y));
    return xml(text);
  }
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
  // Hero deck slot 1 of the bar, its screen point, and the tower type it
  // previews (-1: none).
  cTowerHeroSlot* heroSlot() {
    return dynamic_cast<cTowerHeroSlot*>(bar().getHeroSlots()->getManager()->getObject(1));
  }
  Engine::cVector2 heroSlotPoint() {
    Engine::cVector2 at;
    EXPECT_TRUE(bar().getHeroSlotButtonPosition(1, &at));
    return at;
  }
  int previewed() {
    cTowerHeroSlot* slot = heroSlot();
    if (!slot || !slot->getPreviewPriceButton()) return -1;
    for (int type = 0; type < 4; ++type)
      if (slot->getPriceButton(type) == slot->getPreviewPriceButton()) return type;
    return -2;
  }
  // The panel's upgrade and repair glows; each change is noted in order.
  bool upgradeGlows() {
    for (int position = 1; position <= cTowerInfo::kPositions; ++position) {
      cUpgradeButton* button = panel()->getUpgradeButton(position, 0);
      if (button && button->getPriceGlow() && button->getPriceGlow()->isEnabled()) return true;
    }
    return false;
  }
  bool repairGlows() {
    cPriceButton* button = panel()->getRepairButton();
    return button && button->getPriceGlow() && button->getPriceGlow()->isEnabled();
  }
  void noteGlows() {
    if (upgradeGlows() != m_upgradeGlowing)
      m_upgradeGlow.push_back(m_upgradeGlowing = upgradeGlows());
    if (repairGlows() != m_repairGlowing) m_repairGlow.push_back(m_repairGlowing = repairGlows());
  }
  // A frame of the tutorial manager, the glows noted after it.
  void lessonFrame() {
    tutorials().update(0.016f);
    noteGlows();
  }

  cTowersManager* m_towers = nullptr;
  std::vector<Engine::cVector2> m_buildPlaces;
  Engine::cVector2 m_slot;
  std::unique_ptr<cToolTip> m_tips;
  bool m_upgradeGlowing = false, m_repairGlowing = false;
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
    EXPECT_EQ(step.hand().m_position, m_slot) << "first showing on the slot";
    EXPECT_EQ(step.displayTower()->getType(), 0);
    ASSERT_GT(framesUntilPhase(step, cTutorialHand::kRelease), 0);
    const Engine::cVector2 target =
        onScreen(row.place < 0 ? defaultTarget() : m_buildPlaces[std::size_t(row.place)]);
    EXPECT_EQ(step.hand().m_position, target);
    beginFrame();
    step.update(0.016f);
    EXPECT_EQ(const_cast<cTowerBase*>(step.displayTower())->getPosition(), target)
        << "the display tower travels with the hand";
    // Timeout 0: waiting ends at once, the next frame starts again at the
    // slot plus "source_delta".
    ASSERT_GT(framesUntilPhase(step, cTutorialHand::kPress, 3), 0);
    EXPECT_EQ(step.hand().m_position, m_slot + Engine::cVector2(10, -20));
    EXPECT_EQ(m_towers->getTowers().size(), 0u) << "the display tower is not on the field";
  }
}

TEST_F(TowerLessonsTest, TheHandMovesItsSpeedAFrameAndArrivesExactly) {
  // Past the last build place: the default target, 120 px right of the slot.
  Engine::cVector2 target = m_slot + Engine::cVector2(120, 0);
  getGame()->getPanZoom()->screenToWorld(target);
  auto doc = lessons(9, target);
  cTutorialTowerDeployment step(doc.get());
  step.update(0.016f);
  step.update(0.016f);  // the press passes at once
  ASSERT_EQ(step.hand().m_phase, cTutorialHand::kMove);
  for (float x : {50.0f, 100.0f, 120.0f}) {
    step.update(0.016f);
    EXPECT_NEAR(step.hand().m_position.x, m_slot.x + x, 1e-3f);
    EXPECT_NEAR(step.hand().m_position.y, m_slot.y, 1e-3f);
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
  game().setConfirmation(new cDialog());
  ASSERT_TRUE(game().hasOpenDialog());
  for (int i = 0; i < 5; ++i) step.update(0.016f);
  EXPECT_EQ(step.hand().m_position, before) << "frozen under a dialog";
  game().setConfirmation(nullptr);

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
  EXPECT_EQ(step.hand().m_position, m_slot + Engine::cVector2(10, -20)) << "back at the source";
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
// next battle loads anew: the battle's end takes the unfinished lessons
// along, unseen, with their copies (the slot's preview cleared), and the
// next battle's lessons show fresh copies from the new trees.
TEST_F(TowerLessonsTest, DisplayTowersGoWithTheBattleAndComeBackFromTheNextTrees) {
  const auto step = [&](int type) { return tutorials().findTutorial(type); };
  ASSERT_NE(tutorials().startTutorial(cTutorialManager::kTowerDeployment), nullptr);
  beginFrame();
  tutorials().update(0.016f);
  auto* deployment = dynamic_cast<cTutorialTowerDeployment*>(step(0));
  ASSERT_TRUE(deployment && deployment->displayTower());
  ASSERT_NE(build(2, cell(6, 3)), nullptr);
  tutorials().update(0.016f);  // a tower stands: the first lesson is done
  m_state->m_heroManagement = true;
  ASSERT_NE(tutorials().startTutorial(cTutorialManager::kTowersManagement), nullptr);
  tutorials().update(0.016f);
  auto* management = dynamic_cast<cTutorialTowersManagement*>(step(3));
  ASSERT_TRUE(management && management->displayTower());
  bar().dropTowerOnSlot(const_cast<cTowerBase*>(management->displayTower()), heroSlotPoint());
  ASSERT_EQ(previewed(), 2);

  endBattleTutorials();
  EXPECT_EQ(tutorials().getStepCount(), 0u);
  EXPECT_TRUE(tutorials().isTutorialShown(cTutorialManager::kTowerDeployment));
  EXPECT_FALSE(tutorials().isTutorialShown(cTutorialManager::kTowersManagement));
  EXPECT_EQ(previewed(), -1) << "the slot still shows the lesson's copy";

  // The next battle: new trees (the old nodes are freed), no tower built yet.
  loadTowersHierarchy();
  unlockAll();
  m_towers->clear();
  m_state->m_heroManagement = false;
  ASSERT_NE(build(2, cell(6, 3)), nullptr);
  m_state->m_heroManagement = true;
  ASSERT_NE(tutorials().startTutorial(cTutorialManager::kTowersManagement), nullptr)
      << "the unfinished lesson does not begin again";
  tutorials().update(0.016f);
  management = dynamic_cast<cTutorialTowersManagement*>(step(3));
  ASSERT_TRUE(management && management->displayTower());
  EXPECT_EQ(management->displayTower()->getNode(), root(2));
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
  bar().setManagementMode(true);  // the battle's hero-tower phase
  step->update(0.016f);
  ASSERT_EQ(step->getState(), 1);
  EXPECT_EQ(step->source(), towers[2]->getPosition()) << "of equals, the last";
  EXPECT_EQ(step->displayTower()->getType(), 3);
  const Engine::cVector2 slot = heroSlotPoint() + Engine::cVector2(20, 20);
  EXPECT_EQ(step->target(), slot);

  ASSERT_EQ(bar().leftSlide().m_state, cTowersBarPanelSlide::kOpen) << "the phase shows the deck";
  step->update(0.016f);  // the panel is out: the tip
  EXPECT_TRUE(m_tips->isQueued(cTutorialTowersManagement::kTip));
  // The hand shows the drag beside the words: it does not wait for them,
  // and the player's clicks do not take them.
  EXPECT_TRUE(step->hand().m_visible) << "the hand waits for the words";
  EXPECT_TRUE(m_tips->isHeld(cTutorialTowersManagement::kTip));
  m_tips->update(0.016f);
  ASSERT_TRUE(m_tips->isShowing());
  ASSERT_GT(framesUntilPhase(*step, cTutorialHand::kRelease), 0);
  EXPECT_TRUE(m_tips->isShowing()) << "the words went while the hand showed the drag";
  EXPECT_EQ(step->hand().m_position, slot);
  EXPECT_EQ(previewed(), 3) << "the slot previews the tower";
  // Taken away (a new screen size takes every tip): asked for again.
  m_tips->hideCurrentTip();
  step->update(0.016f);
  EXPECT_TRUE(m_tips->isQueued(cTutorialTowersManagement::kTip)) << "the words stay away";
  ASSERT_GT(framesUntilPhase(*step, cTutorialHand::kPress, 4), 0);
  EXPECT_EQ(step->hand().m_position, onScreen(towers[2]->getPosition()));
  EXPECT_EQ(previewed(), -1) << "starting again clears the preview";

  // The player drags the tower onto the slot and lets go.
  ASSERT_TRUE(bar().dropTowerOnSlot(towers[2], slot));
  ASSERT_TRUE(bar().placeTowerInSlot(towers[2], slot));
  step->update(0.016f);
  EXPECT_TRUE(step->isFinished());
  // A preview at the slot when the lesson goes goes with it.
  ASSERT_FALSE(m_towers->getTowers().empty());
  ASSERT_TRUE(bar().dropTowerOnSlot(m_towers->getTowers().front(), slot));
  ASSERT_NE(previewed(), -1);
  step.reset();
  EXPECT_EQ(previewed(), -1) << "deleted: no preview stays";
}

// A tower put into a slot while the lesson's tip still waits behind other
// tips ends the lesson, and the tip goes with it: it would come up after the
// lesson and take the player's next press.
TEST_F(TowerLessonsTest, TheHeroSlotLessonTakesItsWaitingTipAlongWhenDone) {
  cTowerBase* tower = build(0, cell(3, 3));
  ASSERT_NE(tower, nullptr);
  auto doc = lessons(1);
  cTutorialTowersManagement step(doc.get());
  bar().setManagementMode(true);
  step.update(0.016f);
  step.update(0.016f);
  ASSERT_TRUE(m_tips->isQueued(cTutorialTowersManagement::kTip));
  const Engine::cVector2 slot = heroSlotPoint() + Engine::cVector2(20, 20);
  ASSERT_TRUE(bar().placeTowerInSlot(tower, slot));
  step.update(0.016f);
  EXPECT_TRUE(step.isFinished());
  EXPECT_FALSE(m_tips->isQueued(cTutorialTowersManagement::kTip));
  EXPECT_FALSE(m_tips->isHeld(cTutorialTowersManagement::kTip)) << "the words outlive the lesson";
  m_tips->update(0.016f);
  EXPECT_FALSE(m_tips->isShowing());
}

// The phase ends before the player put a tower into a slot: the lesson goes,
// and its words with it, unseen (the next won mission teaches it again).
TEST_F(TowerLessonsTest, TheHeroSlotLessonEndedFirstTakesItsWordsUnseen) {
  ASSERT_NE(build(0, cell(3, 3)), nullptr);
  auto doc = lessons(1);
  auto step = std::make_unique<cTutorialTowersManagement>(doc.get());
  bar().setManagementMode(true);
  step->update(0.016f);
  step->update(0.016f);
  m_tips->update(0.016f);
  ASSERT_TRUE(m_tips->isShowing());
  step.reset();
  EXPECT_FALSE(m_tips->isHeld(cTutorialTowersManagement::kTip));
  EXPECT_FALSE(m_tips->isShowing()) << "the words outlive the lesson";
  EXPECT_FALSE(m_tips->isTipShown(cTutorialTowersManagement::kTip)) << "counted as seen";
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
class TowerLessonsWithoutHeroDeckTest : public TowerLessonsTest {
 protected:
  void SetUp() override { startLessons(0); }  // no slot in use, none bought
};

TEST_F(TowerLessonsWithoutHeroDeckTest, WithoutHeroSlotsTheHeroSlotLessonWaits) {
  ASSERT_NE(build(0, cell(3, 3)), nullptr);
  m_state->m_heroManagement = true;
  Engine::cVector2 at;
  ASSERT_FALSE(bar().getHeroSlotButtonPosition(1, &at));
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

  lessonFrame();
  EXPECT_EQ(step->getState(), 0) << "not selected yet";
  EXPECT_TRUE(m_upgradeGlow.empty());
  m_towers->selectTower(tower);
  ASSERT_EQ(panel()->getTower(), tower);
  lessonFrame();
  EXPECT_EQ(step->getState(), 1);
  EXPECT_FALSE(TowerGlowPeek::glowing(tower));
  EXPECT_EQ(m_upgradeGlow, std::vector<bool>{true});
  m_towers->selectTower(nullptr);
  lessonFrame();
  EXPECT_EQ(step->getState(), 1) << "deselected: waiting, no target";
  EXPECT_EQ(step->getTargetTower(), nullptr);
  m_towers->selectTower(tower);
  m_towers->upgradeTower(tower, true);
  noteGlows();
  EXPECT_EQ(m_upgradeGlow, (std::vector<bool>{true, false}));
  lessonFrame();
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
  m_inBattleMode = false;
  tutorials().update(0.016f);
  EXPECT_EQ(step->getState(), 0);
  EXPECT_EQ(step->getTargetTower(), nullptr);
  m_inBattleMode = true;

  // A target sold before it was selected is simply gone.
  onTowersTutorial(6, other);
  m_towers->selectTower(other);
  m_towers->sellTower();
  tutorials().update(0.016f);
  EXPECT_EQ(step->getState(), 0);
  EXPECT_EQ(step->getTargetTower(), nullptr);

  // The battle ends with the upgrade buttons lit: the lesson goes, unseen,
  // and takes their glow along; the next battle may teach it again.
  onTowersTutorial(6, tower);
  m_towers->selectTower(tower);
  tutorials().update(0.016f);
  ASSERT_EQ(step->getState(), 1);
  ASSERT_TRUE(upgradeGlows());
  endBattleTutorials();
  EXPECT_EQ(tutorials().findTutorial(6), nullptr);
  EXPECT_FALSE(upgradeGlows()) << "the upgrade buttons glow for a lesson that is gone";
  EXPECT_FALSE(tutorials().isTutorialShown(6));
  EXPECT_NE(tutorials().startTutorial(6), nullptr);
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
  lessonFrame();
  EXPECT_EQ(step->getState(), 1);
  EXPECT_FALSE(TowerGlowPeek::glowing(tower));
  m_towers->selectTower(other);
  lessonFrame();
  m_towers->selectTower(tower);
  lessonFrame();
  EXPECT_EQ(m_repairGlow, (std::vector<bool>{true, false, true}));
  // Repaired to full by other means while selected: the lesson ends.
  tower->restoreHealth();
  lessonFrame();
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
  lessonFrame();
  m_towers->runPanelAction(6);  // the panel's repair button
  noteGlows();
  EXPECT_EQ(m_repairGlow, (std::vector<bool>{true, false}));
  tutorials().update(0.016f);
  EXPECT_EQ(tutorials().findTutorial(7), nullptr);

  // Deleted before it ended: the tower and the repair button stop glowing;
  // deleted after it ended: neither is touched.
  for (bool finished : {false, true}) {
    SCOPED_TRACE(finished);
    auto step = std::make_unique<cTutorialTowerRepair>(nullptr);
    step->setTargetTower(tower, panel());
    EXPECT_TRUE(TowerGlowPeek::glowing(tower));
    panel()->setRepairGlow(true);
    if (finished) step->setState(cTutorial::kStateFinished);
    step.reset();
    EXPECT_EQ(TowerGlowPeek::glowing(tower), finished);
    EXPECT_EQ(repairGlows(), finished);
    tower->setGlow(false);
    panel()->setRepairGlow(false);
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
  m_inBattleMode = false;
  EXPECT_EQ(drawn(), 0) << "another mode";
  m_inBattleMode = true;
  game().setConfirmation(new cDialog());
  EXPECT_EQ(drawn(), 0) << "a dialog is up";
  game().setConfirmation(nullptr);
  m_pointer->press(10, 10);
  beginFrame();
  step.update(0.016f);
  m_pointer->release();
  EXPECT_EQ(drawn(), 0) << "hidden by a press";
}

}  // namespace
