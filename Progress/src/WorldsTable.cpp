/*
 * Reads the world catalogue into one file-wide table and answers questions about worlds from it.
 * loadWorldsTable has to run first: until then there are no worlds, and lookups give zeros, empty
 * names or -1. A world index is a position in the table, while a world number is what the
 * catalogue gives; getWorldNumber and getWorldIndex turn one into the other. The field size is
 * read separately by loadWorldSize, and each reload of the table wipes it. The node finders search
 * the document they are given and return nodes of that document.
 */
#include "Progress/WorldsTable.h"

#include <string>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"
#include "Progress/cArray.h"
#include "Progress/cGameState.h"

namespace {

// The catalogue's name in the data folder.
constexpr const char* kCatalogue = "game/worlds.xml";

// Parallel lists: entry i of each list describes the world whose number is numbers[i].
struct WorldsTable {
  std::vector<int> numbers;
  std::vector<unsigned> holidays;
  std::vector<std::string> weathers;
  std::vector<int> missions;
  std::vector<bool> comingSoon;
  int fieldWidth = 0;
  int fieldHeight = 0;
  // Set at the first attempt to read the size, even a failed one, so the catalogue is not asked
  // for again until the table is cleared.
  bool fieldRead = false;
};

WorldsTable g_table;

// The handle comes back empty when there is no resource manager, so callers test it before use.
Engine::cResourceHandle<Engine::cXML, Engine::ResourceRelease::KeepRegistered> loadXml(
    const std::string& name) {
  Engine::cResourceHandle<Engine::cXML, Engine::ResourceRelease::KeepRegistered> doc;
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    doc.adopt(resources->getXML(name));
  return doc;
}

// Missions of one world: the children of its world file's root element.
int countMissions(Engine::iXML* entry) {
  std::string path;
  Engine::parseString(path, entry->getAttributeUtf8("path"));
  if (path.empty()) return 0;
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  // The file manager is asked first, so an absent world file is never requested as a resource. The
  // decltype expression makes an empty handle of the same type, which the conditional needs for
  // its other arm.
  auto file = files && files->fileExists(path) ? loadXml(path) : decltype(loadXml(path))();
  if (!file) {
    Engine::debugPrint("(WW) worlds table: world file '%s' of '%s' not found", path.c_str(),
                       kCatalogue);
    return 0;
  }
  return file->getChildCount();
}

}  // namespace

// Assigning a fresh table also resets fieldRead, so the next loadWorldSize reads the size again.
void clearWorldsTable() { g_table = WorldsTable(); }

const char* worldsCatalogueName() { return kCatalogue; }

// Works in two passes. The first collects the numbers; the second finds each entry through
// findWorldNode, which turns the index into a number using those same numbers, so the passes
// cannot be merged as they stand.
void loadWorldsTable(cGameState*) {
  clearWorldsTable();
  auto catalogue = loadXml(kCatalogue);
  Engine::iXML* worlds = nullptr;
  if (!catalogue || !catalogue->getChild("worlds", worlds) || !worlds) return;
  const int count = worlds->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* entry = nullptr;
    // A skipped child takes no place in the table, so a table index may be smaller than the
    // child's position in the document.
    if (!worlds->getChildAt(i, entry, nullptr) || !entry) continue;
    unsigned number = 0;
    Engine::parseUInt(number, entry->getAttributeUtf8("world_number"));
    g_table.numbers.push_back(static_cast<int>(number));
  }
  // The lists are sized before the second pass, because it writes to them by index.
  const int size = static_cast<int>(g_table.numbers.size());
  g_table.holidays.assign(size, 0);
  g_table.missions.assign(size, 0);
  g_table.comingSoon.assign(size, false);
  for (int i = 0; i < size; ++i) {
    Engine::iXML* entry = findWorldNode(catalogue.get(), i);
    if (!entry) continue;
    Engine::parseUInt(g_table.holidays[i], entry->getAttributeUtf8("holiday_world"));
    std::string weather;
    Engine::parseString(weather, entry->getAttributeUtf8("weather_name"));
    g_table.weathers.push_back(weather);
    g_table.missions[i] = countMissions(entry);
    int soon = 0;
    Engine::parseInt(soon, entry->getAttributeUtf8("coming_soon"));
    // Only the value 1 marks a world as coming soon; any other number leaves it playable.
    g_table.comingSoon[i] = soon == 1;
  }
}

void loadWorldSize() {
  if (g_table.fieldRead) return;
  g_table.fieldRead = true;
  auto catalogue = loadXml(kCatalogue);
  if (!catalogue) return;
  Engine::cVector2 size;
  Engine::parseVector2(size, catalogue->getAttributeUtf8("world_size"));
  g_table.fieldWidth = truncateToInt(size.x);
  g_table.fieldHeight = truncateToInt(size.y);
}

// Gives 0 by 0 until loadWorldSize has read the catalogue.
void getWorldSize(int& width, int& height) {
  width = g_table.fieldWidth;
  height = g_table.fieldHeight;
}

int getWorldsTableCount() { return static_cast<int>(g_table.numbers.size()); }

// An index outside the table is clamped to its ends: with numbers 1, 2 and 5, index -1 gives 1 and
// index 3 gives 5. An empty table gives 0.
int getWorldNumber(const int& worldIndex) {
  if (g_table.numbers.empty()) return 0;
  if (worldIndex < 0) return g_table.numbers.front();
  const std::size_t i = static_cast<std::size_t>(worldIndex);
  return i < g_table.numbers.size() ? g_table.numbers[i] : g_table.numbers.back();
}

// The first match wins. Check for -1 before passing the result on: getWorldNumber would turn it
// into the first world.
int getWorldIndex(const int& worldNumber) {
  for (std::size_t i = 0; i < g_table.numbers.size(); ++i)
    if (g_table.numbers[i] == worldNumber) return static_cast<int>(i);
  return -1;
}

// The node must be the parent of the "worlds" element. When two entries share a number, the first
// in document order is returned.
Engine::iXML* findWorldNodeByNumber(Engine::iXML* node, const int& worldNumber) {
  Engine::iXML* worlds = nullptr;
  if (!node || !node->getChild("worlds", worlds) || !worlds) return nullptr;
  const int count = worlds->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* entry = nullptr;
    if (!worlds->getChildAt(i, entry, nullptr) || !entry) continue;
    unsigned number = 0;
    Engine::parseUInt(number, entry->getAttributeUtf8("world_number"));
    if (number == static_cast<unsigned>(worldNumber)) return entry;
  }
  return nullptr;
}

// Shares the clamping of getWorldNumber, so an index past the end finds the last world's node
// rather than none.
Engine::iXML* findWorldNode(Engine::iXML* catalogue, const int& worldIndex) {
  return findWorldNodeByNumber(catalogue, getWorldNumber(worldIndex));
}

// m_currentWorld is an index, so it is turned into a number before the search.
Engine::iXML* findCurrentWorldNode(Engine::iXML* node) {
  const cGameState* state = cGameState::getInstance();
  if (!state) return nullptr;
  return findWorldNodeByNumber(node, getWorldNumber(state->m_currentWorld));
}

std::string getWorldPath(Engine::iXML* worldNode) {
  if (!worldNode) return std::string();
  return std::string(worldNode->getAttributeUtf8("path"));
}

// Returns the catalogue's value as it was read, not just 0 or 1. An index past the end takes the
// last world's value.
unsigned isHolidayWorld(unsigned worldIndex) {
  if (g_table.holidays.empty()) return 0;
  return worldIndex < g_table.holidays.size() ? g_table.holidays[worldIndex]
                                              : g_table.holidays.back();
}

// Here an index past the end gives an empty name, not the last world's.
std::string getWeatherName(unsigned worldIndex) {
  return worldIndex < g_table.weathers.size() ? g_table.weathers[worldIndex] : std::string();
}

// Out of range means 0 missions; there is no clamping to the nearest world.
int getWorldMissionCount(int worldIndex) {
  if (worldIndex < 0 || static_cast<std::size_t>(worldIndex) >= g_table.missions.size()) return 0;
  return g_table.missions[worldIndex];
}

bool isWorldComingSoonInTable(int worldIndex) {
  if (worldIndex < 0 || static_cast<std::size_t>(worldIndex) >= g_table.comingSoon.size())
    return false;
  return g_table.comingSoon[worldIndex];
}
