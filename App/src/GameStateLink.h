// Where the application meets the player's progress (the game state). The
// game state is not part of the game yet: until it is, these find none, and
// everything that would read it behaves as without a profile (counters 0,
// "play" does nothing).
#pragma once

namespace App {

// Staged creation, stage 2: makes the game state and loads the current
// profile into it (unless the profile list is missing or damaged).
void createGameState();
void deleteGameState();
bool hasGameState();
// Writes the game state into the current profile. A failure (a read-only
// user folder) is logged and the game goes on.
void saveGameState();
// The profile was changed under the game: a new game state from it.
void reloadGameState();

// The first play of a profile or a saved battle: what "play" in the main menu
// does. False when there is no game state (then nothing happens).
bool startPlay();

}  // namespace App
