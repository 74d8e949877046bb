// cExpoTween: an exponential ease-out from start to end; a duration of 0
// gives the end value at once.
#pragma once

#include <cmath>

#include "Battle/enemies/cSerializableTween.h"

class cExpoTween : public cSerializableTween {
 public:
  using cSerializableTween::cSerializableTween;
  float step(const float& dt) {
    advance(dt);
    if (m_elapsed == m_duration) return m_start + (m_end - m_start);
    return m_start +
           (m_end - m_start) * (1.0f - float(std::pow(2.0, -10.0 * m_elapsed / m_duration)));
  }
};
