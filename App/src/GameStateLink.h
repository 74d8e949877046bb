// Where the application meets the player's progress (the game state, the
// supplies control and the perks), and what "play" in the main menu starts:
// the first launch of a profile, the battle it left, or the mission choice.
#pragma once

namespace App {

// Staged creation, stage 2: makes the game state and loads the current
// profile into it (unless the profile list is missing or damaged).
void createGameState();
// Stage 4 and stage 14: the supply prices and the perks catalogue, each
// deleted on its own (in the reverse order of the creation).
void createSuppliesControl();
void deleteSuppliesControl();
void createPerks();
void deletePerks();
// The game state, its notification queue and the profile object (which saves).
void deleteGameState();
bool hasGameState();
// Writes the game state into the current profile. A failure (a read-only
// user folder) is logged and the game goes on.
void saveGameState();
// The profile was changed under the game: a new game state from it.
void reloadGameState();

// What "play" in the main menu does: a profile's first game darkens towards
// the comics; a battle save of a world and mission the game has resumes that
// battle; otherwise the world selection opens. False when there is no game
// state (then nothing happens).
bool startPlay();

}  // namespace App
