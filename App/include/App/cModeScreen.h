// cModeScreen: a screen the mode machine shows as one of its modes (splash,
// main menu, mission selection, battle, shop, options, comics). The machine
// precaches it through its loader part when the mode is entered, then, while
// the mode runs, asks its update for a screen code once per frame and draws
// it. The hooks below have nothing to do by default; the screens that need
// them override them. Who owns a screen: the application (ModeMachine.h).
#pragma once

#include "App/cResourceLoader.h"

class cTemplateDialog;

class cModeScreen : public cResourceLoader {
 public:
  // Screen codes, answered by update. 0 always means "nothing".
  enum Code : int {
    kNothing = 0,
    // Splash: the pictures are over.
    kSplashFinished = 1,
    // Main menu.
    kMenuOptions = 1,
    kMenuPlay = 2,
    // Mission selection.
    kSelectionMainMenu = 1,
    kSelectionShop = 2,
    kSelectionBattle = 3,
    // Battle.
    kBattleShop = 1,
    kBattleShopAfterMission = 2,
    kBattleMissionList = 3,
    kBattleOptions = 4,
    kBattleMainMenu = 6,
    // Shop and options: closed, back to the mode they were opened from.
    kClosed = 1,
    // Shop: closed towards the mission selection.
    kShopMissionSelection = 2,
    // Comics: the last page was read.
    kComicsFinished = 1,
  };

  // One frame of the running screen: a code of the table above.
  virtual int update(float dt) = 0;
  virtual void draw() = 0;
  // Drawn behind the shop or the options: as itself unless the screen says
  // otherwise.
  virtual void drawBehindOverlay() { draw(); }

  // After every load step of this screen's mode (the main menu shows the
  // profile name, the mission selection reloads the tower trees).
  virtual void afterLoadStep() {}
  // The window lost (true) or regained (false) the focus while this screen's
  // mode is current.
  virtual void onPause(bool paused) {}
  // Before the battle is unloaded after the player confirmed the exit, and at
  // shut-down: write what the battle keeps in the player's progress.
  virtual void storeProgress() {}
  // Every resource was reloaded (after the graphics device was lost).
  virtual void refreshAfterReload() {}
  // Mission selection: which page to show next (1 worlds, 2 missions,
  // 3 tournament).
  virtual void setScreenState(int state) {}
  // Main menu: its credits dialog, which the options screen opens too; null
  // while there is none.
  virtual cTemplateDialog* getCreditsDialog() { return nullptr; }
  // Main menu: no profile exists yet and the player is asked to make the
  // first one. Nothing may be saved then: a save would make a profile the
  // player never named, and the next start would not ask again.
  virtual bool isAwaitingFirstProfile() const { return false; }
};
