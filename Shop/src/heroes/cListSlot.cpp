/*
 * Slots of the hero rows: each holds one button per tower type and shows the one that matches its
 * tower record. The record decides the current button, and hit test, press, hover and drawing all
 * go through that button; a slot without one falls back to its background. A press or release on a
 * button finds its slot through the listener data and writes the selection of the list in the
 * owning row. The deck and collection variants differ in where their buttons come from and in the
 * extra back sprite of the collection.
 */
#include "Shop/cListSlot.h"

#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Progress/cHeroTowerProperties.h"
#include "Shop/cTowersListControl.h"
#include "heroes/HeroRowLayout.h"

cListSlot::cListSlot(cTowersListControl* owner, std::int32_t id,
                     const Engine::cVector2& heroIconOffset, const Engine::cVector2& rankOffset)
    : cTowerHeroSlotBase(id, heroIconOffset, rankOffset), m_ownerRow(owner) {}

cListSlot::~cListSlot() {
  // The slot owns the buttons in the table; m_currentButton only points at one of them and is
  // never deleted itself.
  for (guiButtonEx*& button : m_typeButtons) {
    delete button;
    button = nullptr;
  }
}

guiButtonEx* cListSlot::getTypeButton(int type) const {
  return type >= 0 && type < kTypeCount ? m_typeButtons[std::size_t(type)] : nullptr;
}

void cListSlot::loadTypeButtons(Engine::iXML* element) {
  if (!element) return;
  // The position of a child is the tower type it stands for: the third child serves type 2. A
  // missing child skips its type and leaves any earlier button in place.
  for (int i = 0; i < kTypeCount; ++i) {
    Engine::iXML* child = nullptr;
    if (!element->getChildAt(i, child, nullptr) || !child) continue;
    auto* button = new guiButtonEx(i, child);
    button->addActionListener(kActionPress, onButtonPress, guiListenerData(this));
    button->addActionListener(kActionRelease, onButtonRelease, guiListenerData(this));
    guiButtonEx*& held = m_typeButtons[std::size_t(i)];
    // The slot's picture follows its replacement; a slot showing none (no
    // record yet, or an empty one) still shows none.
    if (held && held == m_currentButton) m_currentButton = button;
    // The old button goes only after m_currentButton has been moved off it, otherwise the slot
    // would draw and test freed memory.
    delete held;
    held = button;
  }
  // New buttons do not know where the slot stands, so a load after setPosition or setOrigin has to
  // place them again.
  placeButtons();
}

void cListSlot::placeButtons() {
  for (guiButtonEx* button : m_typeButtons) {
    if (!button) continue;
    button->setPosition(m_position);
    button->setOrigin(m_origin);
  }
}

void cListSlot::setTowerNode(cHeroTowerProperties* record) {
  cTowerHeroSlotBase::setTowerNode(record);
  // A null record returns before the picture is chosen and leaves the current button as it was; an
  // empty slot is expressed by a record of type -1.
  if (!record) return;
  // A type outside the table also gives null from getTypeButton, and the slot then behaves like an
  // empty one.
  m_currentButton = record->m_type == -1 ? nullptr : getTypeButton(record->m_type);
}

void cListSlot::setPosition(const Engine::cVector2& position) {
  m_position = position;
  placeButtons();
}

void cListSlot::setOrigin(const Engine::cVector2& origin) {
  m_origin = origin;
  placeButtons();
}

bool cListSlot::hitTest(const Engine::cVector2& point) {
  if (m_currentButton) return m_currentButton->hitTest(point);
  if (!m_background) return false;
  // The background is moved to the slot's place for the test only and put back after it, because
  // the row gives the same sprite to each slot it adds.
  const Engine::cVector2 saved = *m_background->getPosition();
  m_background->setPosition(screenPosition());
  const bool inside = m_background->containsPointScaled(point, 1.0f, 1.0f);
  m_background->setPosition(saved);
  return inside;
}

bool cListSlot::setPressed(bool down) {
  // An empty slot has nothing to press and answers false.
  return m_currentButton ? m_currentButton->setPressed(down) : false;
}

void cListSlot::setHovered(bool hovered) {
  // Remembered even when there is no button to pass it on to.
  m_hovered = hovered;
  if (m_currentButton) m_currentButton->setHovered(hovered);
}

void cListSlot::draw() {
  if (m_currentButton) m_currentButton->draw();
  cTowerHeroSlotBase::draw();
}

void cListSlot::onButtonPress(guiObject* button) {
  auto* slot = reinterpret_cast<cListSlot*>(button->getData(kActionPress, onButtonPress));
  if (!slot || !slot->m_ownerRow || !slot->m_ownerRow->getList()) return;
  // Written straight into the list, without the scrolling that setSelectedIndex adds, so the row
  // does not move under the pointer. The index is the one addSlot gave this slot.
  slot->m_ownerRow->getList()->m_selected = slot->m_listIndex;
}

void cListSlot::onButtonRelease(guiObject* button) {
  auto* slot = reinterpret_cast<cListSlot*>(button->getData(kActionRelease, onButtonRelease));
  if (!slot || !slot->m_ownerRow || !slot->m_ownerRow->getList()) return;
  slot->m_ownerRow->getList()->m_selected = -1;
}

// cHeroDeckTowerSlot ---------------------------------------------------------------

cHeroDeckTowerSlot::cHeroDeckTowerSlot(cTowersListControl* owner, std::int32_t id,
                                       Engine::iXML* slots, const Engine::cVector2& heroIconOffset,
                                       const Engine::cVector2& rankOffset)
    : cListSlot(owner, id, heroIconOffset, rankOffset) {
  loadTypeButtons(slots);
}

cHeroDeckTowerSlot::~cHeroDeckTowerSlot() = default;

// cHeroCollectionTowerSlot -----------------------------------------------------------

cHeroCollectionTowerSlot::cHeroCollectionTowerSlot(cTowersListControl* owner, std::int32_t id,
                                                   Engine::iXML* world,
                                                   const Engine::cVector2& heroIconOffset,
                                                   const Engine::cVector2& rankOffset)
    : cListSlot(owner, id, heroIconOffset, rankOffset) {
  Engine::iXML* slots = heroes::childOf(world, "slots");
  // Without the "slots" element the slot gets neither buttons nor a back sprite.
  if (!slots) return;
  loadTypeButtons(slots);
  m_backSprite = new gfxSprite(world, "back");
}

cHeroCollectionTowerSlot::~cHeroCollectionTowerSlot() { delete m_backSprite; }

void cHeroCollectionTowerSlot::draw() {
  // The sprite's own position serves as an offset from the slot: loaded at (4, 6) in a slot at
  // (100, 50), it is drawn at (104, 56), behind everything else.
  if (m_backSprite) m_backSprite->drawAt(*m_backSprite->getPosition() + screenPosition());
  cListSlot::draw();
}
