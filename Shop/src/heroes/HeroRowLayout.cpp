/*
 * Helpers shared by the hero rows for reading XML nodes, the current world and the stored slot
 * flags; each copes with a missing node or game state by returning a neutral value.
 */
#include "heroes/HeroRowLayout.h"

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Progress/GameStateKey.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"

namespace heroes {

namespace {
}

Engine::iXML* childOf(Engine::iXML* node, const char* name) {
  Engine::iXML* child = nullptr;
  if (!node || !node->getChild(name, child)) return nullptr;
  return child;
}

unsigned currentWorldNumber() {
  cGameState* game = cGameState::getInstance();
  if (!game) return 0;
  const int number = getWorldNumber(game->m_currentWorld);
  // A negative number would wrap to a huge unsigned one, so it becomes 0.
  return number > 0 ? unsigned(number) : 0u;
}

Engine::cVector2 readVector(Engine::iXML* node, const char* name, Engine::cVector2 fallback) {
  if (!node) return fallback;
  Engine::parseVector2W(fallback, node->getAttribute(name));
  return fallback;
}

int countBoughtFlags(const std::string& flags) {
  int bought = 0;
  // Steps by two to skip the blanks: "1 1 0 " is read at 0, 2 and 4 and gives 2.
  for (std::size_t at = 0; at < flags.size(); at += 2) bought += flags[at] == '1';
  return bought;
}

std::string storedSlotFlags() {
  cGameState* game = cGameState::getInstance();
  if (!game) return std::string();
  const char* text = game->getStringValue(getGameStateKeyName(GameStateKeys::kHeroTowersAdditional), "");
  // Building a std::string from a null pointer is undefined, hence the test.
  return text ? std::string(text) : std::string();
}

}  // namespace heroes
