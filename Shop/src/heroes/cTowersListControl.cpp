/*
 * Keeps one row of hero tower slots: it reads the row's settings for the current world, rebuilds
 * the slots from the game state and answers questions about selection and landing places. Loading
 * comes first, since a rebuild needs both the list and the stored configuration node. A rebuild
 * can be requested through a flag and then happens before the list's next update; until then the
 * row hands out no floating copy, as its slots may be out of date. The list's selection has two
 * uses: the tower the player picked and, during a drag, the slot a drop would land in.
 */
#include "Shop/cTowersListControl.h"

#include <algorithm>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Shop/cFloatedSlot.h"
#include "Shop/cListSlot.h"
#include "heroes/HeroRowLayout.h"

// cSelectionModifiedListControl ------------------------------------------------

cSelectionModifiedListControl::cSelectionModifiedListControl(std::int32_t id, Engine::iXML* node,
                                                             cTowersListControl* owner)
    : guiExtendedList(id, node), m_owner(owner) {}

std::int32_t cSelectionModifiedListControl::update(float elapsed) {
  // The base update may run handlers that destroy this list. The local shared pointer keeps the
  // flag readable afterwards, and no member may be touched before it has been checked.
  const std::shared_ptr<bool> alive = m_alive;
  const std::int32_t result = guiExtendedList::update(elapsed);
  if (!*alive) return result;
  // A one-time request: when the owner's flag is down, the selection is dropped after the base
  // update, so that update cannot set it again, and the flag goes up.
  if (m_owner && !m_owner->isSelectionCleared()) {
    m_owner->setSelectionCleared(true);
    m_selected = -1;
  }
  return result;
}

// cTowersListControl --------------------------------------------------------------

cTowersListControl::~cTowersListControl() {
  delete m_floatedBackground;
  delete m_emptySlotSprite;
  delete m_list;
}

void cTowersListControl::draw() {
  if (m_list) m_list->draw();
}

void cTowersListControl::update(float elapsed) {
  // Before the list's own update, so the list handles input on rebuilt slots and not on outdated
  // ones.
  refreshIfNeeded();
  if (m_list) m_list->update(elapsed);
}

void cTowersListControl::refreshIfNeeded() {
  if (!m_needsRefresh) return;
  refresh();
  m_needsRefresh = false;
}

void cTowersListControl::alignToParent(const Engine::cVector2& parentCentre,
                                       const int* parentSize) {
  if (!m_list || m_parentAnchor == -1) return;
  // Starts from the position read at load, not the current one, so repeated calls on a layout
  // change do not add up.
  Engine::cVector2 p = m_listPosition;
  const int anchor = m_parentAnchor;
  resolveAnchor(&anchor, parentCentre, parentSize, &p.x, &p.y);
  m_list->setPosition(p);
}

void cTowersListControl::load(Engine::iXML* node) {
  Engine::iXML* world = findWorldNodeByNumber(node, int(heroes::currentWorldNumber()));
  if (!world) return;
  if (Engine::iXML* settings = heroes::childOf(world, "slots_settings")) {
    Engine::parseUIntW(m_slotsTotal, settings->getAttribute("slots_total"));
    Engine::parseUIntW(m_slotsInUse, settings->getAttribute("slots_in_use"));
    // More slots to buy than the game keeps flags for is a damaged number
    // (a negative one reads as a huge one): the deck offers none to buy and
    // reports no share of its slots filled.
    const unsigned most = unsigned(cGameState::kMaxAdditionalHeroSlots);
    // The first comparison protects the unsigned subtraction: a total of 2 with 3 in use would
    // otherwise wrap round to 4294967295 and look like a huge surplus.
    if (m_slotsTotal > m_slotsInUse && m_slotsTotal - m_slotsInUse > most) {
      Engine::debugPrint("(WW) slots_total %u is more than %u slots above slots_in_use %u; "
                         "no slot is offered to buy",
                         m_slotsTotal, most, m_slotsInUse);
      m_slotsTotal = 0;
    }
  }
  if (Engine::iXML* list = heroes::childOf(world, "list")) {
    delete m_list;
    m_list = new cSelectionModifiedListControl(1, list, this);
    Engine::parseIntW(m_parentAnchor, list->getAttribute("relative_parent_anchor"));
    // Kept unaligned, as the starting point for every later alignToParent.
    m_listPosition = m_list->getPosition();
  }
  if (Engine::iXML* floated = heroes::childOf(world, "floated_slot")) {
    delete m_floatedBackground;
    m_floatedBackground = new gfxSprite(floated, "background");
  }
  loadStoredSlots();
  // The setting counts only the slots given from the start. With slots_in_use 3 and a stored count
  // of 2, five slots are usable; a negative stored count adds nothing. The limit above was checked
  // before this addition.
  m_slotsInUse += unsigned(std::max(getStoredCount(), 0));
  // The slot sprite, offsets and size have to be in place before refresh builds slots with them.
  loadSlotProto(world);
  loadWorld(world);
  // Set before refresh, which does nothing without it. The node is kept, not copied, and
  // createFloatedSlot reads it later, so it must outlive the row's use.
  m_config = node;
  refresh();
}

void cTowersListControl::refresh() {
  if (!m_list || !m_config) return;
  // Saved as an index, so after the rebuild the same place is selected, whatever tower now stands
  // there. If no slots could be added, the index is not put back.
  const int selected = m_list->m_selected;
  m_list->clearItems();
  cGameState* game = cGameState::getInstance();
  if (!game || !addSlots(*game)) return;
  m_list->m_selected = selected;
}

void cTowersListControl::addSlot(cListSlot* slot, cHeroTowerProperties* record) {
  slot->setTowerNode(record);
  slot->setBackground(m_emptySlotSprite);
  // Taken before the slot is added, so it equals the slot's place in the list: 0 for the first, 3
  // for the fourth. The press handler selects by this number.
  slot->setListIndex(m_list->getItemCount());
  m_list->addItem(slot);
}

void cTowersListControl::loadSlotProto(Engine::iXML* world) {
  Engine::iXML* proto = heroes::childOf(world, "tower_icon_proto");
  if (!proto) return;
  delete m_emptySlotSprite;
  m_emptySlotSprite = new gfxSprite(proto, "slot");
  m_rankOffset = heroes::readVector(proto, "rank_delta", m_rankOffset);
  m_heroIconOffset = heroes::readVector(proto, "rank_icon_delta", m_heroIconOffset);
  m_slotSize = heroes::readVector(proto, "slot_size", m_slotSize);
}

int cTowersListControl::dropItemAt(const Engine::cVector2& point) {
  return m_list ? m_list->findDropItem(point, m_slotSize) : -1;
}

bool cTowersListControl::pickTowerAt(const Engine::cVector2& point,
                                     const cHeroTowerProperties* tower,
                                     cHeroTowerProperties& displaced) {
  if (!m_list || !tower) return false;
  // With 4 usable slots, indexes 0 to 3 take a tower and 4 is refused. A refusal leaves displaced
  // and the row untouched.
  const int index = dropItemAt(point);
  // Only a usable slot takes a tower (not a button after them).
  if (index == -1 || index >= int(m_slotsInUse)) return false;
  // The exchange comes before the rebuild, so that the new slots already show its result.
  displaced = takeTowerFromSlot(index, tower);
  refresh();
  return true;
}

void cTowersListControl::markDropPosition(const Engine::cVector2& point) {
  if (!m_list) return;
  // A point over no slot gives -1, which takes the landing mark away again.
  setSelectedIndex(dropItemAt(point));
}

void cTowersListControl::resetSelection(bool, const cHeroTowerProperties&) {
  // The rebuild must come first, because refresh puts the old selection back and would undo the
  // clearing below.
  refresh();
  if (m_list) {
    m_list->m_selected = -1;
    m_list->scrollToSelected();
  }
}

// This version stores no tower: it selects the slot and reports an empty record as the displaced
// one.
cHeroTowerProperties cTowersListControl::takeTowerFromSlot(int index, const cHeroTowerProperties*) {
  setSelectedIndex(index);
  return cHeroTowerProperties();
}

cCollectionPageFloatedSlot* cTowersListControl::createFloatedSlot() {
  // Slots awaiting their rebuild may show records that have moved.
  if (!m_list || m_needsRefresh) return nullptr;
  const int selected = m_list->m_selected;
  // Items past the usable slots, such as a button after them, give no copy even when selected.
  if (selected < 0 || unsigned(selected) >= m_slotsInUse) return nullptr;
  auto* slot = dynamic_cast<cListSlot*>(m_list->getItem(selected));
  cHeroTowerProperties* record = slot ? slot->getTowerNode() : nullptr;
  if (!record) return nullptr;
  // The picture comes from the world the tower belongs to, which need not be the current world the
  // row was loaded for.
  Engine::iXML* world = findWorldNodeByNumber(m_config, int(record->m_world));
  Engine::iXML* floated = heroes::childOf(world, "floated_slot");
  if (!floated) return nullptr;
  // The caller owns the copy; the record and the background sprite set on it stay with others.
  auto* copy = new cCollectionPageFloatedSlot(floated);
  copy->setTowerNode(record);
  copy->setBackground(m_floatedBackground);
  return copy;
}

bool cTowersListControl::selectionHoldsTower() const {
  if (!m_list || m_needsRefresh) return false;
  const int selected = m_list->m_selected;
  if (selected < 0 || unsigned(selected) >= m_slotsInUse) return false;
  auto* slot = dynamic_cast<cListSlot*>(m_list->getItem(selected));
  return slot && slot->getTowerNode();
}

Engine::cVector2 cTowersListControl::getItemCenter(int index) {
  if (!m_list) return Engine::cVector2(0.0f, 0.0f);
  const Engine::cVector2 half = m_slotSize * 0.5f;
  // With the list's corner at (200, 50) and slots of 80 by 100, the result is (240, 100). This
  // gives a row without a slot at hand a point to aim a move at.
  if (index == -1) {
    // The list's own screen position: where its first item stands unscrolled.
    const cRect& area = m_list->getScissorRect();
    return Engine::cVector2(area.left, area.top) + half;
  }
  guiObject* item = m_list->getItem(index);
  if (!item) return Engine::cVector2(0.0f, 0.0f);
  return item->getOrigin() + item->getPosition() + half;
}

int cTowersListControl::getListState() const { return m_list ? m_list->getDragState() : kNoList; }

int cTowersListControl::getSelectedIndex() const { return m_list ? m_list->m_selected : -1; }

void cTowersListControl::setSelectedIndex(int index) {
  if (!m_list) return;
  m_list->m_selected = index;
  // Scrolls as well, so a landing mark set during a drag is brought into view.
  m_list->scrollToSelected();
}
