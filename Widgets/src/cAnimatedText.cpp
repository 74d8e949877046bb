#include "Widgets/cAnimatedText.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/cGlow.h"

namespace {

// The halo drawn around the figures while the glow is on: the figures drawn
// this many times in the glow colour, this far (pixels) around their place,
// at this opacity at the pulse's peak.
constexpr int kHaloSteps = 12;
constexpr float kHaloRadius = 3.0f;
constexpr float kHaloOpacity = 0.85f;

// The number shown for a current value: rounded up. A float near the ends of
// the 32-bit range (2^31 itself is a float) is held to the range.
std::int32_t shownNumber(float current) {
  const double up = static_cast<float>(std::ceil(static_cast<double>(current)));
  if (up >= 2147483647.0) return INT32_MAX;
  if (up <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(up);
}

}  // namespace

cAnimatedText::cAnimatedText(std::int32_t id, Engine::iXML* node) : guiText(id, node) {
  readLayout(node);
}

cAnimatedText::cAnimatedText(std::int32_t id, Engine::iXML* parent, const char* name)
    : guiText(id, parent, name) {
  Engine::iXML* child = nullptr;
  if (parent && name && parent->getChild(name, child)) readLayout(child);
}

cAnimatedText::~cAnimatedText() { delete m_glow; }

void cAnimatedText::readLayout(Engine::iXML* node) {
  if (!node) return;
  Engine::parseFloatW(m_speed, node->getAttribute("speed"));
  delete m_glow;
  m_glow = new cGlow(0.0f, 0.0f, 0.0f);
  setGlowColor(0.5f, 0.9f, 0.5f);
}

void cAnimatedText::draw() {
  if (!m_glow || !m_glow->isEnabled() || !m_font) {
    guiText::draw();
    return;
  }
  const std::uint32_t own = *m_font->getColor();
  const float k = static_cast<float>(0.5 + 0.5 * std::sin(static_cast<double>(m_glow->getPhase())));
  const auto channel = [](float glow) {
    return glow <= 0.0f ? 0.0f : glow >= 1.0f ? 255.0f : glow * 255.0f;
  };
  // A halo of the glow colour around the figures, pulsing with the glow: a
  // tint of the figures alone is lost on a number of two digits.
  const auto alpha = static_cast<std::uint32_t>(kHaloOpacity * k * 255.0f + 0.5f);
  m_font->setColor((alpha << 24) | (static_cast<std::uint32_t>(channel(m_glow->m_r) + 0.5f) << 16) |
                   (static_cast<std::uint32_t>(channel(m_glow->m_g) + 0.5f) << 8) |
                   static_cast<std::uint32_t>(channel(m_glow->m_b) + 0.5f));
  const Engine::cVector2 at = *m_font->getPosition() + m_origin;
  for (int i = 0; i < kHaloSteps; ++i) {
    const double angle = 6.283185307179586 * i / kHaloSteps;
    guiText::drawAt(at + Engine::cVector2(kHaloRadius * static_cast<float>(std::cos(angle)),
                                          kHaloRadius * static_cast<float>(std::sin(angle))));
  }
  // The added glow alone cannot show on a channel the text already fills
  // (red added to the stars' yellow changes nothing), so the text itself
  // also moves towards the glow colour with the pulse.
  const auto mix = [&](int shift, float glow) {
    const float from = static_cast<float>((own >> shift) & 0xFFu);
    return static_cast<std::uint32_t>(from + (channel(glow) - from) * k + 0.5f) << shift;
  };
  m_font->setColor((own & 0xFF000000u) | mix(16, m_glow->m_r) | mix(8, m_glow->m_g) |
                   mix(0, m_glow->m_b));
  m_glow->beginDraw();
  guiText::draw();
  m_glow->endDraw();
  m_font->setColor(own);
}

std::int32_t cAnimatedText::update(float elapsed) {
  if (m_glow) m_glow->update(elapsed);
  if (m_step == 0.0f) return m_id;
  m_current += m_step * elapsed;
  if ((m_step > 0.0f && m_current >= static_cast<float>(m_target)) ||
      (m_step < 0.0f && m_current <= static_cast<float>(m_target))) {
    m_step = 0.0f;
    m_current = static_cast<float>(m_target);
  }
  refreshText();
  return m_id;
}

bool cAnimatedText::isFinished() {
  return static_cast<double>(std::trunc(m_current)) == static_cast<double>(m_target);
}

void cAnimatedText::setValue(std::int32_t value, bool immediate) {
  // A speed of 0 or less has no time to count in: the value is set at once.
  if (immediate || m_speed <= 0.0f) {
    m_target = value;
    m_current = static_cast<float>(value);
    m_step = 0.0f;
    refreshText();
    return;
  }
  if (value == m_target) return;
  m_target = value;
  m_step = static_cast<float>(std::int64_t(value) - std::int64_t(shownNumber(m_current))) / m_speed;
  // Counting from a value that already shows the target: nothing to run.
  if (m_step == 0.0f) m_current = static_cast<float>(value);
}

void cAnimatedText::getTextPosition(Engine::cVector2* out) {
  if (out) *out = getPosition();
}

void cAnimatedText::setGlowEnabled(bool on) {
  if (m_glow) m_glow->setEnabled(on);
}

void cAnimatedText::setGlowColor(float r, float g, float b) {
  if (!m_glow) return;
  m_glow->m_r = r;
  m_glow->m_g = g;
  m_glow->m_b = b;
}

void cAnimatedText::refreshText() { setText(std::to_wstring(shownNumber(m_current))); }
