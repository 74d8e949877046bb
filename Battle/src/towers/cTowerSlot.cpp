/*
 * Draws a tower's price button and accepts a press while the player has the money for it. load()
 * reads the extra price pictures and the font for a price out of reach, and setPrice() keeps that
 * font's text in step. The money is asked of the game state anew at every press and draw, so the
 * slot needs no notice when it changes.
 */
#include "Battle/towers/cTowerSlot.h"

#include <sstream>

#include "Engine/cRect.h"
#include "Engine/cSoundResource.h"
#include "Engine/iSoundManager.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/cGlow.h"
#include "Progress/cGameState.h"

cTowerSlot::cTowerSlot(std::int32_t id, Engine::iXML* node) : cPriceButton(id, node) {
  m_showPrice = true;
  // The base constructor cannot reach this class's load() through a virtual call, so it is called
  // here for the additional parts.
  cTowerSlot::load(node);
}

cTowerSlot::~cTowerSlot() {
  delete m_priceSpriteDisabled;
  delete m_priceSprite;
  delete m_priceDisabledFont;
}

void cTowerSlot::load(Engine::iXML* node) {
  m_trackAffordability = false;
  if (!node) return;
  Engine::iXML* child = nullptr;
  if (node->getChild("price_disabled", child)) {
    delete m_priceDisabledFont;
    m_priceDisabledFont = new gfxFont(child);
  }
  if (node->getChild("price_sprite", child)) {
    delete m_priceSprite;
    m_priceSprite = new gfxSprite(child);
  }
  if (node->getChild("price_sprite_disabled", child)) {
    delete m_priceSpriteDisabled;
    m_priceSpriteDisabled = new gfxSprite(child);
  }
}

// Money equal to the price is enough; without a game state the slot counts as affordable.
bool cTowerSlot::isAffordable() const {
  const cGameState* state = cGameState::getInstance();
  return !state || state->getMoney() >= m_price;
}

// True is returned for an accepted press alone. A release gives false, and so does a press without
// the money, which makes no sound and changes nothing.
bool cTowerSlot::setPressed(bool pressed) {
  if (!isAffordable()) return false;
  m_pressed = pressed;
  if (pressed) {
    if (m_clickSound) {
      if (Engine::iSoundManager* sounds = Engine::iSoundManager::getInstance())
        sounds->playSoundResource(m_clickSound.get());
    }
    updateVisual();
    return true;
  }
  updateVisual();
  return false;
}

std::int32_t cTowerSlot::getAnchor() { return m_current ? *m_current->getAnchor() : 0; }

void cTowerSlot::setPrice(std::int32_t price) {
  cPriceButton::setPrice(price);
  if (!m_priceDisabledFont) return;
  std::wostringstream text;
  text << m_priceDisabledFont->getLocalizedText(m_stringBefore.c_str()) << m_price
       << m_priceDisabledFont->getLocalizedText(m_stringAfter.c_str());
  m_priceDisabledFont->setText(text.str().c_str());
}

void cTowerSlot::draw() {
  const bool affordable = isAffordable();
  // The flag is lowered just for the drawing, so guiButton::draw() meets a slot out of reach as
  // disabled, and it is raised again at the end.
  m_enabled = affordable;
  if (m_trackAffordability) updateVisual();
  // The glow lights the slot's picture only, as on every price button: added
  // to the price tag and its text alike it would wash the price out at the
  // peak of every pulse.
  if (m_priceGlow) m_priceGlow->beginDraw();
  guiButton::draw();
  if (m_priceGlow) m_priceGlow->endDraw();
  if (m_current) {
    const Engine::cVector2 p = anchoredVisualPosition();
    if (m_showPrice) {
      if (m_priceText) m_priceText->drawAt(p + *m_priceText->getPosition());
      if (affordable) {
        if (m_priceSprite) m_priceSprite->drawAt(p + *m_priceSprite->getPosition());
        if (m_priceText) m_priceText->drawAt(p + *m_priceText->getPosition());
      } else {
        if (m_priceSpriteDisabled)
          m_priceSpriteDisabled->drawAt(p + *m_priceSpriteDisabled->getPosition());
        // Stands where the normal price text has its place, so it needs m_priceText for the
        // position.
        if (m_priceDisabledFont && m_priceText)
          m_priceDisabledFont->drawAt(p + *m_priceText->getPosition());
      }
    }
  }
  m_enabled = true;
}

void cTowerSlot::getIconCentre(Engine::cVector2* out) {
  if (!m_current || !out) return;
  // The picture's anchored point, moved right by half its drawn width: the
  // middle of its top edge, where the lessons' hand points.
  Engine::cVector2 p = *m_current->getPosition() + m_origin;
  if (*m_current->getAnchor() != 0) m_current->applyAnchor(p);
  cRect rect;
  m_current->getTextureRect(&rect);
  // Cut to whole pixels: a width of 81 at scale 1 gives 40.
  p.x += float(int(float(int(rect.right)) * m_current->getScale().x * 0.5f));
  *out = p;
}
