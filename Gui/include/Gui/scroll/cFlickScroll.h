// cFlickScroll: turns drags of pointer button 0 that start inside a bounds
// rectangle into per-frame pixel steps along one axis, keeps the content
// moving after the release with a falling speed, and tells whether a release
// counts as a tap.
//
// update() must be called exactly once per frame: the speed is the movement
// of the last tracked frame divided by that frame's time.
#pragma once

#include <cstdint>

#include "Engine/cRect.h"
#include "Engine/cVector2.h"

class cFlickScroll {
 public:
  // axis 1 follows x; any other value follows y.
  explicit cFlickScroll(std::int32_t axis);
  virtual ~cFlickScroll();
  cFlickScroll(const cFlickScroll&) = delete;
  cFlickScroll& operator=(const cFlickScroll&) = delete;

  // The tap answer: true while idle and in the release frame of a press that
  // stayed within the tap threshold (or whose last tracked frame had no
  // movement); false while tracking and while coasting. Fills the step.
  bool update(float elapsed);
  // Keeps an owned copy, relative to the bounds origin.
  void setBounds(const cRect& bounds);
  // True without bounds.
  bool containsPoint(const Engine::cVector2& point) const;
  // The step of this frame along the axis, in pixels.
  float getStep() const;
  void setBoundsOrigin(const Engine::cVector2& origin) { m_boundsOrigin = origin; }
  void setStep(float x, float y) { m_step = Engine::cVector2(x, y); }
  // Forgets the current drag and any momentum (the owner took the drag over).
  void cancel();

  bool isTracking() const { return m_tracking; }
  float getSpeed() const { return m_speed; }
  const cRect* getBounds() const { return m_bounds; }

 private:
  std::int32_t m_axis;
  bool m_tracking = false;
  bool m_pressedInside = false;
  Engine::cVector2 m_lastPointer;
  Engine::cVector2 m_pressPointer;
  Engine::cVector2 m_boundsOrigin;
  Engine::cVector2 m_step;
  float m_speed = 0.0f;
  // 2 none yet, 0 the last tracked step was positive, 1 negative or zero.
  std::int32_t m_direction = 2;
  cRect* m_bounds = nullptr;
};
