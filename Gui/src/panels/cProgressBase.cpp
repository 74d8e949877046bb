/*
 * Draws a frame with a fill over it, and shows progress by narrowing the fill's texture rectangle.
 */
#include "Gui/panels/cProgressBase.h"

#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"

cProgressBase::~cProgressBase() {
  delete m_frame;
  delete m_fill;
}

void cProgressBase::load(Engine::iXML* node) {
  if (!node) return;
  delete m_fill;
  m_fill = new gfxSprite(node, "progress");
  m_fill->getTextureRect(&m_fullRect);
  delete m_frame;
  m_frame = new gfxSprite(node, "frame");
  cutFill();
  m_loaded = true;
}

void cProgressBase::draw() {
  if (!m_visible) return;
  if (m_frame) m_frame->draw();
  if (m_fill) m_fill->draw();
}

void cProgressBase::setProgress(float value, bool /*immediate*/) {
  // A value set while the bar is hidden is dropped, not kept for later.
  if (!m_visible) return;
  if (value == m_value && value < 100.0f) return;
  m_value = value > 100.0f ? 100.0f : value;
  cutFill();
}

void cProgressBase::cutFill() {
  if (!m_fill) return;
  cRect rect = m_fullRect;
  // Here right is a width: 200 at 25 percent gives 50. Starting from the saved full rectangle
  // keeps cuts from compounding.
  rect.right = m_fullRect.right * m_value / 100.0f;
  m_fill->setTextureRect(rect);
}

float cProgressBase::getFillWidth() const {
  if (!m_fill) return 0.0f;
  cRect rect;
  m_fill->getTextureRect(&rect);
  return rect.right;
}
