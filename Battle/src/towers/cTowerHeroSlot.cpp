/*
 * Shows one slot of the hero deck through a set of price buttons, one per tower type.
 * loadPriceButtons() makes the buttons, setTowerNode() picks the one for the slot's tower, and
 * pressing, hovering, hit testing and drawing go to it. The current and preview pointers borrow
 * from m_priceButtons, so they must be moved or cleared when a button is replaced. Without a
 * current button the slot counts as empty and falls back to its background.
 */
#include "Battle/towers/cTowerHeroSlot.h"

#include <vector>

#include "Engine/iXML.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/cTowersHierarchy.h"

namespace {
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
}  // namespace

void cTowerHeroSlotPublic::setPosition(const Engine::cVector2& position) {
  if (m_current) m_current->setPosition(position);
}

cTowerHeroSlot::cTowerHeroSlot(std::int32_t id, const Engine::cVector2& heroIconOffset,
                               const Engine::cVector2& rankIconOffset)
    : cTowerHeroSlotBase(id, heroIconOffset, rankIconOffset) {}

cTowerHeroSlot::~cTowerHeroSlot() {
  for (cTowerHeroSlotPublic*& button : m_priceButtons) {
    delete button;
    button = nullptr;
  }
}

// The order of the children gives the type: the first belongs to type 0. A second call replaces
// the buttons one by one, and types beyond the children given keep what they had. Without trees
// for the world the price is 0.
void cTowerHeroSlot::loadPriceButtons(Engine::iXML* slots, int worldNumber) {
  if (!slots) return;
  Engine::parseFloatW(m_depth, slots->getAttribute("deep"));
  std::vector<Engine::iXML*> children;
  for (int i = 0, n = slots->getChildCount(); i < n; ++i) {
    Engine::iXML* child = nullptr;
    if (slots->getChildAt(i, child, nullptr) && child) children.push_back(child);
  }
  const cTowersHierarchy* trees = getTowersHierarchy(unsigned(worldNumber));
  for (int type = 0; type < kTowerTypes && type < int(children.size()); ++type) {
    auto* button = new cTowerHeroSlotPublic(m_id, children[std::size_t(type)]);
    button->setPrice(trees ? trees->getHeroTowerPrice(unsigned(type)) : 0);
    cTowerHeroSlotPublic* old = m_priceButtons[type];
    // A choice of the old button moves to its successor; no choice stays none
    // (an empty slot or no preview must not turn into this type's button).
    if (old && m_currentPriceButton == old) m_currentPriceButton = button;
    if (old && m_previewPriceButton == old) m_previewPriceButton = button;
    m_priceButtons[type] = button;
    delete old;
  }
  // A button that went away with no successor leaves no dangling choice.
  if (m_currentPriceButton && !getPriceButton(m_towerNode ? m_towerNode->m_type : -1))
    m_currentPriceButton = nullptr;
  setBackgroundAnchor(m_backgroundAnchor);
}

// A null record changes nothing. Otherwise the current button stays null unless the type is in
// range and its tree exists, so a bad record is drawn as an empty slot and cannot be pressed.
void cTowerHeroSlot::setTowerNode(cHeroTowerProperties* record) {
  if (!record) return;
  cTowerHeroSlotBase::setTowerNode(record);
  m_currentPriceButton = nullptr;
  // A record from a damaged profile or save may name any type: no button
  // stands for it, so it behaves as an empty slot.
  if (record->m_type < 0 || record->m_type >= kTowerTypes) {
    m_rankIcon = m_heroIcon = nullptr;
    return;
  }
  // A type whose tree the record's world lacks shows no button either.
  if (!findRootNode(*record)) return;
  m_currentPriceButton = m_priceButtons[record->m_type];
}

void cTowerHeroSlot::setBackgroundAnchor(std::int32_t anchor) {
  cTowerHeroSlotBase::setBackgroundAnchor(anchor);
  // Slots whose world has fewer tower kinds have fewer buttons.
  for (cTowerHeroSlotPublic* button : m_priceButtons)
    if (button && button->getCurrentVisual()) button->getCurrentVisual()->setAnchor(anchor);
}

// Called before the button is hit, pressed or drawn, since the slot may have moved in the
// meantime. The slot's origin goes into the position and the button's own origin is zeroed, or an
// old one would be added on top.
void cTowerHeroSlot::placeButton(cTowerHeroSlotPublic* button) {
  if (!button || !button->getCurrentVisual()) return;
  button->getCurrentVisual()->setAnchor(m_backgroundAnchor);
  button->setOrigin(Engine::cVector2(0.0f, 0.0f));
  button->setPosition(m_position + m_origin);
}

bool cTowerHeroSlot::hitTest(const Engine::cVector2& pointer) {
  if (m_currentPriceButton) {
    placeButton(m_currentPriceButton);
    return m_currentPriceButton->hitTest(pointer);
  }
  if (!m_background) return false;
  // The background is put in place for the test and then set back, because draw() passes its point
  // to drawAt() instead.
  const Engine::cVector2 saved = *m_background->getPosition();
  m_background->setPosition(m_origin + m_position);
  const bool inside = m_background->containsPointScaled(pointer, 1.0f, 1.0f);
  m_background->setPosition(saved);
  return inside;
}

bool cTowerHeroSlot::setPressed(bool pressed) {
  if (!m_currentPriceButton) return false;
  placeButton(m_currentPriceButton);
  return m_currentPriceButton->setPressed(pressed);
}

void cTowerHeroSlot::setHovered(bool hovered) {
  m_hovered = hovered;
  if (m_currentPriceButton) m_currentPriceButton->setHovered(hovered);
}

void cTowerHeroSlot::setPrice(std::int32_t price) {
  if (m_currentPriceButton) m_currentPriceButton->setPrice(price);
}

void cTowerHeroSlot::getIconPoint(Engine::cVector2* out) {
  if (!out) return;
  Engine::cVector2 p = m_position;
  if (m_background) {
    // The slot's anchor is lent to the background for this one calculation. m_origin is added
    // after it and so is not anchored.
    const std::int32_t anchor = *m_background->getAnchor();
    m_background->setAnchor(m_backgroundAnchor);
    m_background->applyAnchor(p);
    m_background->setAnchor(anchor);
  }
  *out = p + m_origin;
}

// Hiding the price also disables the button, while the slot itself stays enabled.
void cTowerHeroSlot::setPricesHidden(bool hidden) {
  if (m_currentPriceButton) {
    m_currentPriceButton->m_enabled = !hidden;
    m_currentPriceButton->setShowPrice(!hidden);
  }
  m_enabled = true;
}

void cTowerHeroSlot::selectPreview(int type) {
  m_previewPriceButton = getPriceButton(type);
  if (m_previewPriceButton) m_previewPriceButton->setShowPrice(false);
}

void cTowerHeroSlot::draw() {
  const Engine::cVector2 q = m_position + m_origin;
  // A preview takes the place of everything else, the rank and hero icons included.
  if (m_previewPriceButton) {
    placeButton(m_previewPriceButton);
    m_previewPriceButton->draw();
    return;
  }
  const bool empty = !m_towerNode || m_currentPriceButton == nullptr;
  if (empty) {
    if (m_background) m_background->drawAt(q);
    return;
  }
  placeButton(m_currentPriceButton);
  m_currentPriceButton->draw();
  if (m_rankIcon) {
    const Engine::cVector2 r = iconPoint(q, m_rankIconOffset);
    m_rankIcon->setFrame(m_towerNode->m_sublevel);
    m_rankIcon->setColor(kOpaqueWhite);
    // The point r is used as it stands, so the anchor is 0 for the drawing and is put back after
    // it.
    const std::int32_t anchor = *m_rankIcon->getAnchor();
    m_rankIcon->setAnchor(0);
    m_rankIcon->drawAt(r);
    m_rankIcon->setAnchor(anchor);
  }
  // Depth 0 is the root of the type's tree, which gets no hero icon.
  if (m_towerNode->m_depth > 0 && m_heroIcon) {
    const Engine::cVector2 h = iconPoint(q, m_heroIconOffset);
    m_heroIcon->drawAt(h);
    if (m_frameIcon) m_frameIcon->drawAt(h);
  }
}
