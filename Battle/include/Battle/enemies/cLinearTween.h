// cLinearTween: a value moving at a constant rate from start to end. A
// duration of 0 keeps the start value forever.
#pragma once

#include "Battle/enemies/cSerializableTween.h"

class cLinearTween : public cSerializableTween {
 public:
  using cSerializableTween::cSerializableTween;
  float step(const float& dt) {
    advance(dt);
    if (m_duration == 0.0f) return m_start;
    return m_start + (m_end - m_start) * m_elapsed / m_duration;
  }
};
