// Supply types, their names and the game-state counters that hold how many
// the player has. A type without a counter is locked; unlocking stores 0.
// Every operation takes any int: a type outside 0..9 names no counter, so it
// counts 0, is locked, adds nothing and has no price (each logged).
#pragma once

#include <string>

// "auto_repair" .. "elite_chest"; null outside 0..9.
const char* getSupplyName(int type);
// The type with exactly that name; 10 (no type) when none has it.
int getSupplyTypeByName(const std::string& name);
// Key index 28 + type for types 0..9; 59 (no key) otherwise, logged.
unsigned suppliesType2Const(unsigned type);
// Key indexes 28..33 give types 0..5; every other index 6.
int suppliesConst2Type(const unsigned* keyIndex);
// The counter (0 when absent).
int getSupplyCount(int type);
// Adds to the counter (an absent counter counts as 0, so adding unlocks);
// the result never goes below 0. Memory only.
void addSupplyCount(int type, int delta);
// Makes the supplies tutorial available, stores 0 when the counter is absent
// (a held count stays) and saves the game.
void unlockSupply(int type);
