// The process-wide world table, built from the world catalogue
// "game/worlds.xml": which world number belongs to which world index, each
// world's holiday value, weather effect and number of missions. Progress
// keys take world numbers, lists and selectors take indexes; the table is
// the one place that maps between them. It lives from loadWorldsTable (the
// game state's constructor) until it is loaded again or cleared.
#pragma once

#include <string>

namespace Engine {
class iXML;
}

class cGameState;

// Rebuilds the table from the catalogue; an absent catalogue or one without
// "worlds" leaves it empty. The state is only the caller's (may be null).
void loadWorldsTable(cGameState* state);
// Empties the table.
void clearWorldsTable();
// The number of worlds in the table.
int getWorldsTableCount();
// The world number of an index; an index past the end gives the last entry,
// a negative one the first; 0 when the table is empty.
int getWorldNumber(const int& worldIndex);
// The first index holding the number; -1 when absent or the table is empty.
int getWorldIndex(const int& worldNumber);
// The one lookup of a world by its number, in the catalogue and in every
// layout that differs per world: the first child of the node's "worlds"
// element whose "world_number" (unsigned; a child without it is world 0)
// equals the number. Null for a null node, a node without "worlds" or when
// no child has the number.
Engine::iXML* findWorldNodeByNumber(Engine::iXML* node, const int& worldNumber);
// The entry of the world at that index (its number from the table).
Engine::iXML* findWorldNode(Engine::iXML* catalogue, const int& worldIndex);
// The entry of the game state's current world; null without a game state.
Engine::iXML* findCurrentWorldNode(Engine::iXML* node);
// A world entry's "path" attribute (its own world file); empty for null.
std::string getWorldPath(Engine::iXML* worldNode);
// The world's holiday value (0 ordinary); past the end the last entry; 0 when empty.
unsigned isHolidayWorld(unsigned worldIndex);
// The world's weather effect name; empty when the index is out of range.
std::string getWeatherName(unsigned worldIndex);
// Reads the catalogue's reference field size ("world_size", each coordinate
// truncated) on the first call; later calls do nothing.
void loadWorldSize();
// The reference field size (0, 0 until read or when the catalogue has none).
void getWorldSize(int& width, int& height);
// Missions of the world at that index: the children of its world file's root
// element, counted once when the table is built; 0 when out of range or when
// the world file is missing.
int getWorldMissionCount(int worldIndex);
// "game/worlds.xml", for the lines that name it.
const char* worldsCatalogueName();
// Whether the world is announced but not yet playable: its catalogue entry
// carries "coming_soon" 1.
bool isWorldComingSoonInTable(int worldIndex);
