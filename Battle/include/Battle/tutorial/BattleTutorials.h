// The battle's tutorial lessons, made by the tutorial manager through the
// makers registered here. The application registers them once at start-up
// (tests do it themselves); clearTutorialStepMakers undoes it.
#pragma once

class cTowerBase;

void registerBattleTutorials();
// The towers manager's news for the upgrade (6) and repair (7) lessons: a
// tower to point at (with the battle's panel), or null when the player
// upgraded or repaired.
void onTowersTutorial(int type, cTowerBase* tower);

// What the battle tells the lessons (the battle screen calls these):
// a mission started (loaded, retried or the next one): the first-tower,
// unpause and speed-up lessons start, unless it is a tournament battle.
void startBattleTutorials(bool tournament);
// The enemy manager spawned a tank in the battle: the anti-tank lesson
// starts and goes to stage 1.
void onTankSpawnedTutorial();
// Each simulation step of the running battle: the anti-tank lesson pauses
// the battle and shows the towers panel 5 s of battle time after the tank,
// and ends 30 s later; the world glows exactly while it waits at stage 2.
void updateAntitankTutorial();
// The mission is completed: the anti-tank lesson goes back to stage 0, the
// first lesson ends and counts as seen.
void onMissionCompletedTutorials();
// The battle ends (unloaded, or replaced by a retried or the next mission):
// its lessons (types 0, 1, 2, 3, 6, 7 and 11) end with it. One that
// finished counts as seen; one that did not goes unseen, taking its
// glow and its words along, and starts again from its beginning when the
// next battle needs it.
void endBattleTutorials();
