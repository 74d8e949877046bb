#include "Widgets/cPageMarker.h"

#include "Engine/ValueParsing.h"
#include "Engine/iGraphics.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxAnimation2.h"

cPageMarker::cPageMarker(Engine::iXML* node) {
  Engine::iXML* pageMarker = nullptr;
  if (!node || !node->getChild("page_marker", pageMarker)) return;
  Engine::parseFloatW(m_rowY, pageMarker->getAttribute("position_y"));
  Engine::parseFloatW(m_spacing, pageMarker->getAttribute("delta"));
  m_marker = new gfxAnimation2(pageMarker, "marker");
  Engine::cVector2 base = *m_marker->getPosition();
  if (m_rowY > 0.0f && base.y == 0.0f) {
    // The page count is still 0 here, so the row's base lies half a spacing
    // right of the screen's middle; layouts that care give "marker" its own
    // position.
    const Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
    const float width = graphics ? float(graphics->getPictureWidth()) : 0.0f;
    base = Engine::cVector2((width - float(m_pageCount - 1) * m_spacing) / 2.0f, m_rowY);
    m_marker->setPosition(base);
  }
  m_basePosition = base;
}

cPageMarker::~cPageMarker() { delete m_marker; }

void cPageMarker::draw() {
  if (!m_marker || m_pageCount <= 1) return;
  float x = m_basePosition.x - float(m_pageCount - 1) * m_spacing * 0.5f;
  const float y = m_basePosition.y;
  for (std::int32_t i = 0; i < m_pageCount; ++i) {
    m_marker->setFrame(i != m_currentPage ? 1 : 0);
    m_marker->drawAt(Engine::cVector2(x, y));
    x += m_spacing;
  }
}
