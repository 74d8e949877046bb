/*
 * Moves a panel between a closed start and an open target. A wish in m_request becomes the state
 * at the next update(), with m_onChanging called before and m_onChanged after, while enterState()
 * and setStateQuietly() change the state at once.
 */
#include "Battle/towers/cTowersBarPanelSlide.h"

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxRenderer.h"

// Offsets count inwards from the corner: on an 800 by 600 screen (100, 50) gives (700, 550) for
// anchor 2 and (100, 550) for anchor 3.
Engine::cVector2 resolveBottomAnchor(std::uint32_t anchor, const Engine::cVector2& offset) {
  const float w = float(gfxRenderer::screenWidth());
  const float h = float(gfxRenderer::screenHeight());
  if (anchor == 2) return Engine::cVector2(w - offset.x, h - offset.y);
  if (anchor == 3) return Engine::cVector2(offset.x, h - offset.y);
  return Engine::cVector2(0.0f, 0.0f);
}

void cTowersBarPanelSlide::load(Engine::iXML* node) {
  if (!node) return;
  Engine::parseUInt(m_anchor, node->getAttributeUtf8("anchor"));
  Engine::parseVector2W(m_startOffset, node->getAttribute("start"));
  Engine::parseVector2W(m_targetOffset, node->getAttribute("target"));
  Engine::parseVector2W(m_speed, node->getAttribute("speed"));
  Engine::parseBoolW(m_inverse, node->getAttribute("inverse"));
  resolve();
}

void cTowersBarPanelSlide::resolve() {
  m_start = resolveBottomAnchor(m_anchor, m_startOffset);
  m_target = resolveBottomAnchor(m_anchor, m_targetOffset);
}

// A moving panel keeps its place, so a move can turn round halfway.
void cTowersBarPanelSlide::placeForState() {
  if (m_state == kClosed) m_position = m_start;
  if (m_state == kOpen) m_position = m_target;
}

void cTowersBarPanelSlide::enterState(std::int32_t state) {
  if (m_onChanging) m_onChanging();
  m_state = state;
  if (m_onChanged) m_onChanged();
  placeForState();
}

void cTowersBarPanelSlide::setStateQuietly(std::int32_t state) {
  m_state = state;
  if (m_onChanged) m_onChanged();
  placeForState();
}

void cTowersBarPanelSlide::update(float dt) {
  if (m_request != kNone) {
    if (m_onChanging) m_onChanging();
    m_state = m_request;
    m_request = kNone;
    if (m_onChanged) m_onChanged();
  }
  if (m_state == kOpening) {
    const float x = m_position.x + m_speed.x * dt;
    // Only x decides the arrival, and y is then set with it. From 90 towards 100 at speed 200, a
    // dt of 0.1 gives 110: the panel stops at 100 and the open state follows at the next update.
    // With m_inverse the target lies to the left, so the x speed must be negative.
    const bool reached = m_inverse ? x <= m_target.x : x >= m_target.x;
    if (reached) {
      m_request = kOpen;
      m_position = m_target;
    } else {
      m_position = Engine::cVector2(x, m_position.y + m_speed.y * dt);
    }
  } else if (m_state == kClosing) {
    const float x = m_position.x - m_speed.x * dt;
    const bool reached = m_inverse ? x >= m_start.x : x <= m_start.x;
    if (reached) {
      m_request = kClosed;
      m_position = m_start;
    } else {
      m_position = Engine::cVector2(x, m_position.y - m_speed.y * dt);
    }
  }
}
