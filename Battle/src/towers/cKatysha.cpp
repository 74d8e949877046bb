/*
 * Fires a salvo of shells that covers a stretch of an enemy's path instead of following the enemy.
 * When the reload is nearly over, update() calls launchShells() to fix the stretch, then turns the
 * gun while the aiming time runs. Afterwards fireStep() sends one shell to the middle and then
 * pairs outward on both sides, until the salvo ends and a new reload starts. The draw code marks
 * the same impact points until the first shell leaves. Salvo state, step counter and path position
 * are shared by these methods.
 */
#include "Battle/towers/cKatysha.h"

#include <cmath>

#include "Battle/enemies/cEnemyBase.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/path/cPath.h"
#include "Progress/cGameState.h"
#include "Battle/towers/cBulletBase.h"
#include "Battle/towers/cBulletsManager.h"
#include "Battle/towers/cTowerBase.h"

namespace {
// Standard plane rotation with the angle in radians: (1, 0) turned by pi/2 becomes (0, 1).
Engine::cVector2 rotatedBy(const Engine::cVector2& v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return Engine::cVector2(v.x * c - v.y * s, v.x * s + v.y * c);
}

float distance(const Engine::cVector2& a, const Engine::cVector2& b) { return (a - b).getLength(); }
}  // namespace

cKatysha::cKatysha(Engine::iXML* element, cTowerBase* tower) : cGun(element, tower) {
  // Defaults go in before parsing, here and below, because a later fill would overwrite the values
  // read from the XML.
  m_shells.fill(3);
  if (element) m_shells.parse(element->getAttribute("shells"));
  Engine::iXML* definition = nullptr;
  if (cBulletsManager* bullets = getBulletsManager())
    definition = bullets->findDefinition(m_bulletName);
  if (definition) {
    m_blastRanges.fill(10.0f);
    m_blastRanges.parse(definition->getAttribute("range"));
    m_shellSpeeds.fill(100.0f);
    m_shellSpeeds.parse(definition->getAttribute("speed"));
  }
  m_stepDelays.fill(0.3f);
  m_aimingTimes.fill(10.0f);
  if (element) {
    m_stepDelays.parse(element->getAttribute("delta_time"));
    m_aimingTimes.parse(element->getAttribute("aiming_time"));
  }
  // Shells need a definition and a speed: the salvo is timed by it.
  m_hasDefinition = definition != nullptr;
  // One bad speed at any of the three levels disables the gun at every level. The negated
  // comparison also rejects NaN.
  for (unsigned i = 0; i < 3; ++i)
    if (!(m_shellSpeeds[i] > 0.0f)) m_hasDefinition = false;
  if (!m_hasDefinition)
    Engine::debugPrint("(WW) Rocket launcher bullet '%s' has no usable definition.",
                       m_bulletName.c_str());
  const Engine::cVector2 origin;
  std::string marker;
  if (element) marker = std::string(element->getAttributeUtf8("target_area_pyro_name"));
  if (cExplodingManager* particles = getExplodingManager(); particles && !marker.empty())
    m_areaMarker = particles->createExternalEmitter(marker.c_str(), &origin, false);
  if (element) m_exhaustEffectName = std::string(element->getAttributeUtf8("fire_name"));
}

// The marker emitter belongs to this object, while the path held in m_areaPath does not and is
// left alone.
cKatysha::~cKatysha() { delete m_areaMarker; }

void cKatysha::setTarget(cEnemyBase* unit) {
  // A target offered during a salvo is dropped, not kept for later; the stretch was already fixed
  // by launchShells().
  if (m_salvoActive) return;
  cGun::setTarget(unit);
}

bool cKatysha::pathPoint(float position, Engine::cVector2& out) const {
  return m_areaPath && m_areaPath->getPointAt(position, &out);
}

void cKatysha::launchShells(cEnemyBase* unit) {
  const unsigned shells = m_shells[m_level];
  if (!unit || !m_hasDefinition || shells == 0) return;
  // Half the stretch in path samples. With 3 shells of range 10 it is 30 * kSamplesPerUnit: the
  // outer impacts lie 20 from the middle and their blast covers the last 10.
  const float half = kSamplesPerUnit * m_blastRanges[m_level] * float(shells);
  m_areaPath = unit->getPath();
  const float flight = distance(unit->getPosition(), m_position) / m_shellSpeeds[m_level];
  // Predicts where the unit will be after aiming and flight, then steps back by half, so that the
  // prediction is the far end of the stretch. With flight 2, aiming 10, speed 5, progress 100 and
  // half 30, the middle is 130 and the stretch runs from 100 to 160.
  m_areaPosition =
      (flight + m_aimingTimes[m_level]) * unit->getSpeed() + unit->getPathProgress() - half;
  const float samples = m_areaPath ? float(m_areaPath->getSampleCount()) : 0.0f;
  // Shifts the stretch so that it starts no earlier than sample 0, or else ends no later than the
  // last sample.
  if (m_areaPosition - half < 0.0f)
    m_areaPosition = half;
  else if (m_areaPosition + half > samples)
    m_areaPosition = samples - half;
  m_shellTimer = m_aimingTimes[m_level];
  m_salvoActive = true;
  Engine::cVector2 middle;
  pathPoint(m_areaPosition, middle);
  m_targetAngle = std::atan2(middle.y - m_position.y, middle.x - m_position.x);
}

float cKatysha::update(float dt) {
  bool reloaded = false;
  const cGameState* state = cGameState::getInstance();
  if (!(state && state->m_paused)) {
    // The flag is set only in an update that starts with the reload already used up, so the update
    // that brings it to zero doesn't fire yet. While paused both timers stand still and the flag
    // stays false, which holds back fire.
    if (m_reloadLeft > 0.0f)
      m_reloadLeft -= dt;
    else
      reloaded = true;
    m_shellTimer -= dt;
  }
  if (!m_salvoActive) {
    // Aiming overlaps the end of the reload: with an aiming time of 10, the salvo is set up once
    // less than 10 remains. Firing still waits for both timers.
    if (m_reloadLeft - m_aimingTimes[m_level] < 0.0f && m_target) launchShells(m_target);
    return 0.0f;
  }
  turn(dt);
  if (reloaded && m_shellTimer < 0.0f) fireStep();
  return 0.0f;
}

void cKatysha::launchShell(const Engine::cVector2& launch, const Engine::cVector2& impact,
                           const Engine::cVector2& exhaust, float speed) {
  if (cBulletsManager* bullets = getBulletsManager()) {
    if (cBulletBase* shell =
            bullets->createBullet(m_bulletName, launch, impact, m_node, m_level, nullptr)) {
      shell->setOwner(m_tower);
      // A speed of zero means that the shell keeps the speed it was created with.
      if (speed > 0.0f) shell->setSpeed(speed);
    }
  }
  if (cExplodingManager* particles = getExplodingManager();
      particles && !m_exhaustEffectName.empty()) {
    if (cEmitter* effect = particles->spawnEffect(m_exhaustEffectName.c_str(), &exhaust, false))
      effect->setDirection(m_angle);
  }
}

void cKatysha::fireStep() {
  const unsigned n = m_shells[m_level];
  const float range = m_blastRanges[m_level];
  Engine::cVector2 size;
  getSpriteSize(size);
  const float a = m_angle;
  // Sideways distance of a launch point from the gun's axis; it grows with each step. For n = 3
  // and a sprite height of 60, step 1 launches at 10 to either side.
  const float y = size.y / (2.0f * float(n)) * float(m_salvoStep);
  Engine::cVector2 middle;
  const bool hasMiddle = pathPoint(m_areaPosition, middle);
  // Flight time of the middle shell, which later pairs are matched to.
  const float flight = distance(middle, m_position) / m_shellSpeeds[m_level];
  if (m_salvoStep == 0) {
    if (hasMiddle)
      launchShell(m_position + rotatedBy(Engine::cVector2(size.x / 2.0f, 0.0f), a), middle,
                  m_position + rotatedBy(Engine::cVector2(-size.x / 2.0f, 0.0f), a), 0.0f);
  } else {
    const float offset = 2.0f * range * kSamplesPerUnit * float(m_salvoStep);
    for (int side = -1; side <= 1; side += 2) {
      Engine::cVector2 impact;
      // An impact point off the path loses its shell, but the other side of the pair is still
      // tried.
      if (!pathPoint(m_areaPosition + float(side) * offset, impact)) continue;
      const Engine::cVector2 launch =
          m_position + rotatedBy(Engine::cVector2(size.x / 2.0f, float(side) * y), a);
      // Gives each shell of a pair the middle shell's flight time despite its different distance:
      // if the middle takes 2 seconds, an impact 220 away needs speed 110.
      const float speed = flight > 0.0f ? distance(launch, impact) / flight : 0.0f;
      launchShell(launch, impact,
                  m_position + rotatedBy(Engine::cVector2(-size.x / 2.0f, float(side) * y), a),
                  speed);
    }
  }
  m_shellTimer = m_stepDelays[m_level];
  m_salvoStep += 1;
  // An odd count ends on its last pair; an even one once it has covered n.
  if (2 * m_salvoStep - 1 >= n) {
    m_salvoActive = false;
    m_reloadLeft = m_reloadTime;
    m_salvoStep = 0;
  }
}

void cKatysha::draw(int part, float alpha) {
  cGun::draw(part, alpha);
  if (!m_areaMarker) return;
  const float range = m_blastRanges[m_level];
  m_areaMarker->setScale(2.0f * range / kMarkerEffectSize);
  // Markers show only between the setup of the salvo and its first step.
  if (!m_salvoActive || m_salvoStep != 0) return;
  const int half = int(m_shells[m_level] / 2);
  // One emitter is moved and drawn once per impact point, with the spacing used in fireStep().
  // Counts of 3 and 4 give 3 and 5 markers, matching the impacts.
  for (int i = -half; i <= half; ++i) {
    Engine::cVector2 point;
    if (!pathPoint(m_areaPosition + 2.0f * range * kSamplesPerUnit * float(i), point)) continue;
    m_areaMarker->setTranslation(point);
    m_areaMarker->draw(-1);
  }
}
