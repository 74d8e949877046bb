/*
 * Sets or lifts the renderer's clip rectangle at its place in the draw order, and so affects what
 * is drawn after it.
 */
#include "Gui/panels/cGuiScissors.h"

#include "Engine/ValueParsing.h"
#include "Engine/cRect.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/render/gfxRenderer.h"

cGuiScissors::cGuiScissors(std::int32_t id, Engine::iXML* node) : guiObject(id) {
  if (!node) return;
  Engine::parseFloatW(m_depth, node->getAttribute("deep"));
  Engine::parseVector2W(m_position, node->getAttribute("position"));
  Engine::parseVector2W(m_size, node->getAttribute("scissors_size"));
  unsigned anchor = unsigned(m_anchor);
  Engine::parseUIntW(anchor, node->getAttribute("anchor"));
  m_anchor = std::int32_t(anchor);
  Engine::parseBoolW(m_visible, node->getAttribute("visible"));
  Engine::parseBoolW(m_enabled, node->getAttribute("enable"));
}

void cGuiScissors::draw() {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!m_visible || !renderer) return;
  // Quads queued so far are drawn under the clip that was in force for them.
  renderer->flush();
  // Both sizes must be zero to lift the clip; 0 by 50 still sets one.
  if (m_size.x == 0.0f && m_size.y == 0.0f) {
    renderer->setClipRect(nullptr);
    return;
  }
  // The anchor offset goes into a local copy, so it does not add up from draw to draw.
  Engine::cVector2 p = getPosition();
  if (m_anchor != 0 && !m_anchorRelativeParent) resolveScreenAnchor(&m_anchor, &p.x, &p.y);
  // The last two arguments are a width and a height, not edges.
  const cRect clip(int(m_origin.x + p.x), int(m_origin.y + p.y), int(m_size.x), int(m_size.y));
  renderer->setClipRect(&clip);
}
