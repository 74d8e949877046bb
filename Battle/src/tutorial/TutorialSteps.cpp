#include "TutorialSteps.h"

#include "Engine/iXML.h"
#include "Gui/input/PointerButtons.h"
#include "Progress/TowersHierarchyMap.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"
#include "Progress/cTowersHierarchy.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cTutorialHand.h"
#include "LessonBattle.h"

namespace tutorial_steps {

Engine::iXML* lessonNode(Engine::iXML* document, const char* name) {
  Engine::iXML* node = nullptr;
  if (!document || !document->getChild(name, node)) return nullptr;
  return node;
}

cTowerBase* makeDisplayTower(int towerClass, int worldNumber, const Engine::cVector2& at) {
  cTowersManager* towers = cTowersManager::getInstance();
  if (!towers) return nullptr;
  cTowersHierarchy* trees = getTowersHierarchy(unsigned(worldNumber));
  cNode* root = trees ? trees->getRootNode(unsigned(towerClass)) : nullptr;
  // No interceptors of its own: the copy only shows the way.
  return towers->createTower(towerClass, root, worldNumber, &at, true);
}

void drawDisplayTower(cTowerBase* tower) {
  if (!tower) return;
  tower->drawPlatform(1.0f);
  tower->drawLayer(5, 1.0f);
}

void requestTip(unsigned tip, const Engine::cVector2& point, bool modal) {
  if (cToolTip* tips = cToolTip::getInstance()) tips->show(tip, point, modal, true);
}

bool tipPending(unsigned tip) {
  const cToolTip* tips = cToolTip::getInstance();
  if (!tips) return false;
  if (tips->isQueued(tip)) return true;
  const cToolTipBack* balloon = tips->getBalloon();
  return tips->isShowing() && balloon && balloon->getTipIndex() == int(tip);
}

void withdrawTip(unsigned tip) {
  cToolTip* tips = cToolTip::getInstance();
  if (tips && tips->isQueued(tip)) tips->cancelTip(tip);
}

bool pointerHeld() { return isPointerButtonDown(0); }

bool canShowTip(unsigned tip) {
  const cToolTip* tips = cToolTip::getInstance();
  return tips && tip < tips->getTipCount();
}

bool mayInterrupt() {
  const cTowersManager* towers = cTowersManager::getInstance();
  return !pointerHeld() && !(towers && towers->getFloatingTower()) &&
         !lesson_battle::battleHasOpenDialog();
}

void updateHandWithTower(cTutorialHand& hand, cTowerBase* tower, float dt) {
  hand.update(dt);
  if (tower) {
    tower->setPosition(hand.m_position);
    tower->update(dt, false);
  }
  if (pointerHeld()) hand.hide();
}

}  // namespace tutorial_steps
