/*
 * Supplies the lesson steps with XML lookup, display towers, tip requests and checks on what the
 * player is doing. Tip placement works by collecting screen rectangles in a ToolTipTarget, which
 * the caller then passes to requestTip. Managers and panels are fetched on each call, and a
 * missing one leads to a null, false or do-nothing result.
 */
#include "TutorialSteps.h"

#include <algorithm>
#include <cstdint>

#include "Battle/cWorld.h"
#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cTutorialHand.h"
#include "Engine/iXML.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/widgets/guiManager.h"
#include "LessonBattle.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cTowersHierarchy.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"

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
  // Without a hierarchy for that world the root is null, and the tower is still requested with it.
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

void requestTip(unsigned tip, const ToolTipTarget& around, bool modal) {
  if (cToolTip* tips = cToolTip::getInstance()) tips->show(tip, around, modal, true);
}

void keepBarClear(ToolTipTarget& around) {
  if (cTowersBarV1* bar = lesson_battle::towersBar()) bar->keepInView(around);
}

// Takes the platform's half-width around the tower's centre and converts two opposite corners, so
// camera zoom affects the size. With 40-unit cells and a platform size of 2, half is 40, and a
// tower at (100, 100) spans (60, 60) to (140, 140) before conversion. A platform size of 0 counts
// as 1; without a world both corners fall on the centre.
cRect towerScreenRect(cTowerBase* tower) {
  if (!tower) return cRect();
  const cWorld* world = lesson_battle::world();
  const float cells = float(std::max<std::uint32_t>(tower->getPlatformSize(), 1u));
  const float half = (world ? float(world->getCellSize()) : 0.0f) * cells * 0.5f;
  const Engine::cVector2 at = tower->getPosition();
  const Engine::cVector2 a = lesson_battle::toScreen(at - Engine::cVector2(half, half));
  const Engine::cVector2 b = lesson_battle::toScreen(at + Engine::cVector2(half, half));
  cRect rect;
  rect.extend(a.x, a.y);
  rect.extend(b.x, b.y);
  return rect;
}

void keepTowerSurroundingsClear(ToolTipTarget& around, cTowerBase* tower) {
  if (!tower) return;
  // Every button the panel may show, where it opens for this tower.
  if (cTowerInfo* panel = lesson_battle::towerPanel())
    if (guiManager* buttons = panel->getGui()) {
      // The origin is computed for this tower rather than read from the panel, so the buttons'
      // places are known even if the panel is not open there.
      const Engine::cVector2 origin =
          panel->panelOrigin(lesson_battle::toScreen(tower->getPosition()));
      for (guiObject* button : buttons->getObjects())
        around.keep(ToolTipTarget::screenRectAt(button, origin));
    }
  if (const cTowersManager* towers = cTowersManager::getInstance())
    for (cTowerBase* other : towers->getTowers())
      if (other != tower) around.keep(towerScreenRect(other));
}

bool tipPending(unsigned tip) {
  const cToolTip* tips = cToolTip::getInstance();
  if (!tips) return false;
  if (tips->isQueued(tip)) return true;
  const cToolTipBack* balloon = tips->getBalloon();
  // The balloon's index counts only while the tips are showing; otherwise a matching index alone
  // would report the tip as pending.
  return tips->isShowing() && balloon && balloon->getTipIndex() == int(tip);
}

void withdrawTip(unsigned tip) {
  cToolTip* tips = cToolTip::getInstance();
  // Only a queued request is cancelled; a tip already on screen and no longer queued stays.
  if (tips && tips->isQueued(tip)) tips->cancelTip(tip);
}

bool pointerHeld() { return isPointerButtonDown(0); }

bool canShowTip(unsigned tip) {
  const cToolTip* tips = cToolTip::getInstance();
  // The count is an exclusive bound: with 10 tips, index 9 passes and 10 does not.
  return tips && tip < tips->getTipCount();
}

bool mayInterrupt() {
  const cTowersManager* towers = cTowersManager::getInstance();
  // A missing towers manager counts as no tower on the pointer, so it does not block the lesson.
  return !pointerHeld() && !(towers && towers->getFloatingTower()) &&
         !lesson_battle::battleHasOpenDialog();
}

void updateHandWithTower(cTutorialHand& hand, cTowerBase* tower, float dt) {
  // The hand moves first so that the tower takes this frame's position, not the previous one.
  // Hiding comes last, after the update, and affects only the hand: the tower keeps following it.
  hand.update(dt);
  if (tower) {
    tower->setPosition(hand.m_position);
    tower->update(dt, false);
  }
  if (pointerHeld()) hand.hide();
}

}  // namespace tutorial_steps
