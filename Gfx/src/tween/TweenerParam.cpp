#include "Gfx/tween/TweenerParam.h"

#include "Gfx/tween/Easing.h"

namespace tween {

TweenerParam::TweenerParam(float time, int transition, int easeType, float delay)
    : m_time(time),
      m_transition(transition),
      m_easeType(easeType),
      m_delay(delay),
      m_running(delay <= 0.0f) {}

void TweenerParam::addProperty(float* target, float finalValue, float startValue) {
  m_properties.push_back({target, finalValue, startValue});
}

void TweenerParam::apply() {
  const Easing& curve = tween::getTransition(m_transition);
  for (const Property& p : m_properties) {
    if (!p.target) continue;
    const float change = p.finalValue - p.startValue;
    float value = 0.0f;
    if (m_easeType < kEaseIn || m_easeType > kEaseInOut) {
      value = 0.0f;
    } else if (!(m_time > 0.0f)) {
      // Every curve divides by the duration: a tween of no length jumps.
      value = p.finalValue;
    } else if (m_easeType == kEaseIn) {
      value = curve.easeIn(m_elapsed, p.startValue, change, m_time);
    } else if (m_easeType == kEaseOut) {
      value = curve.easeOut(m_elapsed, p.startValue, change, m_time);
    } else {
      value = curve.easeInOut(m_elapsed, p.startValue, change, m_time);
    }
    *p.target = value;
  }
}

}  // namespace tween
