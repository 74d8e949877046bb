// Troopers check for barbed wire every 0.1 s and for a blocked way every
// 0.8 s; the first check of each starts at a random point of its period so
// that units spawned together spread their checks.
#include "Battle/enemies/cTrooperBase.h"

#include <algorithm>
#include <cmath>

#include "Battle/cBaseBarbWire.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cEngineeringConstruction.h"
#include "Battle/iCollisionObject.h"
#include "Engine/MathHelpers.h"
#include "Gfx/path/cPath.h"

cTrooperBase::cTrooperBase(Engine::iXML* node, int unitId) : cEnemyBase(node, unitId) {
  m_detourCheckTimer = Engine::randomFloat(0.0f, kDetourCheckPeriod, 0.0f);
  m_wireCheckTimer = Engine::randomFloat(0.0f, kWireCheckPeriod, 0.0f);
}

// Makes the given path the home path, the one the trooper returns to after a detour.
// checkBlocking() writes m_path directly instead of calling this, so a detour leaves m_homePath
// alone.
void cTrooperBase::setPath(cPath* path, float progress) {
  m_homePath = path;
  cEnemyBase::setPath(path, progress);
  m_homePath = path;
}

int cTrooperBase::update(float dt) {
  const int state = cEnemyBase::update(dt);
  m_detourCheckTimer += dt;
  m_wireCheckTimer += dt;
  // Runs before the check below, so a slowdown that checkWire() sets in this call is not cleared
  // until a later one.
  m_wireSlowTime -= dt;
  if (m_wireSlowTime < 0.0f) m_wireSlowFactor = 1.0f;
  if (m_wireCheckTimer > kWireCheckPeriod) checkWire();
  if (m_detourCheckTimer > kDetourCheckPeriod) {
    m_detourCheckTimer = 0.0f;
    checkBlocking();
  }
  return state;
}

void cTrooperBase::checkWire() {
  cConstructionsManager* constructions = getConstructionsManager();
  cEngineeringConstruction* found =
      constructions ? constructions->findConstructionAt(m_position, m_radius,
                                                        cEngineeringConstruction::kBarbWireBit, 0)
                    : nullptr;
  auto* wire = dynamic_cast<cBaseBarbWire*>(found);
  if (wire && found->isUnderBridge() == isUnderBridge()) {
    // Copied before any damage is dealt, so the lines after takeDamage() need not read the wire
    // again.
    const float slowTime = wire->getSlowTime();
    const float slowFactor = wire->getSlowFactor();
    const float damagePerSecond = wire->getDamagePerSecond();
    // The first check on a wire only slows; damage starts with the second.
    if (m_wireDamage > 0.0f) {
      // Damage per second times the time since the last check, so a late check loses nothing: 20
      // per second after 0.12 s gives 2.4. m_wireDamage still holds the rate found by the previous
      // check.
      const float amount = m_wireDamage * m_wireCheckTimer;
      takeDamage(amount, Engine::cVector2(), kBarbedWire);
      // The wire counts what it dealt while it is still listed.
      for (cEngineeringConstruction* construction : constructions->getConstructions())
        if (construction == found) construction->addDealtDamage(amount);
      m_wireSlowTime = slowTime;
    }
    m_wireSlowFactor = slowFactor;
    m_wireDamage = damagePerSecond;
  } else {
    m_wireDamage = 0.0f;
  }
  m_wireCheckTimer = 0.0f;
}

// Tells whether an object lies within the trooper's radius of a path sample. A sample off the path
// counts as free, and with compareBridge the level of the first object found decides alone.
bool cTrooperBase::isBlockedAt(cPath* path, float sample, bool compareBridge) {
  cConstructionsManager* constructions = getConstructionsManager();
  if (!constructions) return false;
  Engine::cVector2 point;
  if (!path->getPointAt(sample, &point)) return false;
  std::vector<iCollisionObject*> found;
  constructions->collectCollisionObjectsInRange(point, m_radius, found, true);
  if (found.empty()) return false;
  iCollisionObject* object = found.front();
  return !compareBridge || object->isUnderBridge() == isUnderBridge();
}

// Switches between the home path and a satellite. On the home path, a blocked point ahead or
// behind starts a detour; on a satellite, the trooper goes back once both points of the home path
// are free. Either switch begins a straight walk, which moveAlongPath() carries out.
void cTrooperBase::checkBlocking() {
  if (!m_path || m_health <= 0.0f) return;
  Engine::cVector2 ahead, behind;
  if (m_path == m_homePath) {
    if (!m_path->getPointAt(m_pathProgress + kLookAhead, &ahead) ||
        !m_path->getPointAt(m_pathProgress - kLookBehind, &behind))
      return;
    const bool blocked = isBlockedAt(m_path, m_pathProgress + kLookAhead, true) ||
                         isBlockedAt(m_path, m_pathProgress - kLookBehind, true);
    unsigned index = 0;
    cPath* satellite = m_path->pickRandomSatellite(unsigned(std::floor(m_pathProgress)), &index);
    if (!blocked || !satellite) return;
    m_walkingStraight = true;
    m_path = satellite;
    // Limited to the last sample: with 50 samples the progress stays at 49 or below.
    m_pathProgress = std::min(float(index) + kLookAhead, float(satellite->getSampleCount()) - 1);
  } else {
    // m_pathProgress belongs to the satellite here, so the place on the home path is searched by
    // position. The clamp keeps a negative value out of the conversion to unsigned, which would be
    // undefined.
    const unsigned n = m_homePath->findNearestSampleFrom(m_position.x, m_position.y,
                                                         unsigned(std::max(0.0f, m_pathProgress)));
    if (!m_homePath->getPointAt(float(n) + kLookAhead, &ahead) ||
        !m_homePath->getPointAt(float(n) - kLookBehind, &behind))
      return;
    // Bridge levels are ignored here, so an object on the other level also keeps the trooper on
    // its detour.
    if (isBlockedAt(m_homePath, float(n) + kLookAhead, false) ||
        isBlockedAt(m_homePath, float(n) - kLookBehind, false))
      return;
    m_walkingStraight = true;
    initPathDeviation();
    m_path = m_homePath;
    m_pathProgress = std::min(float(n) + kLookAhead, float(m_homePath->getSampleCount()) - 1);
  }
  Engine::cVector2 target;
  m_path->getPointAt(m_pathProgress, &target);
  m_walkAngle = (target - m_position).getAngle(nullptr);
}

bool cTrooperBase::moveAlongPath(const float& dt) {
  if (!m_walkingStraight) {
    const float freeze = m_freezeFactor;
    // The wire slowdown is lent to the freeze factor for the base call and taken out again; left
    // in, a factor of 0.5 would become 0.25 on the second call.
    m_freezeFactor *= m_wireSlowFactor;
    const bool passed = cEnemyBase::moveAlongPath(dt);
    m_freezeFactor = freeze;
    return passed;
  }
  Engine::cVector2 target = m_position;
  if (m_path->getPointAt(m_pathProgress, &target) && m_path == m_homePath) target += m_deviation;
  float step = m_wireSlowFactor * m_freezeFactor * dt * m_speed * getSlowFactor();
  const Engine::cVector2 delta = target - m_position;
  const float distance = delta.getLength();
  // The last step is cut to the remaining distance, so the trooper lands on the target and the
  // next call follows the path normally.
  if (step > distance) {
    step = distance;
    m_walkingStraight = false;
    if (m_path != m_homePath) m_deviation = Engine::cVector2();
  }
  if (distance > 0.0f) m_position += delta * (step / distance);
  return false;
}

void cTrooperBase::updateAppearance(const float& dt) {
  cEnemyBase::updateAppearance(dt);
  if (m_walkingStraight) {
    // Applied after the base call, so the angle from checkBlocking() has the last word during a
    // straight walk.
    m_angle = m_walkAngle;
    m_matrix.setRotationZ(m_angle);
  }
}
