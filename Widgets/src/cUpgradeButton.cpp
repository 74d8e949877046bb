#include "Widgets/cUpgradeButton.h"

#include "Gfx/sprite/gfxAnimation2.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiManager.h"

namespace {
// Icon frames: the colour picture while the player can take the offer, the
// greyed one while not.
constexpr std::int32_t kIconFrameEnabled = 0;
constexpr std::int32_t kIconFrameDisabled = 1;
}  // namespace

cUpgradeButton::cUpgradeButton(std::int32_t id, Engine::iXML* parent, const char* childName)
    : cPriceButton(id, parent, childName) {
  m_priceBackManager = new guiManager();
  m_trackAffordability = false;
  Engine::iXML* child = nullptr;
  if (!parent || !childName || !parent->getChild(childName, child)) return;
  // The tag the price button read from "price_back" is this button's price
  // back, with its own hit area; a layout without one still gets a back.
  m_priceBack = m_priceTag ? m_priceTag.release() : new guiButton(1, child, "price_back");
  m_priceBackOffset = m_priceBack->getPosition();
  m_priceBackManager->addObject(m_priceBack);
}

cUpgradeButton::~cUpgradeButton() { delete m_priceBackManager; }

void cUpgradeButton::draw() {
  if (!m_current) return;
  applyAffordability();
  if (m_priceGlow) m_priceGlow->beginDraw();
  const Engine::cVector2 b = anchoredVisualPosition();
  if (m_icon) {
    // Under the visual, so the button's frame lies over the icon.
    m_icon->setFrame(m_enabled ? kIconFrameEnabled : kIconFrameDisabled);
    m_icon->drawAt(b + *m_icon->getPosition());
  }
  guiButton::draw();
  // The price stays out of the glow, as on every price button.
  if (m_priceGlow) m_priceGlow->endDraw();
  if (!m_priceHidden) {
    if (m_priceBack) {
      m_priceBack->setPosition(b + m_priceBackOffset);
      m_priceBack->m_enabled = m_enabled;
      m_priceBack->draw();
    }
    if (m_priceText) m_priceText->drawAt(b + *m_priceText->getPosition());
  } else if (m_hiddenPriceIcon) {
    // The icon's own position is an offset from b: its anchor must not move
    // it again.
    const std::int32_t anchor = *m_hiddenPriceIcon->getAnchor();
    m_hiddenPriceIcon->setAnchor(0);
    m_hiddenPriceIcon->drawAt(b + *m_hiddenPriceIcon->getPosition());
    m_hiddenPriceIcon->setAnchor(anchor);
  }
}

bool cUpgradeButton::hitTest(const Engine::cVector2& pointer) {
  if (guiButton::hitTest(pointer)) return true;
  return m_priceBack && m_priceBack->hitTest(pointer);
}

std::int32_t cUpgradeButton::update(float elapsed) {
  const std::int32_t id = cPriceButton::update(elapsed);
  m_priceBackManager->update(elapsed, nullptr);
  return id;
}
