// Helpers shared by the battle's lesson steps.
#pragma once

#include "Engine/cRect.h"
#include "Engine/cVector2.h"

class cTowerBase;
class cTutorialHand;
class cTutorialManager;
struct ToolTipTarget;

namespace Engine {
class iXML;
}

namespace tutorial_steps {

// The lesson's element of the tutorial document, or null.
Engine::iXML* lessonNode(Engine::iXML* document, const char* name);
// A display copy of a tower of that class (the root of its tree in that
// world), placed at the point and not on the field; null without a towers
// manager.
cTowerBase* makeDisplayTower(int towerClass, int worldNumber, const Engine::cVector2& at);
// Draws a display tower at its position: platform, then guns and head.
void drawDisplayTower(cTowerBase* tower);
// Asks the tip manager for the tip at the point (forced: also when seen).
void requestTip(unsigned tip, const Engine::cVector2& point, bool modal);
// The same beside what the tip names, clear of what the player needs.
void requestTip(unsigned tip, const ToolTipTarget& around, bool modal);
// What a tip at the towers bar leaves in view: every shown part of the bar
// (cTowersBarV1::keepInView).
void keepBarClear(ToolTipTarget& around);
// Where a tower of the field shows on the screen: its platform's cells.
cRect towerScreenRect(cTowerBase* tower);
// What a tip at a tower leaves in view: the tower panel's buttons as they
// open around it, and every other tower of the field.
void keepTowerSurroundingsClear(ToolTipTarget& around, cTowerBase* tower);
// The tip waits in the tip manager's queue or is on screen.
bool tipPending(unsigned tip);
// Drops the tip's waiting request, if any (cToolTip::cancelTip).
void withdrawTip(unsigned tip);
// The pointer button is held (the player is pressing or dragging).
bool pointerHeld();
// The tip manager can show that tip (it exists and has the tip).
bool canShowTip(unsigned tip);
// A lesson may stop the battle and speak now: the player holds nothing (no
// press, no drag, no tower on the pointer) and no dialog is up.
bool mayInterrupt();
// Moves the hand on by dt, carries the display tower (if any) with it, and
// hides the hand while the player holds the pointer.
void updateHandWithTower(cTutorialHand& hand, cTowerBase* tower, float dt);

}  // namespace tutorial_steps
