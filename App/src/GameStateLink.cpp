// The player's progress in the application: the game state made in staged
// creation (stage 2), the supplies control (stage 4) and the perks (stage
// 14), the profile saved on pause and shut-down and read again on a profile
// reload. A missing or damaged profile list leaves the game state with its
// defaults and no profile loaded; the first save then makes the default
// profile, so a first run always leaves a complete profile on disk.
#include "GameStateLink.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/cProfile.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cPerks.h"
#include "Progress/cSuppliesControl.h"

namespace App {

namespace {

void deleteProfile(bool discardChanges) {
  Engine::cProfile* profile = Engine::cProfile::getInstance();
  if (!profile) return;
  if (discardChanges) profile->setDiscardChanges(true);
  delete profile;
}

}  // namespace

void createGameState() {
  if (cGameState::getInstance()) return;
  try {
    auto* state = new cGameState();  // registers itself
    if (!state->isProfileMissingOrDamaged())
      state->loadGame();
    else
      loadTowersHierarchy();  // the trees with no sub-level unlocked beyond the first
  } catch (const std::exception& e) {
    Engine::debugPrint("(EE) The game state could not be made: %s", e.what());
  }
}

void createSuppliesControl() {
  if (!cSuppliesControl::getInstance()) new cSuppliesControl();  // registers itself
}

void createPerks() {
  if (!cPerks::getInstance()) new cPerks();  // registers itself
}

void deleteGameState() {
  delete cPerks::getInstance();
  delete cSuppliesControl::getInstance();
  delete cGameState::getInstance();
  // The profile object saves itself as it goes.
  deleteProfile(false);
  unloadTowersHierarchy();
  clearWorldsTable();
}

bool hasGameState() { return cGameState::getInstance() != nullptr; }

void saveGameState() {
  if (cGameState* state = cGameState::getInstance()) state->saveGame();
}

void reloadGameState() {
  delete cGameState::getInstance();
  // What the old profile held in memory is not written over the new one.
  deleteProfile(true);
  try {
    auto* state = new cGameState();
    state->loadGame();
  } catch (const std::exception& e) {
    Engine::debugPrint("(EE) The game state could not be made: %s", e.what());
  }
}

bool startPlay() { return false; }

}  // namespace App
