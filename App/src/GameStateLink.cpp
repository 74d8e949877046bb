// The player's progress in the application: the game state made in staged
// creation (stage 2), the supplies control (stage 4) and the perks (stage
// 14), the profile saved on pause and shut-down and read again on a profile
// reload. A missing or damaged profile list leaves the game state with its
// defaults and no profile loaded; the first save then makes the default
// profile, so a first run always leaves a complete profile on disk.
#include "GameStateLink.h"

#include "App/ModeMachine.h"
#include "App/cModeScreen.h"
#include "AppState.h"
#include "BattleSave.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cProfile.h"
#include "Events/Notifications/cNotification.h"
#include "Events/cEventManager.h"
#include "Menus/cDefectiveProfileDlg.h"
#include "Progress/GameStateKey.h"
#include "Progress/Supplies.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cPerks.h"
#include "Progress/cSuppliesControl.h"

namespace App {

namespace {

// The supplies a new player finds unlocked.
constexpr int kFirstSupplies = 6;
// The mission selection's page of worlds.
constexpr int kWorldsPage = 1;

// The notification queue lives with the game state; the registry then reads
// the events of the profile just loaded.
void createNotificationsAndLoadEvents() {
  if (!cNotification::getInstance()) new cNotification();  // registers itself
  if (cEventManager* events = getEventManager()) events->load();
}

// A recreated profile: its events file is written empty, then the defaults
// join it.
void restartEvents() {
  cEventManager* events = getEventManager();
  if (!events) return;
  events->removeAll(true);
  events->createDefaultEvents();
}

void deleteProfile(bool discardChanges) {
  Engine::cProfile* profile = Engine::cProfile::getInstance();
  if (!profile) return;
  if (discardChanges) profile->setDiscardChanges(true);
  delete profile;
}

}  // namespace

void createGameState() {
  if (cGameState::getInstance()) return;
  setProfileRecreatedHandler(restartEvents);
  try {
    auto* state = new cGameState();  // registers itself
    if (!state->isProfileMissingOrDamaged())
      state->loadGame();
    else
      loadTowersHierarchy();  // the trees with no sub-level unlocked beyond the first
  } catch (const std::exception& e) {
    Engine::debugPrint("(EE) The game state could not be made: %s", e.what());
  }
  if (cGameState::getInstance()) createNotificationsAndLoadEvents();
}

void createSuppliesControl() {
  if (!cSuppliesControl::getInstance()) new cSuppliesControl();  // registers itself
}

void deleteSuppliesControl() { delete cSuppliesControl::getInstance(); }

void createPerks() {
  if (!cPerks::getInstance()) new cPerks();  // registers itself
}

void deletePerks() { delete cPerks::getInstance(); }

void deleteGameState() {
  setProfileRecreatedHandler(nullptr);
  delete cNotification::getInstance();
  delete cGameState::getInstance();
  // The notice of a damaged profile list goes with the state it was about.
  deleteDefectiveProfileDialog();
  // The profile object saves itself as it goes.
  deleteProfile(false);
  unloadTowersHierarchy();
  clearWorldsTable();
}

bool hasGameState() { return cGameState::getInstance() != nullptr; }

void saveGameState() {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  try {
    state->saveGame();
  } catch (const std::exception& e) {
    Engine::debugPrint("(EE) The game could not be saved: %s", e.what());
  }
}

void reloadGameState() {
  delete cNotification::getInstance();
  delete cGameState::getInstance();
  deleteDefectiveProfileDialog();
  // What the old profile held in memory is not written over the new one.
  deleteProfile(true);
  try {
    auto* state = new cGameState();
    state->loadGame();
  } catch (const std::exception& e) {
    Engine::debugPrint("(EE) The game state could not be made: %s", e.what());
  }
  if (cGameState::getInstance()) createNotificationsAndLoadEvents();
}

namespace {

// A profile's first game: the first mission counts as replayable, the first
// supplies are unlocked and the comics are marked seen before the screen
// darkens towards them. On a first start there may be no profile yet: it is
// made first, since making it gives the store a new profile's defaults.
void startFirstLaunch(cGameState& state) {
  state.ensureProfile();
  state.setIntValue(getGameStateKeyName(GameStateKeys::kNotFirstTimeGameStarted), 1);
  state.setIntValue(formatGameStateKey2(GameStateKeys::kWorldMissionReplay, 0, 0), 1);
  for (int supply = 0; supply < kFirstSupplies; ++supply) unlockSupply(supply);
  Engine::cProfile::setValue<bool>("comics_shown", true);
  beginFirstLaunch();
}

// The battle the player left, when the save names a world and a mission this
// game has. A save naming anything else is kept for a later version of the
// worlds, and the player chooses a mission instead.
bool resumeSavedBattle(cGameState& state) {
  int worldNumber = 0;
  int missionIndex = 0;
  if (!hasBattleSave() || !readBattleSaveHeader(worldNumber, missionIndex)) return false;
  const int worldIndex = getWorldIndex(worldNumber);
  if (worldIndex < 0) {
    Engine::debugPrint(
        "(WW) The saved battle is in world %d, which this game does not have; "
        "the save is kept and the world selection opens",
        worldNumber);
    return false;
  }
  if (missionIndex < 0 || missionIndex >= getWorldMissionCount(worldIndex)) {
    Engine::debugPrint(
        "(WW) The saved battle is in mission %d, which world %d does not have; "
        "the save is kept and the world selection opens",
        missionIndex, worldNumber);
    return false;
  }
  state.m_currentWorld = worldIndex;
  state.m_currentMission = missionIndex;
  switchMode(kBattle, true);
  return true;
}

}  // namespace

bool startPlay() {
  cGameState* state = cGameState::getInstance();
  if (!state) return false;
  if (state->getIntValue(getGameStateKeyName(GameStateKeys::kNotFirstTimeGameStarted), 0) == 0) {
    startFirstLaunch(*state);
    return true;
  }
  if (resumeSavedBattle(*state)) return true;
  if (cModeScreen* selection = getModeScreen(kMissionSelection))
    selection->setScreenState(kWorldsPage);
  switchMode(kMissionSelection, true);
  return true;
}

}  // namespace App
