#include "BattleUi/BattleTutorials.h"

#include "BattleUi/tutorial/cTutorialAntitank.h"
#include "BattleUi/tutorial/cTutorialSpeedupGame.h"
#include "BattleUi/tutorial/cTutorialUnpauseGame.h"
#include "Progress/cTutorialManager.h"

namespace {
template <class Step>
cTutorial* makeStep(Engine::iXML* document) {
  return new Step(document);
}
}  // namespace

void registerBattleTutorials() {
  setTutorialStepMaker(cTutorialManager::kAntitank, makeStep<cTutorialAntitank>);
  setTutorialStepMaker(cTutorialManager::kUnpause, makeStep<cTutorialUnpauseGame>);
  setTutorialStepMaker(cTutorialManager::kSpeedUp, makeStep<cTutorialSpeedupGame>);
}
