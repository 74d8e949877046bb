// cFlyingPath: one particle effect flown once across the screen, from a start
// point to a finish point in a fixed time, on a straight line or on the
// parabola through a middle point. The mission-over screen flies hearts into
// its medals and stars out of them this way.
//
// Read from a layout element: "name" (the effect), "not_straight_line",
// "flying_time" (seconds) and the children "start_position",
// "middle_position" and "finish_position", each with "anchor" (0..8, the
// screen anchors of resolveScreenAnchor) and "position". The owner may shift
// the start or the finish before a flight (setStartOffset, setFinishOffset:
// they take effect at the next start), so one path serves several targets
// side by side.
//
// The path owns its effect (a caller-owned emitter of the particle manager,
// which advances it); the owner draws it every frame, flying or not. A path
// whose flying time is not above 0 lands at once: start puts the effect on
// the finish. A curved path whose three points do not make a parabola (two
// of them share an x) flies straight. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/cVector2.h"

namespace Engine {
class iXML;
}
class cEmitter;

class cFlyingPath {
 public:
  // Without a child of that name the path stays idle at (0, 0) and shows
  // nothing; an effect the particle manager cannot make is simply absent.
  cFlyingPath(Engine::iXML* parent, const char* childName);
  ~cFlyingPath();
  cFlyingPath(const cFlyingPath&) = delete;
  cFlyingPath& operator=(const cFlyingPath&) = delete;

  void setStartOffset(float x, float y) { m_startOffset = Engine::cVector2(x, y); }
  void setFinishOffset(float x, float y) { m_finishOffset = Engine::cVector2(x, y); }
  // Moves all three points by this much (where the owner's layout sits on
  // the screen); takes effect at the next start.
  void setOrigin(const Engine::cVector2& origin) { m_origin = origin; }
  // Begins a flight from the (offset) start, also while one is under way,
  // and restarts the effect.
  void start();
  // Moves a flying path by dt seconds; the last step may overshoot the
  // finish by up to one step's movement.
  void update(float dt);
  // The parabola's coefficients from the current start, middle and finish.
  void computeArc();
  // a·dx² + b·dx on a curved path with a usable arc; 0 otherwise.
  float getArcOffset(float dx) const;
  // The screen position of a point given against one of the nine screen
  // anchors, with the renderer's view offset added.
  static Engine::cVector2 resolveAnchoredPoint(Engine::cVector2 point, std::int32_t anchor);

  bool isFlying() const { return m_elapsed < m_flyingTime; }
  bool isCurved() const { return m_curved; }
  const Engine::cVector2& getPosition() const { return m_position; }
  const Engine::cVector2& getVelocity() const { return m_velocity; }
  float getFlyingTime() const { return m_flyingTime; }
  cEmitter* getEffect() const { return m_effect; }
  const std::string& getEffectName() const { return m_effectName; }

 private:
  Engine::cVector2 resolvedStart() const;
  Engine::cVector2 resolvedFinish() const;

  cEmitter* m_effect = nullptr;
  std::string m_effectName;
  Engine::cVector2 m_startPoint{0.0f, 0.0f};
  Engine::cVector2 m_effectiveStart{0.0f, 0.0f};
  std::int32_t m_startAnchor = 0;
  Engine::cVector2 m_startOffset{0.0f, 0.0f};
  Engine::cVector2 m_middlePoint{0.0f, 0.0f};
  std::int32_t m_middleAnchor = 0;
  Engine::cVector2 m_finishPoint{0.0f, 0.0f};
  Engine::cVector2 m_effectiveFinish{0.0f, 0.0f};
  std::int32_t m_finishAnchor = 0;
  Engine::cVector2 m_finishOffset{0.0f, 0.0f};
  Engine::cVector2 m_origin{0.0f, 0.0f};
  bool m_curved = false;
  Engine::cVector2 m_position{0.0f, 0.0f};
  float m_flyingTime = 0.0f;
  float m_elapsed = 0.0f;
  Engine::cVector2 m_velocity{0.0f, 0.0f};
  float m_arcA = 0.0f;
  float m_arcB = 0.0f;
  // False when the three points make no parabola: the flight is straight.
  bool m_arcUsable = false;
};
