// The hero deck of the towers bar. Buttons are made again at every rebuild
// from the game state's deck; the battle's copy (m_properties) is what goes
// back to the deck when the battle ends, so hero towers used in a battle
// return to their slots.
#include "Battle/towers/cHeroSlots.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Battle/cSaveReader.h"
#include "Battle/towers/cBuyHeroSlotsDlg.h"
#include "Battle/towers/cHeroTowerSlotAdditional.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerHeroSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iFile.h"
#include "Engine/iXML.h"
#include "Events/Notifications/cNotification.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/Currencies.h"
#include "Progress/GameStateKey.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorial.h"
#include "Progress/cTutorialManager.h"

namespace {

// The achievement that follows how many deck slots the player owns.
constexpr int kDeckAchievement = 10;
// Longest hero-tower record a save may hold; more means the file is damaged.
constexpr std::int32_t kMaxRecordLength = std::int32_t(cHeroTowerProperties::kMaxRecordText);

// A static inside the function, so it is ready at first use and shared by all decks. It is empty
// until setBankPageOpener() is called, so it must be tested before a call.
std::function<void(const char*)>& bankPageOpener() {
  static std::function<void(const char*)> opener;
  return opener;
}

// Key of "hero_towers_additional" in the game state's key table.
constexpr unsigned kAdditionalSlotsKey = 8;

const char* additionalKey() { return getGameStateKeyName(kAdditionalSlotsKey); }

// The string holds one digit and one space for each extra slot, as in "0 1 0 ", where '1' means
// bought. Without a game state it is empty.
std::string additionalFlags() {
  const cGameState* state = cGameState::getInstance();
  if (!state) return std::string();
  const char* flags = state->getStringValue(additionalKey(), "");
  return flags ? flags : "";
}

// Flag k of the string; a flag the string lacks is not bought.
bool flagBought(const std::string& flags, int k) {
  // Flag k sits at character 2k. In "0 1 " flag 1 is at index 2 and bought, while flag 2 would be
  // at index 4, past the end, and counts as not bought.
  const std::size_t at = std::size_t(k) * 2;
  return at < flags.size() && flags[at] == '1';
}

// Lowest byte first whatever the machine: 258 is written as 2, 1, 0, 0. The unsigned cast keeps
// the shift well defined for negative values.
void writeInt(Engine::iFile* file, std::int32_t value) {
  std::uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = std::uint8_t(std::uint32_t(value) >> (8 * i));
  file->write(bytes, 4);
}

// A short read gives false and leaves *value unchanged.
bool readInt(Engine::iFile* file, std::int32_t* value) {
  std::uint8_t bytes[4] = {};
  if (file->read(bytes, 4) != 4) return false;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(bytes[i]) << (8 * i);
  *value = std::int32_t(v);
  return true;
}

int currentWorldNumber() {
  const cGameState* state = cGameState::getInstance();
  return state ? getWorldNumber(state->m_currentWorld) : 0;
}

}  // namespace

cHeroSlots::cHeroSlots(Engine::iXML* layout)
    : m_manager(std::make_unique<guiManager>()), m_layout(layout) {
  if (layout) m_layoutHandle.share(layout->asXml());
  m_buyByStars = std::make_unique<cBuyHeroSlotsByStars>(this);
  m_buyByCoins = std::make_unique<cBuyHeroSlotsByCoins>(this);
  m_notEnough = std::make_unique<cNotEnoughDlg>(this);
  // Has to run before the next two lines: it sets m_slotsTotal, which sizes m_properties, and the
  // positions that rebuild() uses. The size of m_properties is also the record count that saves
  // are compared with.
  loadHero(heroElement());
  m_properties.assign(std::size_t(m_slotsTotal), cHeroTowerProperties());
  rebuild();
}

cHeroSlots::~cHeroSlots() {
  cGameState* state = cGameState::getInstance();
  // The game state may hold the address of m_properties, given in reloadFromGameState(); it is
  // withdrawn before that vector is destroyed.
  if (state) state->setBattleHeroSlots(nullptr);
  // Buttons point into m_shown: they go first.
  m_manager.reset();
}

void cHeroSlots::setBankPageOpener(std::function<void(const char* page)> opener) {
  bankPageOpener() = std::move(opener);
}

// Depends on the world being played, so the deck's look and slot counts come from that world's
// part of the layout.
Engine::iXML* cHeroSlots::heroElement() const {
  Engine::iXML* world = findWorldNodeByNumber(m_layout, currentWorldNumber());
  Engine::iXML* hero = nullptr;
  if (!world || !world->getChild("hero", hero)) return nullptr;
  return hero;
}

// Without a hero element, or without its "slots_settings", the slot counts keep the values they
// had.
void cHeroSlots::loadHero(Engine::iXML* hero) {
  if (!hero) return;
  Engine::iXML* child = nullptr;
  if (hero->getChild("slot", child) && child) m_slotSprite = std::make_unique<gfxSprite>(child);
  Engine::parseVector2W(m_startPos, hero->getAttribute("start_pos"));
  Engine::parseVector2W(m_visibleOffset, hero->getAttribute("visible_offset"));
  Engine::parseVector2W(m_iconsDelta, hero->getAttribute("icons_delta"));
  Engine::parseVector2W(m_rankDelta, hero->getAttribute("rank_delta"));
  Engine::parseVector2W(m_rankIconDelta, hero->getAttribute("rank_icon_delta"));
  Engine::parseInt(m_anchor, hero->getAttributeUtf8("anchor"));
  Engine::iXML* settings = nullptr;
  if (!hero->getChild("slots_settings", settings) || !settings) return;
  int total = 1, inUse = 1;
  Engine::parseInt(total, settings->getAttributeUtf8("slots_total"));
  Engine::parseInt(inUse, settings->getAttributeUtf8("slots_in_use"));
  // A count below 1 would divide by zero in the progress; the data's counts
  // are kept within what a save may carry.
  m_slotsTotal = std::clamp(total, 1, kMaxSlots);
  // Limited by the total just computed, so m_slotsTotal - m_slotsInUse, the number of extra slots
  // for sale, cannot be negative.
  m_slotsInUse = std::clamp(inUse, 0, m_slotsTotal);
  cGameState* state = cGameState::getInstance();
  // The flags are written only when there are none yet, so earlier purchases survive. With 6 slots
  // in total and 4 in use, the new string is "0 0 ".
  if (state && additionalFlags().empty()) {
    std::string flags;
    for (int i = m_slotsInUse; i < m_slotsTotal; ++i) flags += "0 ";
    state->setStringValue(additionalKey(), flags.c_str());
  }
  m_slotCount = std::min(m_slotsInUse + boughtExtraSlots(), m_slotsTotal);
}

int cHeroSlots::boughtExtraSlots() {
  const std::string flags = additionalFlags();
  int bought = 0;
  // Steps by two to land on the digits and skip the spaces between them.
  for (std::size_t at = 0; at < flags.size(); at += 2)
    if (flags[at] == '1') ++bought;
  return bought;
}

bool cHeroSlots::inManagement() const {
  const cGameState* state = cGameState::getInstance();
  return state && state->m_heroManagement;
}

// Deck buttons have the ids 1 to m_slotCount. The buy buttons added by rebuild() are numbered
// above that, so the range check already turns them away.
cTowerHeroSlot* cHeroSlots::slotButton(int id) const {
  if (id < 1 || id > m_slotCount) return nullptr;
  return dynamic_cast<cTowerHeroSlot*>(m_manager->getObject(id));
}

// Makes all buttons anew from the game state, so a button pointer obtained earlier must not be
// used after this call. Outside management only filled slots are shown; in management empty slots
// and buy buttons appear as well.
void cHeroSlots::rebuild() {
  m_slotCount = std::min(m_slotsInUse + boughtExtraSlots(), m_slotsTotal);
  // The old buttons point into m_shown, so they go before it is filled again.
  m_manager->clear();
  cGameState* state = cGameState::getInstance();
  const bool management = inManagement();
  const int n = management ? m_slotsTotal : usedSlotCount();
  // Shifts the start so that the last of n buttons lands on m_startPos. With a start of 400, a
  // delta of 30 and 3 buttons, they stand at 340, 370 and 400.
  Engine::cVector2 point = m_startPos - m_iconsDelta * float(n - 1);

  // Reserved once: the buttons keep pointers into it.
  m_shown.assign(std::size_t(m_slotCount), cHeroTowerProperties());
  std::vector<unsigned> unsaid;
  for (int i = 1; i <= m_slotCount; ++i) {
    cHeroTowerProperties& record = m_shown[std::size_t(i - 1)];
    // A copy: changing the shown record does not change the deck.
    if (state) record = *state->getSlotHeroTower(i);
    Engine::iXML* world = findWorldNodeByNumber(m_layout, int(record.m_world));
    Engine::iXML* slots = nullptr;
    if (!world || !world->getChild("slots", slots)) slots = nullptr;
    // A world the layout has no slots for: the slot stays, showing no tower,
    // as an empty slot does.
    if (!slots && m_worldsWithoutSlots.insert(record.m_world).second)
      unsaid.push_back(record.m_world);
    auto* button = new cTowerHeroSlot(i, m_rankIconDelta, m_rankDelta);
    button->loadPriceButtons(slots, int(record.m_world));
    button->setBackground(m_slotSprite.get());
    button->setBackgroundAnchor(m_anchor);
    button->setTowerNode(&record);
    button->setPosition(point);
    button->setPricesHidden(management);
    m_manager->addObject(button);
    // No price button means there is no tower to show. Outside management such a slot is hidden
    // and the point does not move on, so the filled slots close up without gaps.
    const bool empty = button->getCurrentPriceButton() == nullptr;
    if (empty && !management)
      button->m_visible = false;
    else
      point = point + m_iconsDelta;
  }

  reportWorldsWithoutSlots(unsaid);

  Engine::iXML* hero = management ? heroElement() : nullptr;
  if (hero) {
    const std::string flags = additionalFlags();
    int flag = 0;
    // k counts the buttons and flag names the slot each one sells, and the two drift apart once a
    // flag is bought. With flags "1 0 0 " and two slots left, the buttons get flags 1 and 2 but
    // the ids m_slotCount + 1 and + 2.
    for (int k = 0; k < m_slotsTotal - m_slotCount; ++k, ++flag) {
      while (flagBought(flags, flag)) ++flag;
      auto* buy = new cHeroTowerSlotAdditional(m_slotCount + 1 + k, hero, kAdditionalButton, flag);
      buy->addActionListener("release", &cHeroSlots::onBuyButtonReleased,
                             reinterpret_cast<guiListenerData>(this));
      buy->setAnchor(m_anchor);
      buy->setPosition(point);
      m_manager->addObject(buy);
      point = point + m_iconsDelta;
    }
    if (cNotification* notifications = getNotifications())
      notifications->setAchievementProgress(kDeckAchievement,
                                            float(m_slotCount) * 100.0f / float(m_slotsTotal));
  }
  // The new buttons know only their place within the deck, so the deck's own position is applied
  // once they all exist.
  m_manager->setOriginAll(m_position);
}

// Gets only worlds not reported before, since rebuild() remembers them in m_worldsWithoutSlots;
// otherwise each rebuild would repeat the warning.
void cHeroSlots::reportWorldsWithoutSlots(const std::vector<unsigned>& worlds) {
  if (worlds.empty()) return;
  std::string list;
  for (const unsigned world : worlds) list += (list.empty() ? "" : ", ") + std::to_string(world);
  Engine::debugPrint(
      "(WW) cHeroSlots: '%s' has no slots for world%s %s; %s deck slots show no tower",
      cTowersBarV1::kLayoutPath, worlds.size() > 1 ? "s" : "", list.c_str(),
      worlds.size() > 1 ? "their" : "its");
}

// Static listener: the deck comes back as the data registered in rebuild(), and a sender that is
// not a buy button is ignored.
void cHeroSlots::onBuyButtonReleased(guiObject* button) {
  auto* owner =
      reinterpret_cast<cHeroSlots*>(button->getData("release", &cHeroSlots::onBuyButtonReleased));
  if (auto* buy = dynamic_cast<cHeroTowerSlotAdditional*>(button)) buy->purchase(owner);
}

void cHeroSlots::draw() { m_manager->draw(); }

void cHeroSlots::setPosition(const Engine::cVector2& position) {
  // Remembered because rebuild() and dropTowerOnSlot() have to place new content at the same
  // origin.
  m_position = position;
  m_manager->setOriginAll(position);
}

int cHeroSlots::usedSlotCount() const {
  cGameState* state = cGameState::getInstance();
  if (!state) return 0;
  int used = 0;
  for (int i = 1; i <= m_slotCount; ++i) {
    const auto& deck = state->getDeck();
    auto it = deck.find(i);
    // A slot the deck does not list and one with type -1 both count as empty.
    if (it != deck.end() && it->second.m_type != -1) ++used;
  }
  return used;
}

bool cHeroSlots::noDialogOpen() const {
  return !m_buyByStars->m_visible && !m_buyByCoins->m_visible && !m_notEnough->m_visible;
}

void cHeroSlots::updateTutorials() {
  cTutorialManager* tutorials = getTutorialManager();
  if (!tutorials) return;
  const bool allFilled = usedSlotCount() == m_slotCount;
  tutorials->setTutorialAvailable(cTutorialManager::kCollection, allFilled);
  // The slot lesson needs a full deck and at least one slot still unbought.
  const bool buyable = allFilled && m_slotCount < m_slotsTotal;
  tutorials->setTutorialAvailable(cTutorialManager::kHeroSlots, buyable);
  if (!buyable) return;
  cTutorial* step = tutorials->isTutorialActive(cTutorialManager::kHeroSlots)
                        ? tutorials->findTutorial(cTutorialManager::kHeroSlots)
                        : tutorials->startTutorial(cTutorialManager::kHeroSlots);
  // The stage is only ever raised here, so calling this at each update does not set a later stage
  // back.
  if (step && step->getStage() < 1) step->setStage(1);
}

// Returns the tower type of the pressed deck slot, or -1 for no press. An open dialog or disabled
// input stops the buttons from being updated at all.
std::int32_t cHeroSlots::update(float elapsed) {
  updateTutorials();
  if (!noDialogOpen() || !m_inputEnabled) return -1;
  m_pressedWorldNumber = -1;
  const std::int32_t a = m_manager->update(elapsed, nullptr);
  cTowerHeroSlot* button = slotButton(a);
  if (!button || !button->getTowerNode()) return -1;
  const cHeroTowerProperties* record = button->getTowerNode();
  m_pressedWorldNumber = std::int32_t(record->m_world);
  // The slot number is stored negated, so slot 3 becomes -3.
  if (cGameState* state = cGameState::getInstance()) state->m_draggedHeroSlot = -a;
  // For an empty slot this is -1 as well, which the caller cannot tell from no press.
  return record->m_type;
}

// Writes the battle's copy over the deck. The copy starts out as blank records, so
// reloadFromGameState() has to fill it first or the deck would be emptied.
void cHeroSlots::storeToGameState(bool doRebuild) {
  if (cGameState* state = cGameState::getInstance())
    for (int i = 0; i < m_slotCount && i < int(m_properties.size()); ++i)
      state->setSlotHeroTower(i + 1, m_properties[std::size_t(i)]);
  if (doRebuild) rebuild();
}

void cHeroSlots::reloadFromGameState() {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  for (int i = 0; i < m_slotCount && i < int(m_properties.size()); ++i)
    m_properties[std::size_t(i)] = *state->getSlotHeroTower(i + 1);
  // Only a filled copy may stand for the deck in the profile.
  state->setBattleHeroSlots(&m_properties);
}

// Only previews the tower on the slot under the point; the deck itself is not changed. The loop
// goes on after a hit so that previews left on the other slots are cleared.
bool cHeroSlots::dropTowerOnSlot(cTowerBase* tower, const Engine::cVector2& point) {
  if (!tower) return false;
  cGameState* state = cGameState::getInstance();
  const bool management = inManagement();
  bool found = false;
  for (int id = 1; id <= m_slotCount; ++id) {
    cTowerHeroSlot* button = slotButton(id);
    if (!button) continue;
    if (found || !button->hitTest(point)) {
      button->selectPreview(-1);
      continue;
    }
    found = true;
    const int world = int(tower->getHeroProperties().m_world);
    Engine::iXML* node = findWorldNodeByNumber(m_layout, world);
    Engine::iXML* slots = nullptr;
    // The slot may have been built for another world, so the buttons of the tower's own world are
    // loaded before its type is previewed. Without such a layout the existing buttons stay.
    if (node && node->getChild("slots", slots) && slots) button->loadPriceButtons(slots, world);
    cHeroTowerProperties& record = m_shown[std::size_t(id - 1)];
    if (state) record = *state->getSlotHeroTower(id);
    button->setTowerNode(&record);
    button->setBackground(m_slotSprite.get());
    button->setBackgroundAnchor(m_anchor);
    button->setPricesHidden(management);
    button->setOrigin(m_position);
    button->selectPreview(tower->getType());
  }
  return found;
}

// Swaps the tower on the field with the slot's content, in management only. An empty slot hands
// back an empty record in the same way.
bool cHeroSlots::placeTowerInSlot(cTowerBase* tower, const Engine::cVector2& point) {
  if (!inManagement() || !tower) return false;
  for (int id = 1; id <= m_slotCount; ++id) {
    cTowerHeroSlot* button = slotButton(id);
    if (!button || !button->hitTest(point)) continue;
    cGameState* state = cGameState::getInstance();
    // The tower is gone after the swap: its record is taken first.
    const cHeroTowerProperties moved = tower->getHeroProperties();
    // Read before the slot is overwritten below; this record is what replaces the tower on the
    // field.
    const cHeroTowerProperties held = state ? *state->getSlotHeroTower(id) : cHeroTowerProperties();
    if (cTowersManager* towers = cTowersManager::getInstance()) towers->replaceTower(tower, held);
    if (state) state->setSlotHeroTower(id, moved);
    rebuild();
    m_towerPlaced = true;
    // The loop must not go on: rebuild() has just replaced the buttons it was walking through.
    return true;
  }
  return false;
}

cTowerHeroSlot* cHeroSlots::heroTowerAt(const Engine::cVector2& point) const {
  cTowerHeroSlot* slot = slotAt(point);
  const cHeroTowerProperties* hero = slot ? slot->getTowerNode() : nullptr;
  // Visible empty slots exist in management, so the type is checked besides the slot itself.
  return hero && hero->m_type >= 0 ? slot : nullptr;
}

cTowerHeroSlot* cHeroSlots::slotAt(const Engine::cVector2& point) const {
  for (int id = 1; id <= m_slotCount; ++id) {
    cTowerHeroSlot* slot = slotButton(id);
    // A hidden empty slot stands at the same point as the button after it, so without the
    // visibility test it could be found instead of the filled one.
    if (slot && slot->m_visible && slot->hitTest(point)) return slot;
  }
  return nullptr;
}

// Gives the first visible button that sells for stars, and only while the lesson waits for it;
// otherwise null.
guiObject* cHeroSlots::lessonBuyButton() const {
  if (!cHeroTowerSlotAdditional::lessonWaits()) return nullptr;
  for (guiObject* object : m_manager->getObjects()) {
    auto* buy = dynamic_cast<cHeroTowerSlotAdditional*>(object);
    if (buy && buy->m_visible && buy->getOffer() == cHeroTowerSlotAdditional::kByStars) return buy;
  }
  return nullptr;
}

void cHeroSlots::getFirstSlotPosition(Engine::cVector2* out) {
  // With no slots, *out keeps the value the caller gave it.
  if (m_slotCount >= 1) getSlotPosition(1, out);
}

bool cHeroSlots::getSlotPosition(int slot, Engine::cVector2* out) {
  cTowerHeroSlot* button = slotButton(slot);
  if (!button || !out) return false;
  button->getIconPoint(out);
  return true;
}

// Stars are checked before the offer opens: at a price of 10, 9 stars bring up the shortage dialog
// and 10 the purchase. flagIndex travels through the dialog and comes back in completePurchase().
void cHeroSlots::offerSlotForStars(std::int32_t price, std::int32_t flagIndex) {
  const cGameState* state = cGameState::getInstance();
  if (state && state->getStars() < price) {
    m_notEnough->prepare(price, cBuyHeroSlotsDlgBase::kStars);
    m_notEnough->open();
    return;
  }
  m_buyByStars->setSlotIndex(flagIndex);
  m_buyByStars->prepare(price, cBuyHeroSlotsDlgBase::kStars);
  m_buyByStars->open();
}

// The balance is not compared here; a shortage of coins shows only in completePurchase(), which
// then opens the bank page.
void cHeroSlots::offerSlotForCoins(std::int32_t price, std::int32_t flagIndex) {
  m_buyByCoins->setSlotIndex(flagIndex);
  m_buyByCoins->prepare(price, cBuyHeroSlotsDlgBase::kCoins);
  m_buyByCoins->open();
}

// Does the paying for both currencies, in a fixed order: check balance and flag, spend, record the
// slot, save, rebuild. Each check comes before spend(), so a refused purchase costs nothing.
void cHeroSlots::completePurchase(int currency, std::int32_t price, std::int32_t flagIndex) {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  const bool stars = currency == cBuyHeroSlotsDlgBase::kStars;
  const ePlayerCurrency paidWith = stars ? ePlayerCurrency::kStars : ePlayerCurrency::kCoins;
  // A negative price is handled like a shortage, so it can never add to the balance.
  if (price < 0 || currency::balance(paidWith) < price) {
    if (bankPageOpener()) bankPageOpener()(stars ? "conversion_page" : "buy_page");
    return;
  }
  const int extras = m_slotsTotal - m_slotsInUse;
  // Already bought, or a flag the data does not have: nothing to sell.
  std::string flags = additionalFlags();
  if (flagIndex < 0 || flagIndex >= extras || !cGameState::isAdditionalHeroSlotIndex(flagIndex) ||
      flagBought(flags, flagIndex))
    return;
  if (!currency::spend(paidWith, price)) return;
  // Flags the string lacks are added as not bought before this one is set.
  while (flags.size() < std::size_t(extras) * 2) flags += "0 ";
  state->setStringValue(additionalKey(), flags.c_str());
  state->unlockAdditionalHeroSlot(flagIndex, m_slotsTotal);
  m_slotCount = std::min(m_slotCount + 1, m_slotsTotal);
  // Paid and unlocked: kept in the profile before the new slot is shown.
  state->saveGame();
  rebuild();
  // The lesson is about buying with stars, so a coin purchase leaves it as it is.
  if (!stars) return;
  if (cTutorialManager* tutorials = getTutorialManager()) {
    if (tutorials->isTutorialActive(cTutorialManager::kHeroSlots))
      if (cTutorial* step = tutorials->findTutorial(cTutorialManager::kHeroSlots))
        if (step->getStage() != 2) step->setStage(2);
    tutorials->markTutorialShown(cTutorialManager::kHeroSlots);
  }
}

// Save stream ------------------------------------------------------------------

void cHeroSlots::save(Engine::iFile* file) {
  // Writes the count and then one record per slot, taken from the game state's deck and not from
  // m_properties. A slot missing from the deck is written as a blank record, so the count still
  // matches.
  if (!file) return;
  cGameState* state = cGameState::getInstance();
  writeInt(file, std::int32_t(m_properties.size()));
  for (std::size_t i = 1; i <= m_properties.size(); ++i) {
    cHeroTowerProperties record;
    if (state) {
      const auto& deck = state->getDeck();
      auto it = deck.find(int(i));
      if (it != deck.end()) record = it->second;
    }
    record.save(file);
  }
}

// Reads the section without changing anything. The count must equal this deck's total, so a save
// made with another number of slots is refused.
bool cHeroSlots::check(cSaveReader& reader) const {
  std::int32_t count = 0;
  if (!reader.readInt(count) || count != std::int32_t(m_properties.size())) return reader.fail();
  for (std::int32_t i = 0; i < count; ++i) {
    std::string text;
    if (!reader.readString(text, std::size_t(kMaxRecordLength))) return false;
  }
  return true;
}

void cHeroSlots::restore(Engine::iFile* file) {
  if (!file) return;
  std::int32_t count = 0;
  if (!readInt(file, &count) || count != std::int32_t(m_properties.size())) return;
  // All records are read before the first is applied, so a file that ends early or holds a bad
  // length leaves the deck untouched.
  std::vector<std::string> records;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t length = 0;
    // Tested before the string is allocated, so a damaged length cannot ask for a huge block.
    if (!readInt(file, &length) || length < 0 || length > kMaxRecordLength) return;
    std::string text(std::size_t(length), '\0');
    if (length > 0 && file->read(text.data(), std::uint32_t(length)) != std::uint32_t(length))
      return;
    records.push_back(std::move(text));
  }
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  for (std::int32_t i = 0; i < count; ++i) {
    cHeroTowerProperties record;
    // An empty text stands for an empty slot, which the default record already describes.
    if (!records[std::size_t(i)].empty()) record.fromString(records[std::size_t(i)].c_str());
    state->setSlotHeroTower(i + 1, record);
  }
  // The copy stays as the mission started: the towers in play go back to
  // their slots when the battle ends.
  rebuild();
}
