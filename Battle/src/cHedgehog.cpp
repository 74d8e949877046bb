/*
 * An obstacle that vehicles push along a path until it wears out; it then damages a vehicle
 * directly behind it and may explode. The push chain sets speed and wear rate from outside, and
 * update() turns them into movement and lost health, telling the manager when the obstacle becomes
 * able or unable to move. m_progress is a fractional sample index on the current path, and
 * m_pathOffset is the position's offset from that path. Both the sparks and the manager's count of
 * pushed hedgehogs follow setWearRate(), so destroy() goes through it too.
 */
#include "Battle/cHedgehog.h"

#include <cmath>

#include "Battle/cConstructionsManager.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/towers/Explosions.h"
#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/path/cPath.h"
#include "PerLevelValue.h"
#include "Progress/cNode.h"

cHedgehog::cHedgehog(Engine::iXML* node, const Engine::cVector2& position,
                     const sEngineerRef* engineer, cPath* path)
    : cEngineeringConstruction(node, position, engineer, path), m_path(path) {
  if (engineer) {
    m_level = engineer->level;
    m_hitTable = engineer->node;
  }
  m_explosionCoefficients.fill(1.0f);
  std::wstring hpText;
  Engine::eNumberText hpRead = Engine::eNumberText::kNoNumber;
  if (node) {
    hpText = node->getAttribute("hp");
    hpRead = Engine::readNumberW(m_maxHealth, hpText);
    m_resistance = perLevel(node, "resistance", 1.0f, m_level);
    m_livingDistance = unsigned(truncateToInt(perLevel(node, "living_distance", 50.0f, m_level)));
    m_livingTime = perLevel(node, "living_time", 7.0f, m_level);
    m_damage = perLevel(node, "damage", 1.0f, m_level);
    m_explodeDamage = perLevel(node, "explode_damage", 0.0f, m_level);
    m_explodeChance = perLevel(node, "explode_chance", 0.0f, m_level);
    // Only levels up to 2 read their own coefficients, level 1 from explosion_coefficient_1;
    // higher levels keep the 1.0 filled in above.
    if (m_level <= 2) {
      const std::string name = "explosion_coefficient_" + std::to_string(m_level);
      m_explosionCoefficients.parse(node->getAttribute(name.c_str()));
    }
  }
  if (m_sprite) {
    // Mean of half the width and half the height: a 40 by 60 sprite gives 25.
    m_radius = float(spriteWidth() + spriteHeight()) * 0.25f;
  } else {
    Engine::debugPrint("(WW) hedgehog definition without a sprite\n");
    m_radius = kRadiusWithoutSprite;
  }
  if (node) Engine::parseFloatW(m_radius, node->getAttribute("self_radius"));
  // The push model divides by these: data that would make it divide by zero
  // falls back to the defaults.
  if (!(m_livingTime > 0.0f)) {
    Engine::debugPrint("(WW) hedgehog living_time %f replaced by 7\n", double(m_livingTime));
    m_livingTime = 7.0f;
  }
  if (m_livingDistance == 0) {
    Engine::debugPrint("(WW) hedgehog living_distance 0 replaced by 50\n");
    m_livingDistance = 50;
  }
  // Written as a negated comparison so that NaN is replaced as well as zero and negative values.
  // Health is copied from the maximum only afterwards.
  if (!(m_maxHealth > 0.0f)) {
    Engine::debugPrint("(WW) hedgehog hp %f replaced by 500\n", double(m_maxHealth));
    m_maxHealth = 500.0f;
  } else if (hpRead == Engine::eNumberText::kTextAfter) {
    Engine::debugPrint("(WW) hedgehog hp '%s' has text after its number; %g is used\n",
                       Engine::logExcerpt(hpText).c_str(), double(m_maxHealth));
  }
  m_health = m_maxHealth;
  if (m_path) m_progress = float(m_path->findNearestSample(position.x, position.y));
  if (cExplodingManager* particles = getExplodingManager()) {
    // The emitter gets the address of m_position, is deleted by the destructor, and is held until
    // setWearRate() sees a rate other than zero.
    m_sparks = particles->createExternalEmitter("hedgehogVStecnics", &m_position, false);
    if (m_sparks) m_sparks->m_state = cEmitter::kHeld;
  }
}

cHedgehog::~cHedgehog() { delete m_sparks; }

void cHedgehog::draw() {
  cEngineeringConstruction::draw();
  if (m_sparks) m_sparks->draw(-1);
}

bool cHedgehog::isUnderBridge() { return m_path && !m_path->isOnBridge(m_progress); }

bool cHedgehog::containsPoint(float x, float y, float radius) {
  const float dx = x - m_position.x, dy = y - m_position.y;
  return (m_radius + radius) * (m_radius + radius) > dx * dx + dy * dy;
}

// Stores the hedgehog's offset from the nearest sample of the new path; update() adds it back, so
// changing paths causes no jump. A null path, as for a hedgehog at the back of a column, changes
// nothing.
void cHedgehog::moveToPath(cPath* path) {
  if (!path) return;
  m_path = path;
  m_progress = float(path->findNearestSample(m_position.x, m_position.y));
  Engine::cVector2 point;
  if (path->getPointAt(m_progress, &point)) m_pathOffset = m_position - point;
}

// Only a change between zero and nonzero reaches the manager and the sparks, so the count gets one
// call per transition; going from 3 to 5 just stores the rate.
void cHedgehog::setWearRate(float rate) {
  const bool was = m_wearRate != 0.0f;
  const bool now = rate != 0.0f;
  m_wearRate = rate;
  if (was == now) return;
  if (cConstructionsManager* manager = getConstructionsManager()) manager->setPushed(now);
  if (m_sparks) m_sparks->m_state = now ? cEmitter::kRunning : cEmitter::kHeld;
}

bool cHedgehog::touchesStopPoint() {
  cConstructionsManager* manager = getConstructionsManager();
  if (!manager) return false;
  const Engine::cVector2 d = manager->getStopPoint() - m_position;
  return d.x * d.x + d.y * d.y < m_radius * m_radius;
}

float cHedgehog::getDamageFor(int unitType) const {
  return m_damage * (m_hitTable ? m_hitTable->getHitCoefficient(int(m_level), unitType) : 1.0f);
}

void cHedgehog::update(float dt) {
  // The chain sets the rate to maximum health times speed over living distance: 500 health, speed
  // 10 and distance 50 lose 100 a second, so it lasts 5 seconds.
  m_health -= m_wearRate * dt;
  if (m_health <= 0.0f) destroy();
  cEngineeringConstruction::update(dt);
  cConstructionsManager* manager = getConstructionsManager();
  if (!m_destroyed && manager) {
    bool allowed = manager->checkCrossroads(this);
    if (touchesStopPoint()) allowed = false;
    const float step = m_speed * dt;
    Engine::cVector2 p = m_position;
    if (!m_path || !m_path->getPointAt(m_progress + step, &p)) allowed = false;
    // m_movable still holds the previous step's answer, so the hedgehog takes one more step when
    // permission is first withdrawn.
    if (allowed || m_movable) {
      p += m_pathOffset;
      m_progress += step;
      setPathPosition(p);
      if (m_path) m_angle = m_path->getAngleAt(unsigned(m_progress));
    }
    if (allowed != m_movable) {
      m_movable = allowed;
      manager->updatePushChain(this);
    }
    // Every step in which it may move, the hedgehog looks for a column ahead.
    if (m_movable)
      manager->processContacts(this, Engine::cVector2(std::cos(m_angle), std::sin(m_angle)));
    if (m_sparks && m_path) {
      // Behind the hedgehog by its radius; before the path's start the
      // sparks stay where the hedgehog is.
      Engine::cVector2 behind = m_position;
      m_path->getPointAt(m_progress - m_radius * kSamplesPerUnit, &behind);
      m_sparks->setPosition(&behind);
      m_sparks->setDirection(m_angle);
    }
  }
  // Outside the block above, so a destroyed hedgehog that has no speed gives up its crossroad too.
  if (m_crossroadId != 0 && m_speed == 0.0f && manager) manager->releaseCrossroad(this);
}

void cHedgehog::destroy() {
  if (m_destroyed) return;
  cConstructionsManager* manager = getConstructionsManager();
  iCollisionObject* behind = manager ? manager->pusherOf(this) : nullptr;
  // The count of pushed hedgehogs follows the wear rates: this one stops
  // counting exactly when it counted.
  setWearRate(0.0f);
  if (behind && behind->getCollisionKind() == kVehicle) {
    auto* unit = dynamic_cast<cEnemyBase*>(behind);
    const int unitType = unit ? unit->getUnitId() : 0;
    damageEnemy(behind, getDamageFor(unitType));
    const int n = Engine::randomInt(0, 100, 0);
    // A chance of 0.25 passes for draws 0 to 24 and fails from 25. The blast scales with the
    // pusher: maximum health 400 and explode_damage 0.5 pass 200, over twice the hedgehog's
    // radius.
    if (m_explodeChance > float(n) / 100.0f && unit) {
      m_dealtDamage += applyExplosionDamage(m_position.x, m_position.y,
                                            unit->getMaxHealth() * m_explodeDamage,
                                            2.0f * m_radius, m_explosionCoefficients, 0.5f);
      if (cExplodingManager* particles = getExplodingManager())
        particles->spawnEffect("hit_ground", &m_position, false);
    }
  }
  cEngineeringConstruction::destroy();
}
