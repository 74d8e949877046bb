#include "Widgets/cAnimatedText.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/widgets/cGlow.h"

namespace {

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
  if (m_glow) m_glow->beginDraw();
  guiText::draw();
  if (m_glow) m_glow->endDraw();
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
