// The battle's tutorial lessons, made by the tutorial manager through the
// makers registered here. The application registers them once at start-up
// (tests do it themselves); clearTutorialStepMakers undoes it.
#pragma once

class cTowerBase;

// Also answers the towers manager (TowerBattleLink::tutorialTower).
void registerBattleTutorials();
// The towers manager's news for the upgrade (6) and repair (7) lessons: a
// tower to point at (with the battle's panel), or null when the player
// upgraded or repaired.
void onTowersTutorial(int type, cTowerBase* tower);
