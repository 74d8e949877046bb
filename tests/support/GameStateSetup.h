// The player's game state as the application starts and ends it, for
// fixtures that build the services themselves (the game driver starts the
// whole game instead). Needs Progress: include it only from tests of
// Progress and the folders above it.
#pragma once

#include "Engine/cProfile.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"

namespace test {

// A new game state (it registers itself) over a profile of the player's own,
// made and saved when there is none, with the profile's values loaded. The
// file manager and the constants must exist.
inline cGameState& startGameState() {
  auto* state = new cGameState();
  state->ensureProfile();
  state->loadGame();
  return *state;
}

// The game state and the profile go (the profile is saved as it goes) and
// the worlds table is forgotten, so the next start reads it anew. The
// profiles' values stay in memory: Engine::cProfile::clearAllValues drops
// them.
inline void stopGameState() {
  delete cGameState::getInstance();
  delete Engine::cProfile::getInstance();
  clearWorldsTable();
}

}  // namespace test
