// cEmitter: one running particle effect over one kit emitter.
//
// Made only by cExplodingManager::makeEmitter. A manager-owned emitter is
// updated, drawn and deleted by the manager once it has finished; keep its
// pointer only while the effect runs. A caller-owned (external) emitter is
// updated by the manager every frame and drawn and deleted by its owner.
// Runs: each run lasts at least 1 s of particle time and ends when no
// particle lives; between runs the emitter pauses for its period.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Engine/cVector2.h"
#include "Gfx/math/cMatrix.h"

namespace pf::particles {
class Emitter;
}
class cEmitter {
 public:
  enum State : std::int32_t { kRunning = 0, kPausing = 1, kHeld = 2 };

  // Takes ownership of the kit emitter; copies the position when given.
  cEmitter(pf::particles::Emitter* kitEmitter, const Engine::cVector2* position, bool external,
           const std::string& name, bool followsAcceleration, bool ignoresGamePause);
  virtual ~cEmitter();
  cEmitter(const cEmitter&) = delete;
  cEmitter& operator=(const cEmitter&) = delete;

  // Ended emitters' storage is kept for the next ones (a busy battle makes
  // hundreds a second).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

  // Advances by `step` seconds (scaled by the particle time scale, at most
  // 0.3 s); returns whether the emitter is still alive.
  virtual bool update(float step);
  // Running again from time 0; live particles are dropped.
  virtual void restart();
  // limit < 0: every live particle; otherwise at most that many.
  virtual void draw(int limit);
  virtual void reserved() {}

  bool isAlive() const;
  void setPosition(const Engine::cVector2* p);
  // Moves the whole effect, particles already emitted included.
  void setTranslation(const Engine::cVector2& p);
  void setRotation(float angle);
  // Scales the whole effect about its translation point (particle sizes
  // and spread); 1 is the effect as made.
  void setScale(float scale);
  float getScale() const { return m_scale; }
  // Added to the emission direction (radians).
  void setDirection(float angle);

  pf::particles::Emitter* getKitEmitter() const { return m_emitter; }
  bool isExternal() const { return m_external; }
  const std::string& getName() const { return m_name; }
  bool followsAcceleration() const { return m_followsAcceleration; }
  bool ignoresGamePause() const { return m_ignoresGamePause; }
  const std::optional<Engine::cVector2>& getPosition() const { return m_position; }

  std::int32_t m_state = kRunning;
  float m_time = 0.0f;
  float m_timer = 1.0f;
  bool m_random = false;
  std::int32_t m_loops = 1;
  std::int32_t m_period = 0;

 private:
  void applyTransform();

  pf::particles::Emitter* m_emitter;
  bool m_external;
  cMatrix m_transform;
  float m_scale = 1.0f;
  std::optional<Engine::cVector2> m_position;
  std::string m_name;
  bool m_followsAcceleration;
  bool m_ignoresGamePause;
};
