/*
 * Gives guiCheckBox the same kind of glow wrapper: the box draws itself between the glow's
 * beginDraw and endDraw, and each update steps the box first, then the glow, and hands back the id
 * that the box returned.
 */
#include "Widgets/cGlowCheckBox.h"

#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "WidgetGlow.h"

cGlowCheckBox::cGlowCheckBox(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiCheckBox(id, parent, childName), m_widgetGlow(makeWidgetGlow()) {}

cGlowCheckBox::~cGlowCheckBox() = default;

void cGlowCheckBox::draw() {
  m_widgetGlow->beginDraw();
  guiCheckBox::draw();
  m_widgetGlow->endDraw();
}

std::int32_t cGlowCheckBox::update(float elapsed) {
  const std::int32_t id = guiCheckBox::update(elapsed);
  m_widgetGlow->update(elapsed);
  return id;
}

void cGlowCheckBox::setGlowEnabled(bool on) { m_widgetGlow->setEnabled(on); }

void cGlowCheckBox::getVisualPosition(Engine::cVector2& out) {
  visualScreenPosition(getCurrentVisual(), m_origin, out);
}
