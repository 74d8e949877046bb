// Reading the per-world layout of the hero rows (deck and collection): the
// world element of a number below an element's "worlds", and the flag list
// of the bought extra deck slots.
#pragma once

#include <string>

#include "Engine/cVector2.h"

namespace Engine {
class iXML;
}

namespace heroes {

// The world number of the game state's current world; 0 without one.
unsigned currentWorldNumber();
// The named child of node, or null.
Engine::iXML* childOf(Engine::iXML* node, const char* name);
// A vector attribute, or the fallback when missing or empty.
Engine::cVector2 readVector(Engine::iXML* node, const char* name, Engine::cVector2 fallback);

// "hero_towers_additional": one flag per extra deck slot, each a digit and
// a blank. Characters other than '1' in a flag's place read as 0; a list
// shorter than the slots simply has no more bought ones.
int countBoughtFlags(const std::string& flags);
// The stored list; empty without a game state.
std::string storedSlotFlags();

}  // namespace heroes
