#include "BattleUi/TutorialBattleLink.h"

#include "Battle/cPanZoom.h"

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
  const TutorialBattleLink& link = g_tutorialBattleLink;
  return link.towers ? int(link.towers().size()) : 0;
}

cWorld* world() {
  const TutorialBattleLink& link = g_tutorialBattleLink;
  return link.world ? link.world() : nullptr;
}

cPanZoom* panZoom() {
  const TutorialBattleLink& link = g_tutorialBattleLink;
  return link.panZoom ? link.panZoom() : nullptr;
}

Engine::cVector2 toScreen(Engine::cVector2 worldPoint) {
  if (cPanZoom* camera = panZoom()) camera->worldToScreen(worldPoint);
  return worldPoint;
}

}  // namespace tutorial_link
