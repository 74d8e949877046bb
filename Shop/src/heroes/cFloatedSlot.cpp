/*
 * Draws a hero slot that has a background sprite for each tower type. The sprites are loaded by
 * position from the "slots" element, setTowerNode() picks the one for the record's type, and
 * draw() paints it under the base slot. The collection page variant replaces the base drawing with
 * a plain background for an empty slot.
 */
#include "Shop/cFloatedSlot.h"

#include <algorithm>

#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Progress/cHeroTowerProperties.h"
#include "heroes/HeroRowLayout.h"

cFloatedSlot::cFloatedSlot(Engine::iXML* element)
    : cTowerHeroSlotBase(0, Engine::cVector2(0.0f, 0.0f), Engine::cVector2(0.0f, 0.0f)) {
  if (element) loadTypeSprites(element);
}

cFloatedSlot::~cFloatedSlot() {
  for (gfxSprite*& sprite : m_typeSprites) {
    delete sprite;
    sprite = nullptr;
  }
}

gfxSprite* cFloatedSlot::getTypeSprite(int type) const {
  // A type outside the table gives null, and drawCurrentSprite() then draws nothing.
  return type >= 0 && type < kTypeCount ? m_typeSprites[std::size_t(type)] : nullptr;
}

void cFloatedSlot::loadTypeSprites(Engine::iXML* element) {
  Engine::iXML* slots = heroes::childOf(element, "slots");
  if (!slots) return;
  const int count = std::min(slots->getChildCount(), kTypeCount);
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (!slots->getChildAt(i, child, nullptr) || !child) continue;
    auto* sprite = new gfxSprite(child);
    gfxSprite*& held = m_typeSprites[std::size_t(i)];
    // m_currentSprite only borrows from the table, so it is moved to the new sprite before the old
    // one is deleted; otherwise it would dangle after a reload.
    if (held == m_currentSprite) m_currentSprite = sprite;
    delete held;
    held = sprite;
  }
}

void cFloatedSlot::setTowerNode(cHeroTowerProperties* record) {
  cTowerHeroSlotBase::setTowerNode(record);
  // A null or empty record keeps the last sprite chosen.
  if (!record || record->m_type == -1) return;
  m_currentSprite = getTypeSprite(record->m_type);
}

void cFloatedSlot::drawCurrentSprite() {
  if (!m_currentSprite) return;
  m_currentSprite->setPosition(screenPosition());
  m_currentSprite->draw();
}

void cFloatedSlot::draw() {
  drawCurrentSprite();
  cTowerHeroSlotBase::draw();
}

cCollectionPageFloatedSlot::cCollectionPageFloatedSlot(Engine::iXML* element)
    : cFloatedSlot(element) {}

cCollectionPageFloatedSlot::~cCollectionPageFloatedSlot() = default;

void cCollectionPageFloatedSlot::draw() {
  drawCurrentSprite();
  const bool empty = !m_towerNode || m_towerNode->m_type == -1;
  if (empty && m_background) m_background->drawAt(screenPosition());
}
