/*
 * Gives the lessons null-tolerant access to the battle, its towers and its panels. Apart from the
 * application link, a single object shared by its users, nothing is stored: each query goes back
 * to the current game or towers manager.
 */
#include "LessonBattle.h"

#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/tutorial/TutorialAppLink.h"
#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"

namespace {
TutorialAppLink g_appLink;
}  // namespace

TutorialAppLink& tutorialAppLink() { return g_appLink; }

namespace lesson_battle {

bool battleLoaded() { return getGame() != nullptr; }

bool battleHasOpenDialog() {
  const cGame* game = getGame();
  return game && game->hasOpenDialog();
}

bool inBattleMode() {
  const TutorialAppLink& link = tutorialAppLink();
  // The callback is tested before it is called because it may not be set yet.
  return link.inBattleMode && link.inBattleMode();
}

int towerCount() {
  const cTowersManager* towers = cTowersManager::getInstance();
  return towers ? int(towers->getTowers().size()) : 0;
}

cTowerBase* liveTower(int targetId) {
  const cTowersManager* towers = cTowersManager::getInstance();
  // A negative id means no target and is rejected before the search, so it cannot match a tower.
  if (!towers || targetId < 0) return nullptr;
  for (cTowerBase* tower : towers->getTowers())
    if (tower->getTargetId() == targetId) return tower;
  return nullptr;
}

cWorld* world() {
  const cGame* game = getGame();
  return game ? game->getWorld() : nullptr;
}

cTowersBarV1* towersBar() {
  const cGame* game = getGame();
  return game ? game->getTowersBar() : nullptr;
}

cTowerInfo* towerPanel() {
  const cGame* game = getGame();
  return game ? game->getTowerInfo() : nullptr;
}

cTowerInfo* livePanel(cTowerInfo* panel) {
  // Compares addresses only and never dereferences the argument, which may point to a panel
  // already destroyed.
  return panel && towerPanel() == panel ? panel : nullptr;
}

cTowerBase* selectedTower(cTowerInfo* panel) {
  // Filtering through livePanel must come before getTower, which needs a living panel.
  panel = livePanel(panel);
  return panel ? panel->getTower() : nullptr;
}

Engine::cVector2 toScreen(Engine::cVector2 worldPoint) {
  const cGame* game = getGame();
  // The camera converts the by-value parameter in place, leaving the caller's point untouched.
  if (cPanZoom* camera = game ? game->getPanZoom() : nullptr) camera->worldToScreen(worldPoint);
  return worldPoint;
}

}  // namespace lesson_battle
