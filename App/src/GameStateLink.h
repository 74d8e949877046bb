// Where the application meets the player's progress (the game state, the
// supplies control and the perks). "play" in the main menu has nothing to
// start yet: startPlay answers false until the first-launch and resume flow
// joins the game.
#pragma once

namespace App {

// Staged creation, stage 2: makes the game state and loads the current
// profile into it (unless the profile list is missing or damaged).
void createGameState();
// Stage 4 and stage 14: the supply prices and the perks catalogue.
void createSuppliesControl();
void createPerks();
// The game state, supplies, perks and the profile object (which saves).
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
