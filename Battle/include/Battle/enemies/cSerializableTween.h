// cSerializableTween: one tweened value of a flying unit (speed, scale, a
// circle centre) that can be written to the mid-mission save. Its two kinds,
// cLinearTween and cExpoTween, differ only in the rule of step(). Owners hold
// tweens through shared pointers.
#pragma once

#include "Progress/iSerializable.h"

class cSerializableTween : public iSerializable {
 public:
  cSerializableTween() = default;
  cSerializableTween(float start, float end, float duration)
      : m_start(start), m_end(end), m_duration(duration) {}
  virtual ~cSerializableTween() = default;

  // 16 bytes: start, end, duration, elapsed as little-endian floats.
  void save(Engine::iFile* file) override;
  void restore(Engine::iFile* file) override;

  bool isFinished() const { return m_elapsed == m_duration; }
  float getStart() const { return m_start; }
  float getEnd() const { return m_end; }
  float getDuration() const { return m_duration; }
  float getElapsed() const { return m_elapsed; }

 protected:
  // Advances the clock, never past the duration (a negative duration is
  // reached at the first step).
  void advance(float dt) {
    m_elapsed += dt;
    if (m_elapsed > m_duration) m_elapsed = m_duration;
  }

  float m_start = 0.0f;
  float m_end = 0.0f;
  float m_duration = 0.0f;
  float m_elapsed = 0.0f;
};
