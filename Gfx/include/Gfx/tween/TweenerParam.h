// tween::TweenerParam: one tween. It drives a list of floats from their start
// values to their final values along one easing curve over `time` seconds,
// after an optional delay. A tweener steps it; neither owns the other, and the
// floats it writes must outlive it (or be removed with it).
#pragma once

#include <vector>

namespace tween {

class Tweener;

class TweenerParam {
 public:
  // One driven float. A record with a null target is skipped.
  struct Property {
    float* target = nullptr;
    float finalValue = 0.0f;
    float startValue = 0.0f;
  };

  // `transition` indexes the transition table (Easing.h), `easeType` is
  // kEaseIn, kEaseOut or kEaseInOut. With delay <= 0 the tween runs at once.
  TweenerParam(float time, int transition, int easeType, float delay);
  virtual ~TweenerParam() = default;

  // Start and final values are copied now; later changes to them are not seen.
  void addProperty(float* target, float finalValue, float startValue);

  // Writes every property's value for the current elapsed time. An unknown
  // ease type writes 0. A duration of 0 or less writes what the curve gives
  // at elapsed 0 where it names that value without dividing by the duration
  // (Expo ease-in and ease-in-out, Elastic: the start; Expo ease-out: the
  // end), and the final values for every other curve.
  void apply();

  const std::vector<Property>& getProperties() const { return m_properties; }
  float getTime() const { return m_time; }
  int getTransition() const { return m_transition; }
  int getEaseType() const { return m_easeType; }
  float getDelay() const { return m_delay; }
  bool isStarted() const { return m_started; }
  // Seconds since the delay ended; while the delay runs, seconds waited.
  float getElapsed() const { return m_elapsed; }
  bool isRunning() const { return m_running; }

 protected:
  std::vector<Property> m_properties;

 private:
  friend class Tweener;

  float m_time;
  int m_transition;
  int m_easeType;
  float m_delay;
  bool m_started = false;
  float m_elapsed = 0.0f;
  bool m_running;
};

}  // namespace tween
