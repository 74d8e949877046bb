/*
 * Manages the deck row: usable hero slots first, then buttons that sell the extra ones. The total
 * and usable counts decide how many of each addSlots() creates, and loadStoredSlots() writes the
 * flag list that tells which extras are bought. Dropping a tower writes it into the game state's
 * slot, and resetSelection() writes the replacement there when the move is committed.
 */
#include "Shop/cHeroDeck.h"

#include <algorithm>
#include <string>

#include "Engine/iXML.h"
#include "Events/Notifications/cNotification.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Progress/GameStateKey.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Shop/cAdditionalSlotInHeroDeck.h"
#include "Shop/cListSlot.h"
#include "Battle/towers/cSlotAvailability.h"
#include "heroes/HeroRowLayout.h"

namespace {
// An extra-slot count beyond this comes from broken data; no list is written.
constexpr unsigned kMaxExtraSlots = cGameState::kMaxAdditionalHeroSlots;
}  // namespace

cHeroDeck::cHeroDeck() : m_slotAvailability(std::make_unique<cSlotAvailability>()) {}
cHeroDeck::~cHeroDeck() = default;

void cHeroDeck::loadStoredSlots() {
  cGameState* game = cGameState::getInstance();
  // A list that already exists is left alone, since writing a new one would erase the bought
  // flags.
  if (!game || !heroes::storedSlotFlags().empty()) return;
  // More usable than total slots leaves no extra slot to list.
  const unsigned extra = m_slotsInUse < m_slotsTotal ? m_slotsTotal - m_slotsInUse : 0u;
  std::string flags;
  // With 6 slots in total and 4 usable this writes "0 0 ", two extras not yet bought.
  for (unsigned i = 0; i < std::min(extra, kMaxExtraSlots); ++i) flags += "0 ";
  game->setStringValue(getGameStateKeyName(GameStateKeys::kHeroTowersAdditional), flags.c_str());
}

int cHeroDeck::getStoredCount() { return heroes::countBoughtFlags(heroes::storedSlotFlags()); }

int cHeroDeck::getUnboughtSlotIndex(int k) {
  // The bought slots come first in the flag list, so unbought ones are counted from there: with 1
  // bought, k of 0 and 1 give indices 1 and 2, and only index 1 is on sale.
  return cAdditionalSlotInHeroDeck::getBoughtSlotsCount() + k;
}

bool cHeroDeck::addSlots(cGameState& game) {
  // Deck slots in the game state are numbered from 1, while the list's items are indexed from 0.
  for (unsigned slot = 1; slot <= m_slotsInUse; ++slot) {
    cHeroTowerProperties* record = game.getSlotHeroTower(int(slot));
    Engine::iXML* world = findWorldNodeByNumber(m_config, int(record->m_world));
    Engine::iXML* slots = heroes::childOf(world, "slots");
    if (!slots) return false;
    addSlot(new cHeroDeckTowerSlot(this, std::int32_t(slot), slots, m_heroIconOffset, m_rankOffset),
            record);
  }

  const unsigned extra = m_slotsInUse < m_slotsTotal ? m_slotsTotal - m_slotsInUse : 0u;
  // The ids continue after the usable slots, so the whole row has one running numbering.
  std::int32_t id = std::int32_t(m_slotsInUse) + 1;
  for (unsigned k = 0; k < extra; ++k, ++id) {
    Engine::iXML* world = findWorldNodeByNumber(m_config, int(heroes::currentWorldNumber()));
    Engine::iXML* additional = heroes::childOf(world, "additional_slot");
    if (!additional) return false;
    auto* button =
        new cAdditionalSlotInHeroDeck(id, additional, "slot", getUnboughtSlotIndex(int(k)));
    button->addActionListener(kActionRelease, cAdditionalSlotInHeroDeck::onRelease,
                              guiListenerData(this));
    m_list->addItem(button);
  }

  reportSlotsProgress();
  return true;
}

void cHeroDeck::reportSlotsProgress() {
  cNotification* notifications = getNotifications();
  // No slots at all: there is no share to report.
  if (!notifications || m_slotsTotal == 0) return;
  const float percent = float(m_slotsInUse) * 100.0f / float(m_slotsTotal);
  // With 4 of 6 slots usable this reports about 66.7. The clamp matters when more slots are usable
  // than the total.
  notifications->setAchievementProgress(kSlotsAchievement, std::clamp(percent, 0.0f, 100.0f));
}

void cHeroDeck::update(float elapsed) {
  refreshIfNeeded();
  // Items from m_slotsInUse on are sale buttons without a hero, so a selection there is dropped.
  if (m_list && m_list->m_selected >= int(m_slotsInUse)) m_list->m_selected = -1;
  cTowersListControl::update(elapsed);
}

int cHeroDeck::getDropIndex() {
  if (!m_list) return -1;
  // Finds the first empty usable slot, where a type of -1 marks empty; -1 is returned when the
  // deck is full.
  for (unsigned i = 0; i < m_slotsInUse; ++i) {
    auto* slot = dynamic_cast<cListSlot*>(m_list->getItem(int(i)));
    cHeroTowerProperties* record = slot ? slot->getTowerNode() : nullptr;
    if (record && record->m_type == -1) return int(i);
  }
  return -1;
}

cHeroTowerProperties cHeroDeck::takeTowerFromSlot(int index, const cHeroTowerProperties* tower) {
  cGameState* game = cGameState::getInstance();
  if (!game || !tower || index < 0) return cHeroTowerProperties();
  setSelectedIndex(index);
  // Copied first: the tower may be a record of the game state itself.
  const cHeroTowerProperties copy = *tower;
  // The list index is turned into the slot number, so index 0 writes slot 1.
  return game->setSlotHeroTower(index + 1, copy);
}

void cHeroDeck::resetSelection(bool commit, const cHeroTowerProperties& replacement) {
  cGameState* game = cGameState::getInstance();
  if (!m_list || !game) return;
  const int selected = m_list->m_selected;
  // The bound keeps a selected sale button from being treated as a hero slot. A replacement of
  // type -1 leaves the slot empty, and getDropIndex() can then offer it again.
  if (commit && selected >= 0 && unsigned(selected) < m_slotsInUse)
    game->setSlotHeroTower(selected + 1, replacement);
  cTowersListControl::resetSelection(commit, replacement);
}
