#include "Gui/scroll/cFlickScroll.h"

#include <cmath>

#include "Gui/input/PointerButtons.h"

namespace {
// Coasting loses this fraction of its speed per second (times the frame time).
constexpr float kCoastDecay = 10.0f;
// Coasting stops once the speed is at most this many pixels per second.
constexpr float kCoastStopSpeed = 1.0f;
}  // namespace

cFlickScroll::cFlickScroll(std::int32_t axis) : m_axis(axis) {}

cFlickScroll::~cFlickScroll() { delete m_bounds; }

void cFlickScroll::setBounds(const cRect& bounds) {
  delete m_bounds;
  m_bounds = nullptr;
  m_bounds = new cRect(bounds);
}

bool cFlickScroll::containsPoint(const Engine::cVector2& point) const {
  if (!m_bounds) return true;
  return m_bounds->containsPoint(point - m_boundsOrigin);
}

float cFlickScroll::getStep() const { return m_axis == 1 ? m_step.x : m_step.y; }

void cFlickScroll::cancel() {
  m_tracking = false;
  m_pressedInside = false;
  m_speed = 0.0f;
  m_step = Engine::cVector2(0.0f, 0.0f);
}

bool cFlickScroll::update(float elapsed) {
  // A negative frame time would make coasting speed up forever.
  if (!(elapsed >= 0.0f)) elapsed = 0.0f;

  Engine::cVector2 p(0.0f, 0.0f);
  const bool down = isPointerButtonDownUnhandled(0, &p);
  if (down) {
    bool answer = false;
    if (m_tracking) {
      m_step = m_lastPointer - p;
      const float a = m_axis == 1 ? m_step.x : m_step.y;
      // Without elapsed time there is no speed to measure; keep the last one.
      if (elapsed > 0.0f) m_speed = std::fabs(a) / elapsed;
      m_direction = a > 0.0f ? 0 : 1;
    } else if (containsPoint(p)) {
      m_tracking = true;
      m_pressedInside = true;
      m_pressPointer = p;
      answer = true;
    }
    m_lastPointer = p;
    return answer;
  }

  bool answer = false;
  if (m_pressedInside) {
    m_pressedInside = false;
    const float dx = m_pressPointer.x - m_lastPointer.x;
    const float dy = m_pressPointer.y - m_lastPointer.y;
    answer = dx * dx + dy * dy <= getFlickTapThreshold();
  }
  m_tracking = false;
  if (m_speed > kCoastStopSpeed && std::isfinite(m_speed)) {
    const float sign = m_direction == 0 ? 1.0f : (m_direction == 1 ? -1.0f : 0.0f);
    const float s = m_speed * elapsed * sign;
    m_step = Engine::cVector2(s, s);
    m_speed -= m_speed * kCoastDecay * elapsed;
    return answer;
  }
  m_speed = 0.0f;
  m_step = Engine::cVector2(0.0f, 0.0f);
  return true;
}
