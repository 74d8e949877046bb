// The tower upgrade trees of every world, read from
// "game/towers_hierarchy.xml" and kept by world number. Loaded at start-up
// and again whenever the game state loads a profile (the unlocked sub-levels
// are the player's); the first world element of a number wins. Problems in
// the file are logged when the trees are first read, not at each reload.
#pragma once

class cTowersHierarchy;

void loadTowersHierarchy();
// The trees of that world number; null when there are none.
cTowersHierarchy* getTowersHierarchy(const unsigned& worldNumber);
// Deletes every tree (shut-down).
void unloadTowersHierarchy();
