/*
 * Makes the battle lessons and routes tower events to two of them. registerBattleTutorials sets
 * one maker per lesson type and hooks onTowersTutorial into the towers link; from then on a call
 * of that hook finds the upgrade or repair lesson and either points it at a tower or ends it.
 */
#include "BattleUi/BattleTutorials.h"

#include "BattleUi/TutorialBattleLink.h"
#include "BattleUi/tutorial/cTutorialAntitank.h"
#include "BattleUi/tutorial/cTutorialSpeedupGame.h"
#include "BattleUi/tutorial/cTutorialTowerDeployment.h"
#include "BattleUi/tutorial/cTutorialTowerRepair.h"
#include "BattleUi/tutorial/cTutorialTowerUpgrade.h"
#include "BattleUi/tutorial/cTutorialTowersManagement.h"
#include "BattleUi/tutorial/cTutorialUnpauseGame.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Towers/TowerBattleLink.h"

namespace {
// Each instantiation is a plain function, so it can serve as a maker; its caller gets a new object
// to own.
template <class Step>
cTutorial* makeStep(Engine::iXML* document) {
  return new Step(document);
}
}  // namespace

void onTowersTutorial(int type, cTowerBase* tower) {
  cTutorialManager* tutorials = getTutorialManager();
  if (!tutorials) return;
  const TutorialBattleLink& link = tutorialBattleLink();
  // A null panel is passed on as it is: selectedTower finds no tower for it, so a lesson holding
  // it cannot leave state 0.
  cTowerInfo* panel = link.towerInfo ? link.towerInfo() : nullptr;
  if (type == cTutorialManager::kTowerUpgrade) {
    // The cast gives null both for a lesson not found and for one of another class.
    auto* step = dynamic_cast<cTutorialTowerUpgrade*>(tutorials->findTutorial(type));
    if (!step) return;
    // The tower doubles as the message: non-null is a new target, null means the upgrade was done.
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

void registerBattleTutorials() {
  setTutorialStepMaker(cTutorialManager::kTowerDeployment, makeStep<cTutorialTowerDeployment>);
  setTutorialStepMaker(cTutorialManager::kTowersManagement, makeStep<cTutorialTowersManagement>);
  setTutorialStepMaker(cTutorialManager::kTowerUpgrade, makeStep<cTutorialTowerUpgrade>);
  setTutorialStepMaker(cTutorialManager::kTowerRepair, makeStep<cTutorialTowerRepair>);
  setTutorialStepMaker(cTutorialManager::kAntitank, makeStep<cTutorialAntitank>);
  setTutorialStepMaker(cTutorialManager::kUnpause, makeStep<cTutorialUnpauseGame>);
  setTutorialStepMaker(cTutorialManager::kSpeedUp, makeStep<cTutorialSpeedupGame>);
  // The towers manager points the upgrade and repair lessons at towers.
  towerBattleLink().tutorialTower = onTowersTutorial;
}
