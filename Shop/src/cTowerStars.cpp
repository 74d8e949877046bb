/*
 * Draws a row of icon frames, one for each frame number from m_firstFrame up to but not including
 * m_endFrame, with spacing and alignment read from XML.
 */
#include "Shop/cTowerStars.h"

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxAnimation2.h"

cTowerStars::cTowerStars(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiObject(id) {
  Engine::iXML* node = nullptr;
  if (!parent || !parent->getChild(childName, node) || !node) return;
  Engine::parseFloatW(m_depth, node->getAttribute("deep"));
  Engine::parseFloatW(m_delta, node->getAttribute("delta"));
  Engine::parseVector2W(m_position, node->getAttribute("position"));
  Engine::parseIntW(m_align, node->getAttribute("align"));
}

void cTowerStars::draw() {
  if (!m_icon) return;
  float x = m_origin.x + m_position.x;
  const float y = m_origin.y + m_position.y;
  const int count = m_endFrame - m_firstFrame;
  // With three frames and a delta of 10, alignment 0 starts 15 to the left. Alignment 2 starts 30
  // to the right and steps back leftwards.
  if (m_align == 0) x -= float(count) * m_delta * 0.5f;
  if (m_align == 2) x += float(count) * m_delta;
  for (int frame = m_firstFrame; frame < m_endFrame; ++frame) {
    m_icon->setFrame(frame);
    m_icon->setAlpha(1.0f);
    m_icon->drawAt(Engine::cVector2(x, y));
    x += m_align == 2 ? -m_delta : m_delta;
  }
}
