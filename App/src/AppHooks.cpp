#include "App/AppHooks.h"

#include "App/GameObjects.h"
#include "App/ModeMachine.h"
#include "App/ProgressHelpers.h"
#include "App/StartupLog.h"
#include "App/cModeScreen.h"
#include "AppState.h"
#include "Battle/cGame.h"
#include "Battle/hud/cRateMe.h"
#include "Battle/tutorial/BattleTutorials.h"
#include "Battle/tutorial/TutorialAppLink.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ProfileQueries.h"
#include "Engine/cProfile.h"
#include "Engine/iInput.h"
#include "Engine/iLogic.h"
#include "Engine/iResourceManager.h"
#include "Events/Notifications/cNotification.h"
#include "Events/cEventManager.h"
#include "GameStateLink.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/dialogs/cDialogsManager.h"
#include "Gui/input/PointerButtons.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Shop/Bank/PaymentsGroup.h"
#include "Social/cFacebookComponent.h"
#include "Social/cOperationRegistry.h"
#include "Social/tournament/TournamentResultDialogs.h"
#include "Widgets/BackKey.h"
#include "Widgets/BackgroundMusic.h"
#include "Widgets/SorryDialog.h"
#include "Widgets/cFadeEffect.h"
#include "Widgets/cGameSoundManager.h"
#include "Widgets/cToolTip.h"

namespace App {

namespace {

constexpr std::uint32_t kBackCharacter = 14;
constexpr std::uint32_t kEscapeCharacter = 27;

void onKeyMessage(std::uint32_t, void*) {}

// The balloon shows over every mode but the splash.
bool showsNotifications() {
  const int mode = state().currentMode;
  return mode != kSplash && mode != kNoMode;
}

// A dialog is up over the screen (the lessons' words lie under it): one of
// the dialogs manager's, the rate-me prompt, or one of the battle's own (its
// in-game menu, mission-over screen or a question).
bool dialogOverScreen() {
  const cDialogsManager* dialogs = cDialogsManager::getInstance();
  if (dialogs && dialogs->getLayers().size() > 1) return true;
  cRateMe* rateMe = cRateMe::getInstance();
  if (rateMe && rateMe->isShown()) return true;
  const cGame* game = getGame();
  return game && game->hasOpenDialog();
}

// The events, the reminder and the notification balloon, every frame. Ads
// wait while a balloon is on its way and are ready again once none is.
void updateEventsAndNotifications(float dt) {
  if (cEventManager* events = getEventManager()) events->update(dt);
  if (state().reminder) state().reminder->update(dt);
  cNotification* notifications = getNotifications();
  if (!notifications || !showsNotifications()) return;
  notifications->update(dt);
  if (getAdsState() == kAdsWaiting && notifications->isIdle())
    updateAdsState();
  else if (getAdsState() == kAdsReady && !notifications->isIdle())
    markAdsWaiting();
}

// The running state's part of the frame: the overlays that may hold the input
// first (a modal hint, then the top dialog), the current mode only when none
// does.
void updateRunning(float dt) {
  // The tutorial's lessons watch what the frame before left.
  if (cTutorialManager* tutorials = getTutorialManager()) tutorials->update(dt);
  if (cGameSoundManager* sounds = cGameSoundManager::getInstance()) sounds->update(dt);
  bool consumed = false;
  if (cToolTip* tips = cToolTip::getInstance()) consumed = tips->update(dt);
  // A store purchase's progress, while it shows, holds the input (and the
  // back key) over every screen and dialog.
  cTransactions* transactions = getTransactionsDialog();
  if (!consumed && transactions && transactions->isShown()) {
    transactions->update(dt);
    consumed = true;
  }
  cDialogsManager* dialogs = cDialogsManager::getInstance();
  if (!consumed && dialogs) consumed = dialogs->updateTopDialog(dt);
  // A rate-me prompt (when some code made one) holds the screen while shown.
  if (cRateMe* rateMe = cRateMe::getInstance()) {
    rateMe->update(dt);
    if (!consumed && rateMe->isShown()) consumed = true;
  }
  if (!consumed) runModeStep(dt);
}

// No profile is open while the list's current player is lost (listed, his
// file and its backup gone): a save would make him anew, with nothing.
bool currentPlayerLost() {
  if (Engine::cProfile::getInstance()) return false;
  std::string name;
  bool readable = false, fileExists = false;
  Engine::readCurrentProfileName(name, &readable, &fileExists, "");
  return readable && !fileExists && !Engine::listedProfileFile(name).empty();
}

// The main menu asks for the player's first profile, or the player is told
// his profile is lost and chooses another: nothing is saved, so that no
// profile is made behind the player's back.
bool awaitingFirstProfile() {
  if (currentPlayerLost()) return true;
  const auto& menu = state().screens[kMainMenu];
  return menu && menu->isAwaitingFirstProfile();
}

// The resource updater's frame: true while it runs (nothing else is updated
// then). In the frame it finishes it is deleted, and the mission selection
// refreshes the pictures its list rows hold of their own; the social network
// hears of the reload.
bool updateResourceUpdater() {
  ApplicationState& s = state();
  if (!s.resourceUpdater) return false;
  if (s.resourceUpdater->update()) {
    s.resourceUpdater.reset();
    if (s.currentMode == kMissionSelection && s.screens[kMissionSelection])
      s.screens[kMissionSelection]->refreshAfterReload();
    cFacebookComponent::refreshInfo();
  }
  return true;
}

}  // namespace

bool onInit(void*) {
  resetState();
  beginStartupLog();
  // The battle's lessons, made by the tutorial manager when they start.
  registerBattleTutorials();
  tutorialAppLink().inBattleMode = [] { return state().currentMode == kBattle; };
  cToolTip::setCoverTest(&dialogOverScreen);
  if (Engine::iLogic* logic = Engine::iLogic::getInstance()) {
    logic->setDrawCallback(onDraw);
    logic->setTickCallback(onUpdate);
    logic->setPauseCallback(onPause);
    logic->setProfileReloadCallback(onReloadProfile);
    if (Engine::iInput* input = Engine::iInput::getInstance()) {
      input->addKeyMessageHandler(onKeyMessage, nullptr);
      input->addCharHandler(onChar, nullptr);
    }
  }
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    resources->setReloadCallback(onResourcesReload);
  Engine::setCloseHandler(showExitConfirmation);
  // The overtake notice's play button starts the tournament battle.
  cTournamentOvertake::setBattleSwitch([] { switchMode(kBattle, true); });
  setBankOpeners(true);
  return true;
}

void onUpdate(float dt) {
  ApplicationState& s = state();
  if (updateResourceUpdater()) {
    setBackRequested(false);
    return;
  }
  if (cExplodingManager* particles = getExplodingManager()) particles->update(dt);
  if (updateExitQuestion(dt) || s.globalPause) {
    setBackRequested(false);
    return;
  }
  beginPointerButtonsFrame();
  if (s.appState == kRunning) updateRunning(dt);
  updateEventsAndNotifications(dt);
  updateScreenFade(dt);
  setBackRequested(false);
  advanceAppState();
  // The next frame's pointer is read in the picture of the screen now current.
  placeScreenPicture();
}

void onDraw() {
  ApplicationState& s = state();
  if (s.globalPause || !s.rendererReady) return;
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!renderer) return;
  placeScreenPicture();
  renderer->beginFrame();
  if (s.resourceUpdater) {
    s.resourceUpdater->draw();
    renderer->endFrame();
    noteFrameDrawn();
    return;
  }
  // While a mode loads (and on the first frame) only the exit question shows.
  if (s.appState == kRunning || s.appState == kFirstLaunch) {
    cDialogsManager* dialogs = cDialogsManager::getInstance();
    if (!dialogs || !dialogs->isAnyFullscreen()) drawCurrentMode();
    // The lessons' hints lie over the screen and under every dialog.
    if (cTutorialManager* tutorials = getTutorialManager()) tutorials->notifyAll();
    if (dialogs) dialogs->draw();
    if (cRateMe* rateMe = cRateMe::getInstance()) rateMe->draw();
    if (cNotification* notifications = getNotifications())
      if (showsNotifications()) notifications->draw();
    if (cToolTip* tips = cToolTip::getInstance()) tips->draw();
    // Over the hints too: nothing else takes input while it shows.
    if (cTransactions* transactions = getTransactionsDialog()) transactions->draw();
    drawScreenFade();
  }
  drawExitQuestion();
  renderer->endFrame();
  noteFrameDrawn();
  if (s.currentMode == kMainMenu && s.appState == kRunning) noteMainMenuFrame();
}

void onChar(std::uint32_t character, void*) {
  setBackRequested(character == kBackCharacter || character == kEscapeCharacter);
}

void onPause(bool paused) {
  ApplicationState& s = state();
  Engine::debugPrint("(II) onPause %d", paused ? 1 : 0);
  if (paused) {
    if (Engine::iInput* input = Engine::iInput::getInstance()) input->clearPointerPressed();
    forgetPointerButtons();
  }
  if (s.currentMode == kBattle && s.battleLoaded) {
    if (paused) s.screens[kBattle]->onPause(true);
  }
  if (!awaitingFirstProfile()) saveGameState();
  if (s.currentMode == kComics && s.screens[kComics]) s.screens[kComics]->onPause(paused);
  // The credits stand still while the game is paused, over whatever mode.
  if (s.screens[kMainMenu]) s.screens[kMainMenu]->onPause(paused);
  Engine::debugPrint("(II) --- Game %spaused.", paused ? "" : "un");
}

void onReloadProfile() {
  Engine::debugPrint("(II) onReloadProfile");
  // No backup of a game state that is half replaced.
  const bool backups = areBackupsEnabled();
  setBackupsEnabled(false);
  reloadGameState();
  setBackupsEnabled(backups);
}

void onResourcesReload() {
  // A new request starts again from the full list of names.
  state().resourceUpdater = std::make_unique<cResourceUpdater>();
}

bool onShutdown(void*) {
  ApplicationState& s = state();
  if (s.battleLoaded && s.screens[kBattle]) s.screens[kBattle]->storeProgress();
  if (!awaitingFirstProfile()) {
    saveGameState();
    // The save may have made the player's first profile: the events join it.
    if (cEventManager* events = getEventManager()) events->save();
  }
  releaseGame();
  return true;
}

void releaseGame() {
  if (Engine::iLogic* logic = Engine::iLogic::getInstance()) logic->setFlag(true);
  if (Engine::iInput* input = Engine::iInput::getInstance()) {
    input->removeKeyMessageHandler(onKeyMessage, nullptr);
    input->removeCharHandler(onChar, nullptr);
  }
  Engine::setCloseHandler(nullptr);
  cTournamentOvertake::setBattleSwitch(nullptr);
  setBankOpeners(false);
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    resources->setReloadCallback(nullptr);
  ApplicationState& s = state();
  s.resourceUpdater.reset();
  unloadMode(s.currentMode);
  deleteGameObjects();
  setBackgroundMusic(nullptr);
  releaseScreenFade();
  // Back to a fresh start: no back request, no music path, no cached
  // payments group, no compensation notice.
  setBackRequested(false);
  resetBackgroundMusic();
  resetPaymentsGroup();
  resetSorryDialog();
  tutorialAppLink() = TutorialAppLink{};
  forgetPointerButtons();
  gfxRenderer::destroyInstance();
  // Operations are gone with their owners by now.
  delete cOperationRegistry::getInstance();
  resetState();
}

}  // namespace App
