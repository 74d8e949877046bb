/*
 * Adds a glow to guiButton. Drawing is bracketed by the glow's beginDraw and endDraw, so the
 * button's own drawing must stay between them, and update advances the glow after the button but
 * returns the button's result.
 */
#include "Widgets/cGlowButton.h"

#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "WidgetGlow.h"

cGlowButton::cGlowButton(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiButton(id, parent, childName), m_widgetGlow(makeWidgetGlow()) {}

cGlowButton::~cGlowButton() = default;

void cGlowButton::draw() {
  m_widgetGlow->beginDraw();
  guiButton::draw();
  m_widgetGlow->endDraw();
}

std::int32_t cGlowButton::update(float elapsed) {
  const std::int32_t id = guiButton::update(elapsed);
  m_widgetGlow->update(elapsed);
  return id;
}

void cGlowButton::setGlowEnabled(bool on) { m_widgetGlow->setEnabled(on); }

void cGlowButton::getVisualPosition(Engine::cVector2& out) {
  visualScreenPosition(getCurrentVisual(), m_origin, out);
}
