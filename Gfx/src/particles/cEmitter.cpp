/*
 * Plays one kit emitter, which it owns, through runs and pauses. Each update scales and caps the
 * step, advances the kit emitter and then the state: a run ends when its timer is out and no
 * particles live, and a pause ends in restart. The result of update tells cExplodingManager when
 * to delete an emitter it owns.
 */
#include "Gfx/particles/cEmitter.h"

#include <algorithm>

#include "Engine/MathHelpers.h"
#include "Gfx/math/cMatrix.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Platform/pfParticlesLibrary.h"
#include "Platform/pfBlockPool.h"

namespace {
constexpr float kMaxStep = 0.3f;
constexpr float kMinRunTime = 1.0f;
}  // namespace

void* cEmitter::operator new(std::size_t size) { return pf::BlockPool<cEmitter>::allocate(size); }

void cEmitter::operator delete(void* p, std::size_t size) {
  pf::BlockPool<cEmitter>::release(p, size);
}

cEmitter::cEmitter(pf::particles::Emitter* kitEmitter, const Engine::cVector2* position,
                   bool external, const std::string& name, bool followsAcceleration,
                   bool ignoresGamePause)
    : m_emitter(kitEmitter),
      m_external(external),
      m_name(name),
      m_followsAcceleration(followsAcceleration),
      m_ignoresGamePause(ignoresGamePause) {
  // setRotation turns about this axis, so it must be set, with unit length, before the first turn.
  m_transform.m_axis = Vector3{0.0f, 0.0f, 1.0f};
  if (position) m_position = *position;
}

cEmitter::~cEmitter() {
  delete m_emitter;
  if (m_external) cExplodingManager::removeExternalEmitter(this);
}

bool cEmitter::update(float step) {
  // Capped after scaling: at scale 1 a stall of 2 s advances the particles by 0.3 s.
  step = std::min(step * g_particleTimeScale, kMaxStep);
  m_time += step;
  if (m_position)
    m_emitter->prepare(m_time, step, m_position->x, m_position->y, 0.0f, m_state == kRunning);
  else
    m_emitter->move(m_time, step);
  if (m_state == kRunning) {
    if (m_timer > 0.0f) m_timer -= step;
    // restart sets the timer to one second, so a run that has not emitted yet is not taken for
    // finished.
    if (m_timer <= 0.0f && !m_emitter->hasLiveParticles()) {
      // With m_loops = 2 the first run leaves 1 and pauses, the second leaves 0 and the emitter
      // dies out; -1 repeats without end.
      if (m_loops > 0) --m_loops;
      if (m_loops == -1 || m_loops > 0) {
        m_state = kPausing;
        m_timer = m_random ? static_cast<float>(Engine::visualRandomInt(0, m_period))
                           : static_cast<float>(m_period);
      }
    }
  } else if (m_state == kPausing) {
    m_timer -= step;
    if (m_timer <= 0.0f) restart();
  }
  return isAlive();
}

bool cEmitter::isAlive() const {
  return m_loops > 0 || m_loops == -1 || m_timer > 0.0f || m_emitter->hasLiveParticles();
}

void cEmitter::restart() {
  m_state = kRunning;
  m_time = 0.0f;
  m_timer = kMinRunTime;
  m_emitter->restart();
}

void cEmitter::draw(int limit) {
  if (limit < 0)
    m_emitter->renderAll();
  else
    m_emitter->renderPart(limit, 1);
}

void cEmitter::setPosition(const Engine::cVector2* p) {
  if (p)
    m_position = *p;
  else
    m_position.reset();
}

void cEmitter::setTranslation(const Engine::cVector2& p) {
  m_transform.m_rows[0][3] = p.x;
  m_transform.m_rows[1][3] = p.y;
  applyTransform();
}

void cEmitter::setRotation(float angle) {
  m_transform.setRotation(angle);
  applyTransform();
}

void cEmitter::setScale(float scale) {
  m_scale = scale;
  applyTransform();
}

// The kit gets the rotation scaled; the translation stays as set.
void cEmitter::applyTransform() {
  // Scaled in a copy, so repeated calls do not compound the scale.
  float rows[12];
  std::copy_n(m_transform.getRows(), 12, rows);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) rows[row * 4 + column] *= m_scale;
  m_emitter->setTransform(rows);
}

void cEmitter::setDirection(float angle) { m_emitter->setDirection(angle); }
