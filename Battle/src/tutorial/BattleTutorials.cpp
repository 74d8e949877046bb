/*
 * Drives the battle's lessons from game events through the tutorial manager, which holds the steps
 * by type. Registration binds each lesson type to a factory; battle start, a tank's arrival, tower
 * events, mission completion and battle end then start, advance, finish or remove steps. The
 * anti-tank lesson is a small state machine: a tank moves it from stage 0 to 1, the polled update
 * takes it to 2 and 3, and mission completion returns it to 0. Without a tutorial manager the
 * event handlers do nothing.
 */
#include "Battle/tutorial/BattleTutorials.h"

#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/tutorial/cTutorialAntitank.h"
#include "Battle/tutorial/cTutorialSpeedupGame.h"
#include "Battle/tutorial/cTutorialTowerDeployment.h"
#include "Battle/tutorial/cTutorialTowerRepair.h"
#include "Battle/tutorial/cTutorialTowerUpgrade.h"
#include "Battle/tutorial/cTutorialTowersManagement.h"
#include "Battle/tutorial/cTutorialUnpauseGame.h"
#include "Gui/widgets/cGlow.h"
#include "LessonBattle.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "TutorialSteps.h"

namespace {
// One instantiation per step class gives plain functions of one signature, so Step must derive
// from cTutorial and be constructible from the XML document. The caller receives a raw pointer
// from new.
template <class Step>
cTutorial* makeStep(Engine::iXML* document) {
  return new Step(document);
}
}  // namespace

// The tower argument selects the event: a non-null tower becomes the step's target, while null
// reports that the upgrade or repair has happened. Types other than these two are ignored.
void onTowersTutorial(int type, cTowerBase* tower) {
  cTutorialManager* tutorials = getTutorialManager();
  if (!tutorials) return;
  cTowerInfo* panel = lesson_battle::towerPanel();
  if (type == cTutorialManager::kTowerUpgrade) {
    // The cast yields null both when no such step is present and when it is of another class, so
    // one check covers both.
    auto* step = dynamic_cast<cTutorialTowerUpgrade*>(tutorials->findTutorial(type));
    if (!step) return;
    if (tower)
      step->setTargetTower(tower, panel);
    else
      step->onTowerUpgraded();
  } else if (type == cTutorialManager::kTowerRepair) {
    auto* step = dynamic_cast<cTutorialTowerRepair*>(tutorials->findTutorial(type));
    if (!step) return;
    if (tower)
      step->setTargetTower(tower, panel);
    else
      step->onTowerRepaired();
  }
}

// A lesson type added here also belongs in the list in endBattleTutorials, or its step will not be
// removed there.
void registerBattleTutorials() {
  setTutorialStepMaker(cTutorialManager::kTowerDeployment, makeStep<cTutorialTowerDeployment>);
  setTutorialStepMaker(cTutorialManager::kTowersManagement, makeStep<cTutorialTowersManagement>);
  setTutorialStepMaker(cTutorialManager::kTowerUpgrade, makeStep<cTutorialTowerUpgrade>);
  setTutorialStepMaker(cTutorialManager::kTowerRepair, makeStep<cTutorialTowerRepair>);
  setTutorialStepMaker(cTutorialManager::kAntitank, makeStep<cTutorialAntitank>);
  setTutorialStepMaker(cTutorialManager::kUnpause, makeStep<cTutorialUnpauseGame>);
  setTutorialStepMaker(cTutorialManager::kSpeedUp, makeStep<cTutorialSpeedupGame>);
}

namespace {
// Seconds of battle time the anti-tank lesson waits at stages 1 and 2.
constexpr float kAntitankCallTime = 5.0f;
constexpr float kAntitankWaitTime = 30.0f;
}  // namespace

void startBattleTutorials(bool tournament) {
  cTutorialManager* tutorials = getTutorialManager();
  if (!tutorials || tournament) return;
  for (int type :
       {cTutorialManager::kTowerDeployment, cTutorialManager::kUnpause, cTutorialManager::kSpeedUp})
    tutorials->startTutorial(type);
}

void onTankSpawnedTutorial() {
  cTutorialManager* tutorials = getTutorialManager();
  if (!tutorials) return;
  tutorials->startTutorial(cTutorialManager::kAntitank);
  cTutorial* step = tutorials->findTutorial(cTutorialManager::kAntitank);
  // Only stage 0 advances, so a further tank does not pull a lesson already at stage 2 or 3 back
  // to 1.
  if (step && step->getStage() == 0) step->setStage(1);
}

// Meant to be polled, making at most one stage change per call. For example, 6 seconds into stage
// 1 with the pointer held nothing changes; the first call after release, with the gun affordable
// and no dialog up, enters stage 2. Exactly 5 seconds is not yet enough, as the comparison is
// strict.
void updateAntitankTutorial() {
  cTutorialManager* tutorials = getTutorialManager();
  cTutorial* step = tutorials ? tutorials->findTutorial(cTutorialManager::kAntitank) : nullptr;
  // The lesson holds the battle only when the player holds nothing (it waits
  // out a press or a drag) and only with its hint to say why.
  // Nor does it call for a gun the player cannot pay for: it waits until the
  // money is there.
  if (step && step->getStage() == 1 && step->getTimeInStage() > kAntitankCallTime &&
      tutorial_steps::mayInterrupt() && cTutorialAntitank::isGunAffordable()) {
    // The stage advances even when the tip cannot be shown. In that case the battle keeps running,
    // but the panels still slide and the glow still turns on.
    step->setStage(2);
    cGame* game = getGame();
    if (game && tutorial_steps::canShowTip(cTutorialAntitank::kTip)) {
      game->setPause(true);
      if (auto* antitank = dynamic_cast<cTutorialAntitank*>(step)) antitank->onBattleStopped();
    }
    // The left panel carries the hero deck, the right one the tower slots.
    if (cTowersBarV1* bar = lesson_battle::towersBar()) {
      bar->leftSlide().moveToStart();
      bar->rightSlide().moveToTarget();
    }
    // The first lesson's hand, where it still shows, gives way to the call.
    if (auto* first = dynamic_cast<cTutorialTowerDeployment*>(
            tutorials->findTutorial(cTutorialManager::kTowerDeployment)))
      first->giveWayToACall();
  } else if (step && step->getStage() == 2 && step->getTimeInStage() > kAntitankWaitTime) {
    // Neither branch matches stage 3, so the lesson rests there until its stage is reset.
    step->setStage(3);
  }
  // Runs on every call, outside the stage branches, so the glow goes off as soon as stage 2 ends
  // or the step is gone.
  if (cWorld* world = lesson_battle::world())
    world->getGlow().setEnabled(step && step->getStage() == 2);
}

void onMissionCompletedTutorials() {
  cTutorialManager* tutorials = getTutorialManager();
  if (!tutorials) return;
  // Back at stage 0, the lesson can be called again by the next tank through
  // onTankSpawnedTutorial.
  if (cTutorial* antitank = tutorials->findTutorial(cTutorialManager::kAntitank))
    if (antitank->getStage() != 0) antitank->setStage(0);
  if (auto* first = dynamic_cast<cTutorialTowerDeployment*>(
          tutorials->findTutorial(cTutorialManager::kTowerDeployment)))
    first->finish();
  // Marked as shown even when no deployment step was found above.
  tutorials->markTutorialShown(cTutorialManager::kTowerDeployment);
}

void endBattleTutorials() {
  cTutorialManager* tutorials = getTutorialManager();
  if (!tutorials) return;
  for (int type :
       {cTutorialManager::kTowerDeployment, cTutorialManager::kAntitank, cTutorialManager::kUnpause,
        cTutorialManager::kTowersManagement, cTutorialManager::kTowerUpgrade,
        cTutorialManager::kTowerRepair, cTutorialManager::kSpeedUp}) {
    const cTutorial* step = tutorials->findTutorial(type);
    // The finished state must be read before removal, since the step is looked up in the manager.
    // Unfinished steps are removed without being marked here.
    if (!step) continue;
    // Finished since the manager's last update: it was seen.
    if (step->isFinished()) tutorials->markTutorialShown(type);
    tutorials->removeTutorial(type);
  }
}
