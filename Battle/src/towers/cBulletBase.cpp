/*
 * Flies a shot from its launch point to a fixed aim point and deals damage around that point when
 * the distance is used up. The constructors read the XML definition; update then moves the shot,
 * and on arrival applies the damage, credits the owner and returns true. The target kind routes
 * the damage: 0 and 1 go to enemies through hitTarget, where the node's chances and the effects of
 * a kill come in, 2 to towers and 3 to interceptors. setOwner and setTarget have to come before
 * the arrival, since both are read there. Bombs differ in sprite and scaling.
 */
#include "Battle/towers/cBulletBase.h"

#include <cmath>
#include <utility>
#include <vector>

#include "Battle/enemies/cAircraftBase.h"
#include "Battle/enemies/cCrashStrike.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cInterceptor.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Engine/MathHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "TowerEffects.h"
#include "Battle/towers/Explosions.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"
#include "Widgets/cGameSoundManager.h"

namespace {
constexpr float kPi = 3.14159265f;

bool hasChild(Engine::iXML* element, const char* name, Engine::iXML*& child) {
  child = nullptr;
  return element && element->getChild(name, child) && child;
}

// The holiday variant of a sound name when the world has one.
std::string holidaySound(const std::string& name, unsigned holiday) {
  // With holiday 2, "shot" becomes "feast2_shot" if the sound manager has it and stays "shot"
  // otherwise. An empty name stays empty, which playNamed takes as silence.
  if (name.empty() || holiday == 0) return name;
  const std::string variant = "feast" + std::to_string(holiday) + "_" + name;
  const cGameSoundManager* sounds = cGameSoundManager::getInstance();
  return sounds && sounds->hasSound(variant.c_str()) ? variant : name;
}

void playNamed(const std::string& name) {
  if (!name.empty()) towers::playSound(name.c_str());
}

void spawnTurned(const std::string& name, const Engine::cVector2& at, float angle) {
  if (cEmitter* effect = towers::spawnEffect(name, at)) effect->setDirection(angle);
}

// The units list of the last blast, kept for its storage: taken while a
// blast uses it, so that a blast set off by a hit gets a list of its own.
std::vector<cEnemyBase*> g_spareUnits;
// Likewise the towers or planes a blast aimed at them may reach.
std::vector<iTarget*> g_spareTargets;
}  // namespace

cBulletBase::cBulletBase(Engine::iXML* definition, const Engine::cVector2& launch,
                         const Engine::cVector2& aim, unsigned level, cNode* node)
    : m_startPoint(launch),
      m_position(launch),
      m_aimPoint(aim),
      m_targetKind(0),
      m_node(node),
      m_level(level) {
  loadDefinition(definition, level);
}

// A shot that is given no node: its coefficient against units is 1, and the node's dot, critical,
// kill and wreck effects do not occur. It reads the lists at level 0, and powerFactor has to come
// after the load that sets m_power.
cBulletBase::cBulletBase(Engine::iXML* definition, const Engine::cVector2& launch,
                         const Engine::cVector2& aim, float powerFactor, int targetKind)
    : m_startPoint(launch), m_position(launch), m_aimPoint(aim), m_targetKind(targetKind) {
  loadDefinition(definition, 0);
  m_power *= powerFactor;
}

cBulletBase::~cBulletBase() {
  delete m_sprite;
  delete m_flyEmitter;
}

// Angle and distance are set even for a null definition. The level picks one of three values in
// range, power and speed, so it must be 0 to 2.
void cBulletBase::loadDefinition(Engine::iXML* definition, unsigned level) {
  const Engine::cVector2 d = m_aimPoint - m_startPoint;
  m_flightAngle = std::atan2(d.y, d.x);
  m_spriteAngle = m_flightAngle;
  m_remainingDistance = d.getLength();
  m_totalDistance = m_remainingDistance;
  if (!definition) return;
  cArray<float, 3> range, power, speed;
  range.parse(definition->getAttribute("range"));
  power.parse(definition->getAttribute("power"));
  speed.parse(definition->getAttribute("speed"));
  m_range = range[level];
  m_power = power[level];
  m_speed = speed[level];

  Engine::iXML* element = nullptr;
  if (hasChild(definition, "sound", element)) {
    const cGameState* state = cGameState::getInstance();
    const unsigned holiday = state ? isHolidayWorld(unsigned(state->m_currentWorld)) : 0u;
    std::string name, fast, end;
    Engine::parseStringW(name, element->getAttribute("name"));
    Engine::parseStringW(fast, element->getAttribute("name_fast"));
    Engine::parseStringW(end, element->getAttribute("name_end"));
    if (state && state->m_speedUp) m_soundName = holidaySound(fast, holiday);
    if (m_soundName.empty()) m_soundName = holidaySound(name, holiday);
    m_endSoundName = holidaySound(end, holiday);
    Engine::parseBoolW(m_soundAtEnd, element->getAttribute("sound_at_end"));
    if (!m_soundAtEnd) playNamed(m_soundName);
  }
  float scaleMin = 1.0f, scaleMax = 1.0f;
  if (hasChild(definition, "bullet", element)) {
    m_sprite = new gfxSprite(element);
    Engine::parseFloatW(scaleMin, element->getAttribute("scale_min"));
    Engine::parseFloatW(scaleMax, element->getAttribute("scale_max"));
    Engine::parseFloatW(m_rotateSpeed, element->getAttribute("rotate_speed"));
    if (m_rotateSpeed > 0.0f) m_spriteAngle = Engine::randomFloat(-kPi, kPi, 0.0f);
  }
  m_startEffect.clear();
  m_endEffect.clear();
  if (hasChild(definition, "effect", element)) {
    const std::string fly(element->getAttributeUtf8("fly_effect"));
    if (cExplodingManager* particles = getExplodingManager(); particles && !fly.empty()) {
      m_flyEmitter = particles->createExternalEmitter(fly.c_str(), nullptr, false);
      // The emitter is anchored at the launch point, and move later gives it positions relative to
      // that point.
      if (m_flyEmitter) m_flyEmitter->setTranslation(m_position);
    }
    m_startEffect = std::string(element->getAttributeUtf8("start_effect"));
    m_endEffect = std::string(element->getAttributeUtf8("end_effect"));
  }
  m_scaleMin = scaleMin;
  m_scaleRange = scaleMax - scaleMin;
  Engine::parseFloatW(m_rangePowerLoss, definition->getAttribute("range_power_loss"));
}

// A speed of zero or less is ignored, as the shot would not reach its aim point.
void cBulletBase::setSpeed(float speed) {
  if (speed > 0.0f) m_speed = speed;
}

// Keeps id and type instead of the pointer, as the target may be gone before the shot lands;
// isDirectTarget needs both to match. Null gives -1, which matches nothing.
void cBulletBase::setTarget(iTarget* target) {
  m_targetId = target ? target->getTargetId() : -1;
  m_targetType = target ? target->getTargetType() : -1;
}

void cBulletBase::setOwner(cTowerBase* owner) { m_ownerId = owner ? owner->getTargetId() : -1; }

bool cBulletBase::isDirectTarget(iTarget* target) const {
  return target && m_targetId >= 0 && target->getTargetId() == m_targetId &&
         target->getTargetType() == m_targetType;
}

float cBulletBase::hitCoefficient(cEnemyBase* unit) const {
  return m_node ? m_node->getHitCoefficient(int(m_level), unit->getUnitId()) : 1.0f;
}

float cBulletBase::attackRadius() const { return m_node ? m_node->getAttackRadius(m_level) : 0.0f; }

void cBulletBase::draw() {
  drawSprite();
  drawEffects();
}

void cBulletBase::drawSprite() {
  if (m_sprite) m_sprite->drawTransformed(m_position, m_spriteAngle, m_scale, 0.0f);
}

void cBulletBase::drawEffects() {
  if (m_flyEmitter) m_flyEmitter->draw(-1);
}

void cBulletBase::move(float dt) {
  const float step = m_speed * dt;
  m_position.x += std::cos(m_flightAngle) * step;
  m_position.y += std::sin(m_flightAngle) * step;
  m_spriteAngle += m_rotateSpeed * dt;
  m_remainingDistance -= step;
  // The scale swells and shrinks back over the flight: with m_scaleMin 1, m_scaleRange 0.5 and a
  // distance of 100 it is 1 at the start, 1.5 at 50 and near 1 at the end. The first test also
  // keeps a zero-length flight from dividing by zero.
  if (m_remainingDistance > 0.0f && m_scaleRange > 0.0f) {
    m_scale = m_scaleMin + m_scaleRange * std::sin(kPi * m_travelled / m_totalDistance);
    m_travelled += step;
  }
  if (m_flyEmitter) {
    m_flyEmitter->setDirection(m_flightAngle);
    const Engine::cVector2 relative = m_position - m_startPoint;
    m_flyEmitter->setPosition(&relative);
    m_flyEmitter->update(dt);
  }
}

bool cBulletBase::update(float dt) {
  // Waits for the first update and runs before move, so the effect appears at the launch point.
  if (m_startEffectPending) {
    m_startEffectPending = false;
    spawnTurned(m_startEffect, m_position, m_flightAngle);
  }
  move(dt);
  if (m_remainingDistance <= 0.0f) {
    if (m_soundAtEnd) {
      m_soundAtEnd = false;
      playNamed(m_soundName);
    }
    playNamed(m_endSoundName);
  }
  // Guards against a second blast should update be called again after arrival. creditOwner must
  // follow applyImpactDamage, which sums up m_dealtDamage.
  if (!m_impactDone && m_remainingDistance <= 0.0f) {
    applyImpactDamage();
    m_impactDone = true;
    creditOwner();
    spawnTurned(m_endEffect, m_position, m_flightAngle);
  }
  return m_remainingDistance <= 0.0f;
}

// Share of the damage at distance d of a victim of radius r: full at the
// centre, (1 - loss) at the edge of the splash.
static float falloff(float loss, float d, float reach) {
  // With a loss of 0.4 and a reach of 60, distance 30 gives 0.8 and distance 60 gives 0.6. A zero
  // reach gives full damage instead of a division by zero.
  return reach > 0.0f ? 1.0f - loss * d / reach : 1.0f;
}

// Distances are measured from the aim point, not from m_position, which the last step may have
// carried past it.
void cBulletBase::applyImpactDamage() {
  if (m_targetKind == 0 || m_targetKind == 1) {
    cEnemyManager* enemies = getEnemyManager();
    if (!enemies) return;
    // Only the units the splash can reach, and the aimed one wherever it
    // is, in the list's order: hits draw from the simulation generator.
    std::vector<cEnemyBase*> units = std::move(g_spareUnits);
    g_spareUnits.clear();
    enemies->collectUnitsNear(m_aimPoint, m_range, m_targetId, units);
    for (cEnemyBase* unit : units) {
      if (isDirectTarget(unit)) {
        const float c = hitCoefficient(unit);
        if (c > 0.0f) hitTarget(unit, m_power * c);
        continue;
      }
      const float d = (unit->getPosition() - m_aimPoint).getLength();
      // The unit's radius counts, so touching its edge is enough: radius 10 and range 50 hit at
      // distance 55, with a loss of 0.4 at about 0.63 of the damage.
      const float reach = unit->getRadius() + m_range;
      if (d > reach) continue;
      const float c = hitCoefficient(unit);
      if (c > 0.0f) hitTarget(unit, m_power * c * falloff(m_rangePowerLoss, d, reach));
    }
    units.clear();
    // A nested blast may have returned a list of its own meanwhile, so the larger storage is kept.
    if (units.capacity() > g_spareUnits.capacity()) g_spareUnits = std::move(units);
    return;
  }
  if (m_targetKind != 2 && m_targetKind != 3) return;
  std::vector<iTarget*> targets = std::move(g_spareTargets);
  g_spareTargets.clear();
  targets.clear();
  if (m_targetKind == 2) {
    if (cTowersManager* towers = getTowersManager())
      for (cTowerBase* tower : towers->getTowers()) targets.push_back(tower);
  } else if (cInterceptorsManager* planes = getInterceptorsManager()) {
    for (const auto& entry : planes->getInterceptors())
      if (entry.second->getHealth() > 0.0f) targets.push_back(entry.second);
  }
  // Works on a copied list, so hits that change the manager's own list do not disturb the loop.
  // This path uses no node coefficients and adds nothing to m_dealtDamage.
  for (iTarget* target : targets) {
    if (isDirectTarget(target)) {
      target->takeDamage(m_power, m_aimPoint, iTarget::kDirectHit);
      continue;
    }
    const float d = (target->getPosition() - m_aimPoint).getLength();
    const float reach = target->getRadius() + m_range;
    if (d <= reach)
      target->takeDamage(m_power * falloff(m_rangePowerLoss, d, reach), m_aimPoint,
                         iTarget::kDirectHit);
  }
  targets.clear();
  if (targets.capacity() > g_spareTargets.capacity()) g_spareTargets = std::move(targets);
}

// The critical and kill rolls are both drawn whatever the chances are, for bosses and without a
// node too, so the number of draws here stays the same. The dot is based on the damage before a
// critical doubles it: 0.2 of 50 gives 10.
void cBulletBase::hitTarget(cEnemyBase* unit, float damage) {
  const bool before = unit->isTargetable();
  const unsigned level = m_level;
  if (m_node && m_node->getDotDamage(level) > 0.0f)
    unit->applyDot(m_node->getDotTime(level), m_node->getDotDamage(level) * damage);
  const float critical = m_node ? m_node->getCritChance(level) : 0.0f;
  if (critical > Engine::randomFloat(0.0f, 1.0f, 0.0f)) {
    damage *= 2.0f;
    towers::spawnEffect("hit_soldier_critical", unit->getPosition());
  }
  const float kill = m_node ? m_node->getKillChance(level) : 0.0f;
  const float roll = Engine::randomFloat(0.0f, 1.0f, 0.0f);
  if (!unit->isBoss() && kill > roll) {
    towers::spawnEffect("tower_death_shot", unit->getPosition());
    // Replaces the damage worked out so far, a critical doubling included.
    damage = float(unit->getHealthPercent()) * unit->getMaxHealth();
  }
  unit->takeDamage(damage, Engine::cVector2(), iTarget::kDirectHit);
  m_dealtDamage += damage;
  // A change in isTargetable marks the kill, so a unit that was already untargetable before the
  // hit does not set off its wreck effects a second time.
  if (unit->isTargetable() != before) onTargetKilled(unit);
}

void cBulletBase::onTargetKilled(cEnemyBase* unit) {
  const unsigned level = m_level;
  const unsigned type = unsigned(unit->getUnitId());
  const float r1 = Engine::randomFloat(0.0f, 1.0f, 0.0f);
  const float r2 = Engine::randomFloat(0.0f, 1.0f, 0.0f);
  const float r3 = Engine::randomFloat(0.0f, 1.0f, 0.0f);
  // The node test comes after the three draws, so a kill makes them with or without a node.
  if (!m_node) return;
  // A chance must exceed its roll: 0.3 succeeds on 0.2, and 0 does not succeed at all.
  const bool explode = m_node->getExplodeChance(level) > r1 && m_node->isExplodeUnit(type);
  const bool hedgehog = m_node->getAntitankChance(level) > r2 && m_node->isAntitankUnit(type);
  const bool wire = m_node->getWireChance(level) > r3 && m_node->isWireUnit(type);
  const bool aircraft = unit->getKind() == cEnemyBase::kAircraft;
  const int onDistance = m_node->getExplodeOnDistance(level);
  const Engine::cVector2 at = unit->getPosition();
  cArray<float, 8> coefficients;
  m_node->getExplosionCoefficients(int(level), coefficients);
  // Ground units blow up where they are. An aircraft does so when onDistance is 0 and no hedgehog
  // came up; otherwise the crash strike below takes over.
  if (explode && (!aircraft || (onDistance == 0 && !hedgehog))) {
    m_dealtDamage +=
        applyExplosionDamage(at.x, at.y, unit->getMaxHealth() * m_node->getExplodeDamage(level),
                             2.0f * unit->getRadius(), coefficients, 0.5f);
    towers::spawnEffect("hit_ground", at);
  }
  if (!aircraft && hedgehog && unit->getPath()) {
    if (createHedgehogFromWreck(at.x, at.y, unit->getPath()))
      towers::spawnEffect("enemy_hadgehog", at);
  }
  if (aircraft && ((onDistance != 0 && explode) || hedgehog)) {
    if (auto* plane = dynamic_cast<cAircraftBase*>(unit)) {
      cCrashStrike strike =
          findManeuverTarget(at, float(onDistance), hedgehog, explode, coefficients);
      // A strike without a power of its own starts from the plane's maximum health: 300 with an
      // explode damage of 0.5 becomes 150.
      const float base = strike.m_power != 0.0f ? strike.m_power : unit->getMaxHealth();
      strike.m_power = m_node->getExplodeDamage(level) * base;
      plane->setCrashStrike(strike);
      plane->startFalling();
    }
  }
  if (wire && unit->getPath()) {
    if (createBarbWireFromWreck(at.x, at.y, unit->getPath()))
      towers::spawnEffect("enemy_hadgehog", at);
  }
}

void cBulletBase::creditOwner() {
  // Looked up by id, since the owner may have left the field during the flight. The sum is cleared
  // either way, so no damage is credited twice.
  if (m_ownerId >= 0) {
    if (cTowersManager* towers = getTowersManager())
      if (cTowerBase* owner = towers->findTowerById(m_ownerId)) owner->addExperience(m_dealtDamage);
  }
  m_dealtDamage = 0.0f;
}

// Bombs -----------------------------------------------------------------------

cBombBullet::cBombBullet(Engine::iXML* definition, const Engine::cVector2& launch,
                         const Engine::cVector2& aim, unsigned level, cNode* node)
    : cBulletBase(definition, launch, aim, level, node) {
  loadBomb(definition);
}

cBombBullet::cBombBullet(Engine::iXML* definition, const Engine::cVector2& launch,
                         const Engine::cVector2& aim, float powerFactor, int targetKind)
    : cBulletBase(definition, launch, aim, powerFactor, targetKind) {
  loadBomb(definition);
}

void cBombBullet::loadBomb(Engine::iXML* definition) {
  Engine::iXML* bomb = nullptr;
  if (!hasChild(definition, "bomb_bullet", bomb)) return;
  // The base constructor may have built a sprite from a bullet element, so it is freed before
  // being replaced.
  delete m_sprite;
  m_sprite = new gfxSprite(bomb);
  float scaleMin = 1.0f, scaleMax = 0.0f;
  Engine::parseFloatW(scaleMin, bomb->getAttribute("scale_min"));
  Engine::parseFloatW(scaleMax, bomb->getAttribute("scale_max"));
  // The bomb keeps scale_max itself in the range member.
  m_scaleMin = scaleMin;
  m_scaleRange = scaleMax;
}

void cBombBullet::move(float dt) {
  const float step = m_speed * dt;
  m_position.x += std::cos(m_flightAngle) * step;
  m_position.y += std::sin(m_flightAngle) * step;
  m_spriteAngle += m_rotateSpeed * dt;
  m_remainingDistance -= step;
  if (m_remainingDistance > 0.0f && m_scale >= m_scaleMin) {
    const float scaleMax = m_scaleRange;
    // A quarter sine shrinks the bomb from m_scaleRange, here the maximum, to m_scaleMin: with 1.5
    // and 0.5 the scale is 1.5 at launch, about 0.79 half way and near 0.5 at the end.
    m_scale =
        scaleMax - std::sin(kPi / 2.0f * m_travelled / m_totalDistance) * (scaleMax - m_scaleMin);
    m_travelled += step;
  }
  if (m_flyEmitter) {
    m_flyEmitter->setDirection(m_flightAngle);
    const Engine::cVector2 relative = m_position - m_startPoint;
    m_flyEmitter->setPosition(&relative);
    m_flyEmitter->update(dt);
  }
}
