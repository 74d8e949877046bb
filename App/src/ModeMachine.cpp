// The mode machine. A switch puts the application into its loading state and
// starts the new mode's loader; every following update polls the loader once
// until it reports completion, then the mode runs: its screen's update answers
// a screen code each frame, which this file maps to the next switch.
//
// The shop and the options are entered over the mode behind them without
// unloading it. They return to it by unloading only themselves; when they are
// left for another mode with unloading, the mode behind is unloaded too, so
// that no mode's resources stay counted twice.
#include "App/ModeMachine.h"

#include "App/EventPlace.h"
#include "App/GameObjects.h"
#include "App/ProgressHelpers.h"
#include "App/cModeScreen.h"
#include "App/iLoadingProgress.h"
#include "AppState.h"
#include "Engine/ImagePrefetch.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/iGraphics.h"
#include "Engine/iSoundManager.h"
#include "Engine/iTime.h"
#include "GameStateLink.h"
#include "Gfx/render/gfxRenderer.h"
#include "Platform/pfSystem.h"
#include "Progress/GameStateKey.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cGameState.h"
#include "Widgets/BackKey.h"
#include "Widgets/cFadeEffect.h"

namespace App {

namespace {

bool isMode(int mode) { return mode >= 0 && mode < kModeCount; }

bool isOverlayMode(int mode) { return mode == kShop || mode == kOptions; }

// The first launch: the main menu darkens to this opacity over this time,
// then the comics clear in; after them the battle clears in faster.
constexpr float kFirstLaunchFadeOutSeconds = 1.0f;
constexpr float kFirstLaunchFadeOutAlpha = 0.9f;
constexpr float kComicsFadeInSeconds = 1.0f;
constexpr float kBattleFadeInSeconds = 0.4f;

// The screen went dark over the main menu: the comics come next, without the
// menu's music. A game without comics goes on to the battle, and one without
// a battle back to the running menu, so the screen never stays dark with
// nothing taking the input.
void leaveFirstLaunchFade() {
  switchMode(kComics, true);
  if (Engine::iSoundManager* sound = Engine::iSoundManager::getInstance()) sound->stopMusic();
  if (state().currentMode != kComics) {
    Engine::debugPrint("(WW) No comics to show; the first battle follows at once");
    switchMode(kBattle, true);
  }
  if (state().appState == kFirstLaunch) state().appState = kRunning;
  startScreenFadeIn(kComicsFadeInSeconds);
}

// The shop's towers page.
constexpr const char* kTowersPage = "towers";

}  // namespace

void beginFirstLaunch() {
  state().appState = kFirstLaunch;
  startScreenFadeOut(kFirstLaunchFadeOutSeconds, kFirstLaunchFadeOutAlpha);
}

void switchMode(int mode, bool unloadPrevious) {
  ApplicationState& s = state();
  if (mode == s.currentMode) return;
  if (!isMode(mode)) {
    Engine::debugPrint("(WW) switchMode: no mode %d", mode);
    return;
  }
  // The comics are made at each entry; every other screen exists or not.
  if (mode == kComics && !s.screens[kComics] && getGameObjectFactories().comics)
    s.screens[kComics].reset(getGameObjectFactories().comics());
  if (!s.screens[std::size_t(mode)]) {
    Engine::debugPrint("(WW) switchMode: mode %d has no screen; staying in mode %d", mode,
                       s.currentMode);
    return;
  }
  s.appState = kLoading;
  if (unloadPrevious) {
    const int previous = s.currentMode;
    unloadMode(previous);
    if (isOverlayMode(previous)) unloadMode(s.modeBehind);
  }
  s.currentMode = mode;
  Engine::debugPrint("(II) --- Precaching resources for mode: %d", mode);
  // The menus may show ads; no other mode does.
  if (mode == kMainMenu || mode == kMissionSelection)
    updateAdsState();
  else
    resetAdsState();
  if (mode == kBattle) s.battleLoaded = true;
  s.screens[std::size_t(mode)]->beginLoading();
}

void unloadMode(int mode) {
  ApplicationState& s = state();
  if (!isMode(mode)) return;
  std::unique_ptr<cModeScreen>& screen = s.screens[std::size_t(mode)];
  if (!screen) return;
  if (mode == kBattle) {
    if (!s.battleLoaded) return;
    if (s.exitQuestion) screen->storeProgress();
    s.battleLoaded = false;
  }
  screen->unloadResources();
  if (mode == kSplash || mode == kComics) screen.reset();
}

void returnToModeBehind() {
  ApplicationState& s = state();
  if (!isOverlayMode(s.currentMode)) return;
  unloadMode(s.currentMode);
  s.currentMode = s.modeBehind;
}

void placeScreenPicture() {
  Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
  if (!graphics) return;
  const ApplicationState& s = state();
  if (s.currentMode == kBattle && s.appState == kRunning)
    graphics->setPictureSize(0, 0);
  else
    graphics->setPictureSize(kScreenPictureWidth, kScreenPictureHeight);
}

int getCurrentMode() { return state().currentMode; }
int getAppState() { return state().appState; }
int getModeBehind() { return state().modeBehind; }
bool isShopAfterMission() { return state().shopAfterMission; }
bool areOptionsOpenedFromBattle() { return state().optionsFromBattle; }

cModeScreen* getModeScreen(int mode) {
  return isMode(mode) ? state().screens[std::size_t(mode)].get() : nullptr;
}

iLoadingProgress* getLoadingProgressBar() { return state().loadingProgressBar.get(); }
bool isRendererReady() { return state().rendererReady; }

void setGlobalPause(bool paused) {
  Engine::debugPrint(paused ? "(II) Global PAUSE: ON" : "(II) Global PAUSE: off");
  state().globalPause = paused;
}

bool isGlobalPause() { return state().globalPause; }

// Frame order ------------------------------------------------------------------

namespace {

void pollLoader() {
  ApplicationState& s = state();
  cModeScreen* screen = getModeScreen(s.currentMode);
  if (!screen) return;
  const bool loaded = screen->loadStep();
  screen->afterLoadStep();
  // The selection shows the player's tower trees as they stand now.
  if (s.currentMode == kMissionSelection) loadTowersHierarchy();
  if (!loaded) return;
  s.appState = kRunning;
  Engine::debugPrint("(II) --- Requested resources has been loaded.");
  // The time spent loading must not arrive as one long frame.
  if (Engine::iTime* timer = Engine::iTime::getInstance()) timer->reset();
  // Pictures decoded ahead that the loading did not take are not wanted now;
  // what the loading decoded and let go of goes back to the system. After the
  // reset, so that this counts towards the first frame's pause instead of
  // adding to it.
  Engine::dropPrefetchedImageData();
  pf::releaseFreeMemory();
}

void openOverlay(int mode, int behind) {
  switchMode(mode, false);
  ApplicationState& s = state();
  if (s.currentMode != mode) return;
  s.modeBehind = behind;
  s.shopAfterMission = false;
  s.optionsFromBattle = mode == kOptions && behind == kBattle;
}

void selectionPage(int page) {
  if (cModeScreen* selection = getModeScreen(kMissionSelection)) selection->setScreenState(page);
}

enum ShopOpening { kShopFromSelection, kShopFromBattle, kShopAfterMission };

// Which shop pages the player finds open, by where the shop opens from: the
// base upgrades always; from the selection the towers page comes first; from
// a running battle the collections are shown locked.
void markShopPages(ShopOpening opening) {
  cGameState* game = cGameState::getInstance();
  if (!game) return;
  game->setIntValue(getGameStateKeyName(GameStateKeys::kPageBaseUpgradesLockedState), 1);
  if (opening == kShopFromSelection)
    game->setStringValue(getGameStateKeyName(GameStateKeys::kShopLastOpenedPage), kTowersPage);
  else if (opening == kShopFromBattle)
    game->setIntValue(getGameStateKeyName(GameStateKeys::kPageCollectionsLockedState), 2);
}

void mainMenuStep(cModeScreen& menu, float dt) {
  switch (menu.update(dt)) {
    case cModeScreen::kMenuOptions:
      openOverlay(kOptions, kMainMenu);
      break;
    case cModeScreen::kMenuPlay:
      // Without a game state "play" has nothing to start.
      if (!startPlay()) return;
      break;
    default:
      break;
  }
  if (isBackRequested() && state().currentMode == kMainMenu) showExitConfirmation();
}

void selectionStep(cModeScreen& selection, float dt) {
  switch (selection.update(dt)) {
    case cModeScreen::kSelectionMainMenu:
      switchMode(kMainMenu, true);
      break;
    case cModeScreen::kSelectionShop:
      markShopPages(kShopFromSelection);
      openOverlay(kShop, kMissionSelection);
      selection.setScreenState(2);
      break;
    case cModeScreen::kSelectionBattle:
      switchMode(kBattle, true);
      break;
    default:
      break;
  }
  if (isBackRequested() && state().currentMode == kMissionSelection) switchMode(kMainMenu, true);
}

void battleStep(cModeScreen& battle, float dt) {
  switch (battle.update(dt)) {
    case cModeScreen::kBattleShop:
      markShopPages(kShopFromBattle);
      openOverlay(kShop, kBattle);
      break;
    case cModeScreen::kBattleShopAfterMission:
      selectionPage(2);
      markShopPages(kShopAfterMission);
      openOverlay(kShop, kBattle);
      setEventPlace(kPlaceShopAfterMission, 0);
      if (state().currentMode == kShop) state().shopAfterMission = true;
      break;
    case cModeScreen::kBattleMissionList:
      selectionPage(2);
      switchMode(kMissionSelection, true);
      break;
    case cModeScreen::kBattleOptions:
      openOverlay(kOptions, kBattle);
      break;
    case cModeScreen::kBattleMainMenu:
      switchMode(kMainMenu, true);
      break;
    default:
      break;
  }
}

void shopStep(cModeScreen& shop, float dt) {
  switch (shop.update(dt)) {
    case cModeScreen::kClosed:
      returnToModeBehind();
      break;
    case cModeScreen::kShopMissionSelection:
      switchMode(kMissionSelection, true);
      break;
    default:
      break;
  }
}

}  // namespace

void runModeStep(float dt) {
  ApplicationState& s = state();
  cModeScreen* screen = getModeScreen(s.currentMode);
  if (!screen) return;
  switch (s.currentMode) {
    case kSplash:
      if (screen->update(dt) == cModeScreen::kSplashFinished) switchMode(kMainMenu, true);
      break;
    case kMainMenu:
      mainMenuStep(*screen, dt);
      break;
    case kMissionSelection:
      selectionStep(*screen, dt);
      break;
    case kBattle:
      battleStep(*screen, dt);
      break;
    case kShop:
      shopStep(*screen, dt);
      break;
    case kOptions:
      if (screen->update(dt) == cModeScreen::kClosed) returnToModeBehind();
      break;
    case kComics:
      if (screen->update(dt) == cModeScreen::kComicsFinished) {
        switchMode(kBattle, true);
        startScreenFadeIn(kBattleFadeInSeconds);
      }
      break;
    default:
      break;
  }
}

void drawCurrentMode() {
  ApplicationState& s = state();
  switch (s.currentMode) {
    case kNoMode:  // no screen to show yet: black
    case kSplash:
      if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->clear(0, 0, 0, 1);
      break;
    case kShop:
    case kOptions:
      // The mode behind is drawn first (the shop itself over it).
      if (cModeScreen* behind = getModeScreen(s.modeBehind)) behind->drawBehindOverlay();
      break;
    default:
      break;
  }
  if (cModeScreen* screen = getModeScreen(s.currentMode)) screen->draw();
}

void advanceAppState() {
  ApplicationState& s = state();
  switch (s.appState) {
    case kFirstFrame:
      s.appState = kRunning;
      createFirstFrameObjects();
      break;
    case kLoading:
      pollLoader();
      break;
    case kFirstLaunch:
      if (isScreenFadeFinished()) leaveFirstLaunchFade();
      break;
    default:
      break;
  }
}

}  // namespace App
