#include "Progress/cSuppliesControl.h"

#include <algorithm>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Progress/GameStateKey.h"
#include "Progress/Supplies.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"

namespace {

constexpr const char* kSuppliesFile = "common/suppliescontrol.xml";
// The tutorial that explains supplies, made available when one is unlocked.
constexpr int kSuppliesTutorial = 9;

const char* const kSupplyNames[cSuppliesControl::kTypeCount] = {
    "auto_repair",     "resurrection", "security_strike", "god_hand",      "freeze",
    "level_up_to_max", "newby_chest",  "warrior_chest",   "veteran_chest", "elite_chest"};

bool validType(int type) { return type >= 0 && type < cSuppliesControl::kTypeCount; }

// The counter's name, or null (logged) for a type that has none.
const char* counterName(int type) {
  return getGameStateKeyName(suppliesType2Const(static_cast<unsigned>(type)));
}

}  // namespace

cSuppliesControl::cSuppliesControl() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return;
  Engine::cResourceHandle<Engine::cXML> doc;
  doc.adopt(resources->getXML(kSuppliesFile));
  if (!doc) return;
  int count = doc->getChildCount();
  if (count > kTypeCount) {
    Engine::debugPrint("(WW) cSuppliesControl: %d prices, only the first %d are read", count,
                       kTypeCount);
    count = kTypeCount;
  }
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (doc->getChildAt(i, child, nullptr) && child)
      Engine::parseUInt(m_prices[i], child->getAttributeUtf8("price_buy"));
  }
}

const std::uint32_t* cSuppliesControl::getPrice(int type) const {
  if (!validType(type)) {
    Engine::debugPrint("(WW) cSuppliesControl: no price for supply type %d", type);
    return nullptr;
  }
  return &m_prices[type];
}

bool cSuppliesControl::isSupplyUnlocked(int type) const {
  cGameState* state = cGameState::getInstance();
  const char* name = validType(type) ? counterName(type) : nullptr;
  if (!state || !name) return false;
  return state->getIntValue(name, -1) != -1;
}

const char* getSupplyName(int type) { return validType(type) ? kSupplyNames[type] : nullptr; }

int getSupplyTypeByName(const std::string& name) {
  for (int type = 0; type < cSuppliesControl::kTypeCount; ++type)
    if (name == kSupplyNames[type]) return type;
  return cSuppliesControl::kTypeCount;
}

unsigned suppliesType2Const(unsigned type) {
  if (type < static_cast<unsigned>(cSuppliesControl::kTypeCount))
    return GameStateKeys::kFirstSupply + type;
  Engine::debugPrint("(EE) ERROR: suppliesType2Const - no has Supplies:%d", static_cast<int>(type));
  return GameStateKeys::kCount;
}

int suppliesConst2Type(const unsigned* keyIndex) {
  if (keyIndex && *keyIndex >= GameStateKeys::kFirstSupply &&
      *keyIndex < GameStateKeys::kFirstSupply + 6)
    return static_cast<int>(*keyIndex - GameStateKeys::kFirstSupply);
  return 6;
}

int getSupplyCount(int type) {
  cGameState* state = cGameState::getInstance();
  const char* name = counterName(type);
  if (!state || !name) return 0;
  return std::max(state->getIntValue(name, 0), 0);
}

void addSupplyCount(int type, int delta) {
  cGameState* state = cGameState::getInstance();
  const char* name = counterName(type);
  if (!state || !name) return;
  // A counter below 0 would read as locked (-1) or as a debt.
  state->setIntValue(name, std::max(saturatingAdd(state->getIntValue(name, 0), delta), 0));
}

void unlockSupply(int type) {
  cGameState* state = cGameState::getInstance();
  const char* name = counterName(type);
  if (!state || !name) return;
  if (cTutorialManager* tutorials = getTutorialManager())
    tutorials->setTutorialAvailable(kSuppliesTutorial, true);
  // Unlocking a type the player already holds keeps what was bought.
  if (state->getIntValue(name, -1) < 0) state->setIntValue(name, 0);
  state->saveGame();
}
