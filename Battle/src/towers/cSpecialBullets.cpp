/*
 * Implements three bullets that differ from the base in how they hit or look. The piercing and
 * shotgun bullets deal their damage in the first update, along a ray or inside a cone, and the
 * flight that follows is only for show. The fireball leaves flight to the base class and carries a
 * row of emitters across its direction. It stays alive after its flight until those emitters have
 * died out.
 */
#include "Battle/towers/cSpecialBullets.h"

#include <cmath>
#include <list>
#include <vector>

#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Events/Notifications/cNotification.h"
#include "Gfx/math/cMatrix.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Progress/cNode.h"
#include "TowerEffects.h"

namespace {
// The notification id and the kill threshold happen to share a value but are independent.
constexpr int kLineEmUpAchievement = 7;
constexpr unsigned kLineEmUpKills = 7;

// Takes the pointer by reference, so the caller's sprite is freed and replaced in place. Without a
// matching child element the existing sprite stays.
void useKindSprite(Engine::iXML* definition, const char* kind, gfxSprite*& sprite) {
  Engine::iXML* element = nullptr;
  if (!definition || !definition->getChild(kind, element) || !element) return;
  delete sprite;
  sprite = new gfxSprite(element);
}

void spawnAlong(const char* name, const Engine::cVector2& at, float angle) {
  if (cEmitter* effect = towers::spawnEffect(name, at)) effect->setDirection(angle);
}
}  // namespace

// Piercing ---------------------------------------------------------------------

cPiercingBullet::cPiercingBullet(Engine::iXML* definition, const Engine::cVector2& launch,
                                 const Engine::cVector2& aim, unsigned level, cNode* node)
    : cBulletBase(definition, launch, aim, level, node) {
  if (definition) {
    cArray<float, 3> piercing;
    piercing.parse(definition->getAttribute("piercing"));
    // The table has three entries, so level must be 0 to 2.
    m_piercingCoefficient = piercing[level];
  }
  useKindSprite(definition, "piercing", m_sprite);
  // Makes the visible flight as long as the attack radius, wherever the aim point lies.
  m_remainingDistance = attackRadius();
}

bool cPiercingBullet::update(float dt) {
  // The flag keeps damage, start effect and owner credit to a single time, while later updates
  // only move the bullet.
  if (!m_impactDone) {
    spawnAlong(m_startEffect.c_str(), m_position, m_flightAngle);
    applyRayDamage();
    m_impactDone = true;
    creditOwner();
  }
  move(dt);
  return m_remainingDistance <= 0.0f;
}

// Works in two passes: the first gathers the units on the ray and finds the nearest, the second
// deals damage. They can't be merged, since the nearest unit is known only when all have been
// seen.
void cPiercingBullet::applyRayDamage() {
  cEnemyManager* enemies = getEnemyManager();
  if (!enemies) return;
  const Engine::cVector2 origin = m_position;
  const Engine::cVector2 dir = m_aimPoint - origin;
  const float reachA = attackRadius();
  // The units the ray may reach, in the list's order.
  std::vector<cEnemyBase*> units;
  enemies->collectUnitsNear(origin, reachA, -1, units);
  std::list<cEnemyBase*> hit;
  cEnemyBase* nearest = nullptr;
  float nearestDistance = 1e10f;
  for (cEnemyBase* unit : units) {
    if (hitCoefficient(unit) <= 0.0f) continue;
    const Engine::cVector2 rel = unit->getPosition() - origin;
    // A negative dot product means that the unit is behind the muzzle.
    if (dir.x * rel.x + dir.y * rel.y < 0.0f) continue;
    const float d = rel.getLength();
    const float r = unit->getRadius();
    if (d > r + reachA) continue;
    const float phi = rel.getAngle(&dir);
    // Compares the offset across the ray with the unit's radius plus the bullet's range. At
    // distance 100 and angle 0.1 the offset is about 10, so radius 8 and range 5 make a hit.
    if (!(std::sin(phi) * d < r + m_range)) continue;
    hit.push_back(unit);
    // The strict comparison keeps the earlier unit in list order when two are equally near.
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = unit;
    }
  }
  unsigned dead = 0;
  for (cEnemyBase* unit : hit) {
    const float c = hitCoefficient(unit);
    // The nearest unit takes full power and the rest a share. With power 100, hit coefficient 0.8
    // and piercing 0.5, the nearest takes 80 and the others 40.
    const float m = unit == nearest ? 1.0f : m_piercingCoefficient;
    hitTarget(unit, m_power * c * m);
    spawnAlong(
        unit->getKind() != cEnemyBase::kInfantry ? "tank_hit_by_railgun" : "trooper_hit_by_railgun",
        unit->getPosition(), m_flightAngle);
    // Health is read after the hit, so units killed by this ray count. The counter is local, so
    // kills don't add up over several shots.
    if (unit->getHealth() <= 0.0f) ++dead;
  }
  if (dead >= kLineEmUpKills) {
    if (cNotification* notifications = getNotifications()) {
      cNotificationRequest request;
      request.id = kLineEmUpAchievement;
      notifications->addNotification(request);
    }
  }
}

// Shotgun ----------------------------------------------------------------------

cBulletShotgun::cBulletShotgun(Engine::iXML* definition, const Engine::cVector2& launch,
                               const Engine::cVector2& aim, unsigned level, cNode* node)
    : cBulletBase(definition, launch, aim, level, node) {
  if (definition) {
    cArray<float, 3> angle;
    angle.parse(definition->getAttribute("shoot_angle"));
    // Read in degrees, one entry per level, and converted to radians when the cone is queried.
    m_shootAngle = angle[level];
  }
  useKindSprite(definition, "shotgun", m_sprite);
  m_remainingDistance = attackRadius();
}

bool cBulletShotgun::update(float dt) {
  if (!m_impactDone) {
    spawnAlong(m_startEffect.c_str(), m_position, m_flightAngle);
    applyConeDamage();
    m_impactDone = true;
    creditOwner();
  }
  move(dt);
  return m_remainingDistance <= 0.0f;
}

void cBulletShotgun::applyConeDamage() {
  cEnemyManager* enemies = getEnemyManager();
  // Other target kinds deal no cone damage, yet the bullet still flies and credits its owner.
  if (!enemies || (m_targetKind != 0 && m_targetKind != 1)) return;
  std::list<cEnemyBase*> units;
  // The cone runs from the bullet toward its aim point.
  enemies->collectEnemiesInCone(units, m_position.x, m_position.y, m_aimPoint.x, m_aimPoint.y,
                                attackRadius(), m_shootAngle * 3.14159265f / 180.0f,
                                cEnemyBase::kAnyKind, cEnemyBase::kAnyKind);
  for (cEnemyBase* unit : units) {
    const float c = hitCoefficient(unit);
    if (c <= 0.0f) continue;
    // Each unit in the cone takes full power times its coefficient, with no reduction for those
    // farther back.
    hitTarget(unit, m_power * c);
    spawnAlong(m_endEffect.c_str(), unit->getPosition(), m_flightAngle);
  }
}

// Fireball ---------------------------------------------------------------------

cBulletFireball::cBulletFireball(Engine::iXML* definition, const Engine::cVector2& launch,
                                 const Engine::cVector2& aim, unsigned level, cNode* node)
    : cBulletBase(definition, launch, aim, level, node) {
  loadRow(definition);
}

cBulletFireball::cBulletFireball(Engine::iXML* definition, const Engine::cVector2& launch,
                                 const Engine::cVector2& aim, float powerFactor)
    : cBulletBase(definition, launch, aim, powerFactor, 2) {
  loadRow(definition);
}

// The row emitters and the rotation matrix are owned here and freed with the bullet.
cBulletFireball::~cBulletFireball() {
  for (cEmitter* emitter : m_rowEmitters) delete emitter;
  delete m_rotation;
}

void cBulletFireball::loadRow(Engine::iXML* definition) {
  const float a = m_flightAngle;
  // Created before the early returns, so the matrix exists even when the definition has no row.
  m_rotation = new cMatrix(a);
  Engine::iXML* row = nullptr;
  if (!definition || !definition->getChild("fireball", row) || !row) return;
  Engine::parseUIntW(m_count, row->getAttribute("count"));
  Engine::parseFloatW(m_delta, row->getAttribute("delta"));
  std::string name;
  Engine::parseStringW(name, row->getAttribute("name"));
  // Centres the row on the bullet: 5 emitters 10 apart give 20, so offsets run from -20 to 20. The
  // test for zero stops the unsigned subtraction from wrapping.
  m_halfWidth = float(m_count > 0 ? m_count - 1 : 0) * m_delta * 0.5f;
  cExplodingManager* particles = getExplodingManager();
  if (!particles || name.empty()) return;
  for (unsigned i = 0; i < m_count; ++i) {
    const float offset = float(i) * m_delta - m_halfWidth;
    // Moves along (-sin a, cos a), the direction at right angles to the flight. At angle 0 the row
    // is spread along y.
    const Engine::cVector2 at(m_position.x - offset * std::sin(a),
                              m_position.y + offset * std::cos(a));
    if (cEmitter* emitter = particles->createExternalEmitter(name.c_str(), nullptr, false)) {
      emitter->setTranslation(at);
      emitter->setRotation(a);
      m_rowEmitters.push_back(emitter);
    }
  }
}

bool cBulletFireball::update(float dt) {
  // Taken before the base update, so the update that uses up the distance still counts as flying
  // and the bullet can be removed in the next one at the earliest.
  const float before = m_remainingDistance;
  bool finished = false;
  if (before > 0.0f) finished = cBulletBase::update(dt);
  const float a = m_flightAngle;
  unsigned alive = 0;
  for (std::size_t i = 0; i < m_rowEmitters.size(); ++i) {
    cEmitter* emitter = m_rowEmitters[i];
    // Once the flight is over the emitters stay where they were and fade out there.
    if (before > 0.0f && !finished) {
      const float offset = float(i) * m_delta - m_halfWidth;
      emitter->setTranslation(Engine::cVector2(m_position.x - offset * std::sin(a),
                                               m_position.y + offset * std::cos(a)));
    }
    if (emitter->isAlive()) ++alive;
  }
  // The base's result is not returned, because removal at impact would delete the emitters while
  // they are still visible. A row without emitters ends as soon as an update starts with no
  // distance left.
  return before <= 0.0f && alive == 0;
}

void cBulletFireball::drawEffects() {
  cBulletBase::drawEffects();
  // The row's emitters were created as external ones, and the bullet draws them itself.
  for (cEmitter* emitter : m_rowEmitters) emitter->draw(-1);
}
