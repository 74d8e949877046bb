// The application's modes and its state, as the rest of the game reaches them.
//
// Modes: 0 splash, 1 main menu, 2 mission selection, 3 battle, 4 shop,
// 5 options, 6 comics; -1 before the first switch. Entering a mode precaches
// its screen (the application is "loading" meanwhile) and then runs it; the
// shop and the options are entered over the mode behind them, which stays
// loaded, is drawn behind them and is returned to without loading.
//
// A mode whose screen does not exist (its subsystem is not part of the game
// yet, or its construction failed) is never entered: the switch is ignored
// and logged.
#pragma once

class cModeScreen;
class iLoadingProgress;

namespace App {

enum Mode : int {
  kNoMode = -1,
  kSplash = 0,
  kMainMenu = 1,
  kMissionSelection = 2,
  kBattle = 3,
  kShop = 4,
  kOptions = 5,
  kComics = 6,
  kModeCount = 7,
};

enum AppState : int {
  kFirstFrame = 0,
  kRunning = 1,
  kLoading = 2,
  kFirstLaunch = 3,
};

// Leaves the current mode (unloading it when asked; leaving the shop or the
// options that way unloads the mode behind them too) and starts loading the
// new one. Nothing when the mode is current already.
void switchMode(int mode, bool unloadPrevious);
// Gives back the mode's precached resources; the splash and the comics are
// deleted with theirs.
void unloadMode(int mode);
// Shop and options closing towards the mode they were opened from: unloads
// only their own resources; the mode behind runs on without loading.
void returnToModeBehind();

int getCurrentMode();
int getAppState();

// Every screen is one picture placed on the window: the running battle fills
// the whole logical screen (its field covers any shape); every other screen,
// and the battle drawn behind the shop or the options, is one picture of
// kScreenPictureWidth x kScreenPictureHeight, scaled to fit the screen with
// its aspect kept and centred, black around it, and the pointer is given in
// its units. Tells the graphics device which, for the frames from now on.
constexpr int kScreenPictureWidth = 1024;
constexpr int kScreenPictureHeight = 768;
void placeScreenPicture();
// The mode the shop or the options were opened over (1, 2 or 3).
int getModeBehind();
// The shop was opened right after a finished mission.
bool isShopAfterMission();
// The options were opened from the battle.
bool areOptionsOpenedFromBattle();

// The screen of a mode, or null (also for values outside 0..6).
cModeScreen* getModeScreen(int mode);
// The loading progress bar (null before the first frame or without one).
iLoadingProgress* getLoadingProgressBar();
// True once the renderer was set up on the first frame.
bool isRendererReady();
// Sets the renderer up for the screen (1024 x 768 without a graphics
// device), as the first frame does; answers whether it is ready.
bool initRenderer();
// A new renderer for the screen as it is now; always true.
bool resetRenderer();

// The window's close box, the main menu's back key and exit button: opens the
// exit question (once; a second call while it is open does nothing).
void showExitConfirmation();
bool isExitQuestionOpen();

// While set, the frame callbacks do nothing at all.
void setGlobalPause(bool paused);
bool isGlobalPause();

}  // namespace App
