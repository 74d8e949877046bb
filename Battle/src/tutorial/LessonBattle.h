// What the battle's lessons read of the loaded battle. Every answer looks the
// battle up again (getGame()), so between battles it is "none": not loaded,
// no dialog, no world, no bar, no panel, no position, and an action does
// nothing. The towers are the towers manager's; a tower of the field is named
// by its target id, so a tower gone is simply not found.
#pragma once

#include "Engine/cVector2.h"

class cTowerBase;
class cTowerInfo;
class cTowersBarV1;
class cWorld;

namespace lesson_battle {

bool battleLoaded();
// The mission-over screen, the pause menu or a question is up.
bool battleHasOpenDialog();
// The application shows the battle (not a screen opened over it); false
// while the application has not said.
bool inBattleMode();
// Towers on the field (the towers manager's list).
int towerCount();
// The tower of the field with that target id, or null.
cTowerBase* liveTower(int targetId);
cWorld* world();
cTowersBarV1* towersBar();
// The battle's tower panel, or null.
cTowerInfo* towerPanel();
// `panel` when it is the battle's tower panel (so a panel of an unloaded
// battle is never touched), else null.
cTowerInfo* livePanel(cTowerInfo* panel);
// The tower that panel shows, when it is the battle's panel.
cTowerBase* selectedTower(cTowerInfo* panel);
// The world point in screen coordinates; unchanged without a camera.
Engine::cVector2 toScreen(Engine::cVector2 worldPoint);

}  // namespace lesson_battle
