#include "Progress/cSuppliesControl.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "Engine/CheckedNumber.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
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

// What each type costs when the file gives no usable price for it: the prices
// the game ships with.
constexpr std::uint32_t kDefaultPrices[cSuppliesControl::kTypeCount] = {20, 35,  30,  40,  25,
                                                                        50, 60, 120, 250, 500};
// No supply is given away (a price of 0), and none costs more coins than a
// player could ever hold in a sane economy.
constexpr long long kMaxPrice = 1000000;

bool validType(int type) { return type >= 0 && type < cSuppliesControl::kTypeCount; }

// The counter's name, or null (logged) for a type that has none.
const char* counterName(int type) {
  return getGameStateKeyName(suppliesType2Const(static_cast<unsigned>(type)));
}

}  // namespace

cSuppliesControl::cSuppliesControl() {
  std::copy(std::begin(kDefaultPrices), std::end(kDefaultPrices), std::begin(m_prices));
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return;
  Engine::cResourceHandle<Engine::cXML> doc;
  doc.adopt(resources->getXML(kSuppliesFile));
  const int count = doc ? doc->getChildCount() : 0;
  if (count == 0) {
    // Missing (the resource manager has said so), empty or unreadable.
    Engine::debugPrint("(WW) '%s' gives no prices; the built-in supply prices are used",
                       kSuppliesFile);
    return;
  }
  bool given[kTypeCount] = {};
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (!doc->getChildAt(i, child, nullptr) || !child) continue;
    // An entry is the supply it names; one without a name is the supply of
    // its place in the file.
    const std::string_view name = child->getAttributeUtf8("name");
    const int type = name.empty() ? i : getSupplyTypeByName(std::string(name));
    if (name.empty() && type == kTypeCount)
      Engine::debugPrint("(WW) cSuppliesControl: %d prices, only the first %d are read", count,
                         kTypeCount);
    if (type >= kTypeCount) {
      if (!name.empty())
        Engine::debugPrint("(WW) '%s': entry %d names no supply ('%s'); it is left out",
                           kSuppliesFile, i, Engine::logExcerpt(name).c_str());
      continue;
    }
    if (given[type]) {
      Engine::debugPrint("(WW) '%s': entry %d prices %s again; the first price is kept",
                         kSuppliesFile, i, kSupplyNames[type]);
      continue;
    }
    given[type] = true;
    const std::string where = "'" + std::string(kSuppliesFile) + "' " + kSupplyNames[type] +
                              " price_buy";
    const std::string_view text = child->getAttributeUtf8("price_buy");
    if (text.empty())
      Engine::debugPrint("(WW) %s not given; %u is used", where.c_str(), kDefaultPrices[type]);
    m_prices[type] = static_cast<std::uint32_t>(
        Engine::readCheckedInteger(text, 1, kMaxPrice, kDefaultPrices[type], where));
  }
  // The supplies the file leaves out, in one line: a cut file leaves out many.
  std::string names, prices;
  int missing = 0;
  for (int type = 0; type < kTypeCount; ++type) {
    if (given[type]) continue;
    if (missing++ > 0) names += ", ", prices += ", ";
    names += kSupplyNames[type];
    prices += std::to_string(kDefaultPrices[type]);
  }
  if (missing > 0)
    Engine::debugPrint("(WW) '%s' gives no price for %s; %s %s used", kSuppliesFile,
                       names.c_str(), prices.c_str(), missing == 1 ? "is" : "are");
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
