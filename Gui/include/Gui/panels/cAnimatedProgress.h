// cAnimatedProgress: a progress whose shown value moves to a new target over
// a fixed time ("speed", seconds) instead of jumping. The owner calls update
// every frame; the bar does not move between a new target and the next update.
#pragma once

#include "Gui/panels/cProgressBase.h"

class cAnimatedProgress : public cProgressBase {
 public:
  cAnimatedProgress() = default;
  ~cAnimatedProgress() override = default;

  // The base load, then "speed". A speed of 0 or less is logged and the
  // previous duration kept.
  void load(Engine::iXML* node) override;
  void draw() override;
  // Advances the shown value towards the target and stops exactly on it.
  virtual void update(float elapsed);
  // Immediate: shows the value at once and stops any animation. Otherwise
  // starts an animation that takes about `duration` seconds.
  virtual void setProgress(float value, bool immediate);

  float getDuration() const { return m_duration; }
  float getRate() const { return m_rate; }
  float getShown() const { return m_shown; }
  float getTarget() const { return m_target; }

 private:
  float m_duration = 1.0f;  // seconds
  float m_rate = 0.0f;      // value units per second; 0 = not animating
  float m_shown = 0.0f;
  float m_target = 0.0f;
};
