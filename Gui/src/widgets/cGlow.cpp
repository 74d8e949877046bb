#include "Gui/widgets/cGlow.h"

#include <cmath>
#include <cstdint>

#include "Engine/DXColor.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxRenderer.h"

cGlow::cGlow(float r, float g, float b) : m_r(r), m_g(g), m_b(b) {}

cGlow::cGlow(Engine::iXML* node) {
  if (!node) return;
  DXColor color{0.0f, 0.0f, 0.0f, 0.0f};
  Engine::parseColorW(color, node->getAttribute("color"));
  m_r = color.r;
  m_g = color.g;
  m_b = color.b;
  Engine::parseFloatW(m_speed, node->getAttribute("speed"));
}

cGlow::~cGlow() { setEnabled(false); }

void cGlow::disableStage() {
  if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->setGlowColor(0);
}

void cGlow::setEnabled(bool on) {
  if (on == m_enabled) return;
  if (on) {
    m_enabled = true;
    m_phase = 0.0f;
    return;
  }
  disableStage();
  m_enabled = false;
}

void cGlow::update(float elapsed) {
  if (m_enabled) m_phase += m_speed * elapsed;
}

unsigned cGlow::getFactorColor() const {
  const float k = static_cast<float>(0.5 + 0.5 * std::sin(static_cast<double>(m_phase)));
  // Owners may write a channel above 1 (or below 0); the packed colour
  // holds 0..255, so each channel saturates rather than wrapping.
  const auto channel = [k](float c) {
    const float v = c * k * 255.0f;
    if (!(v > 0.0f)) return 0u;
    return v >= 255.0f ? 255u : static_cast<unsigned>(static_cast<int>(v));
  };
  return 0xFF000000u | (channel(m_r) << 16) | (channel(m_g) << 8) | channel(m_b);
}

// The renderer keeps the glow with each quad it queues and sets texture
// stage 1 for it when that batch is drawn (and after every flush), so a
// glowing picture does not cut its texture's batch in three.
void cGlow::beginDraw() {
  if (!m_enabled) return;
  if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->setGlowColor(getFactorColor());
}

void cGlow::endDraw() {
  if (!m_enabled) return;
  disableStage();
}
