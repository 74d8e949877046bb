/*
 * Draws a button with a price on it: the glowing picture first, then an optional tag, then the
 * price text. Tag and text are placed afresh at each draw from the button's current position, so
 * they follow it when it moves. While affordability is tracked, each draw first compares the
 * player's money with the price and sets m_enabled, which the tag then copies.
 */
#include "Widgets/cPriceButton.h"

#include <sstream>

#include "Engine/ValueParsing.h"
#include "Engine/cRect.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/cGlow.h"
#include "Progress/cGameState.h"

namespace {
// The attention glow's pulse colour, a soft green.
constexpr float kGlowR = 0.5f, kGlowG = 0.9f, kGlowB = 0.5f;
}  // namespace

cPriceButton::cPriceButton(std::int32_t id, Engine::iXML* node) : guiButton(id, node) {
  if (node) load(node);
}

cPriceButton::cPriceButton(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiButton(id, parent, childName) {
  Engine::iXML* child = nullptr;
  if (parent && childName && parent->getChild(childName, child)) load(child);
}

cPriceButton::~cPriceButton() {
  delete m_priceGlow;
  delete m_priceText;
}

void cPriceButton::load(Engine::iXML* node) {
  Engine::iXML* price = nullptr;
  if (node->getChild("price", price)) {
    gfxFont* text = new gfxFont(price);
    delete m_priceText;
    m_priceText = text;
    m_stringBefore = price->getAttribute("string_before");
    m_stringAfter = price->getAttribute("string_after");
  }
  Engine::iXML* back = nullptr;
  if (node->getChild("price_back", back)) {
    m_priceTag = std::make_unique<guiButton>(1, node, "price_back");
    // draw overwrites the tag's position, so the offset given by the layout has to be kept apart.
    m_priceTagOffset = m_priceTag->getPosition();
  }
  delete m_priceGlow;
  m_priceGlow = new cGlow(0.0f, 0.0f, 0.0f);
  m_priceGlow->m_r = kGlowR;
  m_priceGlow->m_g = kGlowG;
  m_priceGlow->m_b = kGlowB;
}

void cPriceButton::setPrice(std::int32_t price) {
  // A negative price counts as 0. The number is stored even when there is no text to show it,
  // because applyAffordability compares against it.
  m_price = price > 0 ? price : 0;
  if (!m_priceText) return;
  std::wostringstream text;
  text << m_priceText->getLocalizedText(m_stringBefore.c_str()) << m_price
       << m_priceText->getLocalizedText(m_stringAfter.c_str());
  m_priceText->setText(text.str().c_str());
}

void cPriceButton::setGlowEnabled(bool on) {
  if (m_priceGlow) m_priceGlow->setEnabled(on);
}

void cPriceButton::applyAffordability() {
  cGameState* state = cGameState::getInstance();
  if (!m_trackAffordability || !state) return;
  // Exact money is enough: with a price of 100, 100 in hand enables the button and 99 does not.
  m_enabled = state->getMoney() >= m_price;
  updateVisual();
}

void cPriceButton::draw() {
  applyAffordability();
  // The glow lights the button's picture only: added to the tag and the text
  // alike it would wash the price out at every pulse.
  if (m_priceGlow) m_priceGlow->beginDraw();
  guiButton::draw();
  if (m_priceGlow) m_priceGlow->endDraw();
  if (m_current && m_priceTag) {
    m_priceTag->setPosition(anchoredVisualPosition() + m_priceTagOffset);
    m_priceTag->m_enabled = m_enabled;
    m_priceTag->updateVisual();
    m_priceTag->draw();
  }
  if (m_current && m_priceText) {
    m_priceText->drawAt(anchoredVisualPosition() + *m_priceText->getPosition());
  }
}

std::int32_t cPriceButton::update(float elapsed) {
  const std::int32_t id = guiButton::update(elapsed);
  if (m_priceGlow) m_priceGlow->update(elapsed);
  return id;
}

// Takes position minus hotspot as the picture's corner, moves right by half the drawn width, then
// applies the anchor and the origin. Without a current picture, out is left untouched.
void cPriceButton::getPricePoint(Engine::cVector2* out) {
  if (!m_current || !out) return;
  const Engine::cPoint* hotspot = m_current->getHotspot();
  Engine::cVector2 p = *m_current->getPosition();
  p.x -= float(hotspot->x);
  p.y -= float(hotspot->y);
  cRect rect;
  m_current->getTextureRect(&rect);
  const int width = int(rect.right - rect.left);
  // Both halves of this sum drop fractions: a region 101 wide at scale 0.5 counts as 50, and its
  // half as 25.
  const int drawn = int(float(width) * m_current->getScale().x);
  p.x += float(int(float(drawn) * 0.5f));
  m_current->applyAnchorXY(&p.x, &p.y);
  *out = p + m_origin;
}
