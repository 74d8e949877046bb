/*
 * Manages the row of heroes in the collection, where a dropped tower is inserted between others
 * instead of replacing one. A drop goes from pickTowerAt() through insertPositionAt() to
 * takeTowerFromSlot(), which changes the game state and asks for a rebuild; resetSelection() later
 * removes or replaces the selected record. The stored additional count and m_slotsInUse are
 * changed together, and addSlots() relies on the latter to create the slots.
 */
#include "Shop/cHeroCollection.h"

#include <algorithm>

#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gui/widgets/guiText.h"
#include "Progress/GameStateKey.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Shop/cListSlot.h"
#include "Widgets/TextFormat.h"
#include "heroes/HeroRowLayout.h"

namespace {

const char* additionalKey() { return getGameStateKeyName(GameStateKeys::kHeroTowersInCollectionAdditional); }

std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }
}  // namespace

cHeroCollection::~cHeroCollection() { delete m_caption; }

void cHeroCollection::loadWorld(Engine::iXML* world) {
  if (Engine::iXML* caption = heroes::childOf(world, "caption")) {
    delete m_caption;
    m_caption = new guiText(0, caption);
    // Pattern and position are kept as loaded, because refresh() overwrites the text and
    // alignToParent() the position. Working from the widget's own values would lose the "%d" and
    // add up offsets.
    m_captionPattern = m_caption->getText();
    m_captionPosition = m_caption->getPosition();
  }
}

int cHeroCollection::getStoredCount() {
  cGameState* game = cGameState::getInstance();
  return game ? game->getIntValue(additionalKey(), 0) : 0;
}

void cHeroCollection::alignToParent(const Engine::cVector2& parentCentre, const int* parentSize) {
  cTowersListControl::alignToParent(parentCentre, parentSize);
  if (!m_caption || m_parentAnchor == -1) return;
  Engine::cVector2 p = m_captionPosition;
  const int anchor = m_parentAnchor;
  resolveAnchor(&anchor, parentCentre, parentSize, &p.x, &p.y);
  m_caption->setPosition(p);
}

void cHeroCollection::refresh() {
  if (m_list && m_config && m_caption) {
    // The pattern comes from data: only its first "%d" is filled in.
    std::wstring text = m_captionPattern;
    const std::size_t at = text.find(L"%d");
    if (at != std::wstring::npos)
      text.replace(at, 2, widen(substituteIntegers("%d", {std::int64_t(m_slotsInUse)})));
    m_caption->setText(text);
  }
  cTowersListControl::refresh();
}

bool cHeroCollection::addSlots(cGameState& game) {
  for (unsigned p = 0; p < m_slotsInUse; ++p) {
    cHeroTowerProperties* record = game.getCollectionHeroTower(p);
    // The records must cover m_slotsInUse; a gap stops the build, with the slots added so far
    // still in the list.
    if (!record) return false;
    Engine::iXML* world = findWorldNodeByNumber(m_config, int(record->m_world));
    // List ids start at 1 while collection positions start at 0.
    addSlot(new cHeroCollectionTowerSlot(this, std::int32_t(p) + 1, world, m_heroIconOffset,
                                         m_rankOffset),
            record);
  }
  return true;
}

void cHeroCollection::draw() {
  // Until the rebuild the slots may show records that moved or went.
  if (!m_needsRefresh) cTowersListControl::draw();
  if (m_caption) m_caption->draw();
}

// The last item's index; an empty list gives -1, as a missing one does.
int cHeroCollection::getDropIndex() { return m_list ? m_list->getItemCount() - 1 : -1; }

int cHeroCollection::insertPositionAt(const Engine::cVector2& point) {
  if (m_list->getItemCount() == 0) return 0;
  const int nearest = m_list->findNearestItem(point, m_slotSize);
  guiObject* item = m_list->getItem(nearest);
  if (!item) return -1;
  // The item's middle decides the side. With a slot width of 100 and a left edge at 200 the middle
  // is 250, so for item 2 a point at 260 gives position 3 and one at 240 gives 2.
  const float centreX = item->getOrigin().x + item->getPosition().x + m_slotSize.x * 0.5f;
  return point.x > centreX ? nearest + 1 : nearest;
}

void cHeroCollection::markDropPosition(const Engine::cVector2& point) {
  if (!m_list) return;
  if (!m_list->getScissorRect().containsPoint(point)) {
    // Outside the visible area no slot is marked, so an old marker doesn't linger.
    setSelectedIndex(-1);
    return;
  }
  const int position = insertPositionAt(point);
  if (position == -1) return;
  setSelectedIndex(position);
}

bool cHeroCollection::pickTowerAt(const Engine::cVector2& point, const cHeroTowerProperties* tower,
                                  cHeroTowerProperties& displaced) {
  if (!m_list || !tower) return false;
  if (!m_list->getScissorRect().containsPoint(point) && !m_acceptOutside) return false;
  // Permission to drop outside the list is good for one drop and is used up here, even if no
  // position is found.
  m_acceptOutside = false;
  const int position = insertPositionAt(point);
  if (position == -1) return false;
  displaced = takeTowerFromSlot(position, tower);
  m_needsRefresh = true;
  return true;
}

cHeroTowerProperties cHeroCollection::takeTowerFromSlot(int index,
                                                        const cHeroTowerProperties* tower) {
  cGameState* game = cGameState::getInstance();
  if (!m_list || !game || !tower) return cHeroTowerProperties();
  const int count = int(game->getCollectionSize());
  // An index of -1 or one past the end means append: with 5 records, 9 becomes 5.
  if (index == -1 || index > count) index = count;
  // The tower may itself be a record of the collection, and inserting could move it, so a copy is
  // passed.
  const cHeroTowerProperties copy = *tower;
  game->insertCollectionHeroTower(unsigned(index), copy);
  game->addIntValue(additionalKey(), 1);
  ++m_slotsInUse;
  setSelectedIndex(index);
  // Insertion pushes no tower out, so the displaced record is always an empty one.
  return cHeroTowerProperties();
}

void cHeroCollection::resetSelection(bool commit, const cHeroTowerProperties& replacement) {
  cGameState* game = cGameState::getInstance();
  if (!m_list || !game) return;
  const int selected = m_list->m_selected;
  if (commit && selected >= 0 && unsigned(selected) < game->getCollectionSize()) {
    game->removeCollectionHeroTower(unsigned(selected));
    // An empty replacement means that the hero left the collection, so the counts drop. Otherwise
    // the new record takes the same position and the size stays the same.
    if (replacement.m_type == -1) {
      if (game->getIntValue(additionalKey(), 0) > 0) {
        game->addIntValue(additionalKey(), -1);
        if (m_slotsInUse > 0) --m_slotsInUse;
      }
    } else {
      game->insertCollectionHeroTower(unsigned(selected), replacement);
    }
  }
  m_needsRefresh = false;
  cTowersListControl::resetSelection(commit, replacement);
}
