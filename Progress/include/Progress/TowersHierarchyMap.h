// The tower upgrade trees of every world, read from
// "game/towers_hierarchy.xml" and kept by world number. Loaded at start-up
// and again whenever the game state loads a profile (the unlocked sub-levels
// are the player's); the first world element of a number wins. Problems in
// the file are logged when the trees are first read, not at each reload,
// among them each world of the campaign's table left without a tree.
#pragma once

class cTowersHierarchy;

void loadTowersHierarchy();
// The trees of that world number; null when there are none.
cTowersHierarchy* getTowersHierarchy(const unsigned& worldNumber);
// Whether the world of that number has a tree to build a tower from (its
// trees hold at least one tower type). A world without one cannot be won:
// the battle refuses its missions.
bool hasTowerTree(int worldNumber);
// "game/towers_hierarchy.xml", for the lines that name it.
const char* towersHierarchyFileName();
// Deletes every tree (shut-down); the next reading logs the file's problems
// again.
void unloadTowersHierarchy();
