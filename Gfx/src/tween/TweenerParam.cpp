#include "Gfx/tween/TweenerParam.h"

#include <cmath>

#include "Gfx/tween/Easing.h"

namespace tween {

namespace {

// The curve's value of a tween of no length: elapsed 0 over duration 0.
float zeroLength(const Easing& curve, int easeType, float start, float change) {
  if (easeType == kEaseIn) return curve.easeIn(0.0f, start, change, 0.0f);
  if (easeType == kEaseOut) return curve.easeOut(0.0f, start, change, 0.0f);
  return curve.easeInOut(0.0f, start, change, 0.0f);
}

}  // namespace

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
      // A tween of no length is at its start and its end at once. A curve
      // that names its value at one end before it divides by the duration
      // (Expo, Elastic) says which; the others divide zero by zero, and the
      // tween jumps to its end.
      value = zeroLength(curve, m_easeType, p.startValue, change);
      if (!std::isfinite(value)) value = p.finalValue;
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
