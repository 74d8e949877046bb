/*
 * Answers the lessons' questions about the battle from one shared table of hooks and the towers
 * manager. A hook that is not set, or a manager that does not exist, gives false, 0 or null, so no
 * caller has to test for them. Stored ids and panel pointers are checked here against the running
 * battle before use.
 */
#include "BattleUi/TutorialBattleLink.h"

#include "Battle/cPanZoom.h"
#include "Towers/cTowerBase.h"
#include "Towers/cTowersManager.h"

namespace {
TutorialBattleLink g_tutorialBattleLink;
}  // namespace

TutorialBattleLink& tutorialBattleLink() { return g_tutorialBattleLink; }

namespace tutorial_link {

bool battleLoaded() {
  const TutorialBattleLink& link = g_tutorialBattleLink;
  return link.isBattleLoaded && link.isBattleLoaded();
}

bool battleHasOpenDialog() {
  const TutorialBattleLink& link = g_tutorialBattleLink;
  return link.hasOpenDialog && link.hasOpenDialog();
}

bool inBattleMode() {
  const TutorialBattleLink& link = g_tutorialBattleLink;
  return link.currentMode && link.currentMode() == kBattleMode;
}

int towerCount() {
  const cTowersManager* towers = cTowersManager::getInstance();
  return towers ? int(towers->getTowers().size()) : 0;
}

// Looks the id up afresh in the manager's list, so a tower that has left it gives null instead of
// a stale pointer; ids below 0 mean no tower.
cTowerBase* liveTower(int targetId) {
  const cTowersManager* towers = cTowersManager::getInstance();
  if (!towers || targetId < 0) return nullptr;
  for (cTowerBase* tower : towers->getTowers())
    if (tower->getTargetId() == targetId) return tower;
  return nullptr;
}

cTowerInfo* livePanel(cTowerInfo* panel) {
  const TutorialBattleLink& link = g_tutorialBattleLink;
  // The stored pointer is only compared, never dereferenced, so the test works even for a panel
  // that is gone.
  return panel && link.towerInfo && link.towerInfo() == panel ? panel : nullptr;
}

cTowerBase* selectedTower(cTowerInfo* panel) {
  const TutorialBattleLink& link = g_tutorialBattleLink;
  panel = livePanel(panel);
  return panel && link.selectedTower ? link.selectedTower(panel) : nullptr;
}

cWorld* world() {
  const TutorialBattleLink& link = g_tutorialBattleLink;
  return link.world ? link.world() : nullptr;
}

cPanZoom* panZoom() {
  const TutorialBattleLink& link = g_tutorialBattleLink;
  return link.panZoom ? link.panZoom() : nullptr;
}

// worldPoint is a copy that the camera converts in place; without a camera it comes back
// unconverted.
Engine::cVector2 toScreen(Engine::cVector2 worldPoint) {
  if (cPanZoom* camera = panZoom()) camera->worldToScreen(worldPoint);
  return worldPoint;
}

}  // namespace tutorial_link
