// The interceptor's state machine. A pending state (m_nextState) is taken at
// the start of the next update: the old state's exit action, the new state's
// entry action, and no movement in that step. Every speed-driven manoeuvre
// reads its angular speed from m_speedTween, which the entry actions set up
// as a linear ramp at the state's acceleration; an acceleration of 0 reaches
// the new speed at once.
#include "Battle/enemies/cInterceptor.h"

#include <cmath>

#include "Battle/enemies/cAircraftBase.h"
#include "Battle/enemies/cAircraftShadow.h"
#include "Battle/enemies/cCannon.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cInterceptorCannon.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iFile.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/path/cPath.h"
#include "Gfx/sprite/gfxSprite.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kDegToRad = 0.017453292f;

Engine::cVector2 heading(float h) { return {std::cos(h), std::sin(h)}; }

Engine::cVector2 unit(Engine::cVector2 v) {
  const float length = v.getLength();
  return length > 0.0f ? v * (1.0f / length) : Engine::cVector2();
}

// Positive when b lies at a larger angle than a, up to half a turn: (1,0) and (0,1) give 1,
// swapped they give -1. planReturn compares turning directions by this sign.
float cross(const Engine::cVector2& a, const Engine::cVector2& b) { return a.x * b.y - a.y * b.x; }

int sign(float v) { return v > 0.0f ? 1 : v < 0.0f ? -1 : 0; }

void spawnEffect(const char* name, const Engine::cVector2& at) {
  if (cExplodingManager* particles = getExplodingManager())
    particles->spawnEffect(name, &at, false);
}

void writeValue(Engine::iFile* file, const void* value, unsigned size) { file->write(value, size); }

// Writes a presence byte, then the tween if there is one. The concrete type is not stored, so the
// caller of readTween has to name it.
void writeTween(Engine::iFile* file, cSerializableTween* tween) {
  const char present = tween ? 1 : 0;
  file->write(&present, 1);
  if (tween) tween->save(file);
}

template <class Tween>
std::shared_ptr<Tween> readTween(Engine::iFile* file) {
  char present = 0;
  file->read(&present, 1);
  if (!present) return nullptr;
  auto tween = std::make_shared<Tween>();
  tween->restore(file);
  return tween;
}
}  // namespace

cInterceptor::cInterceptor(Engine::iXML* definition, int towerId, const bool& delayedLaunch)
    : m_delayedLaunch(delayedLaunch),
      m_tower(towerId),
      m_patrolSpeed(12.0f * kDegToRad),
      m_patrolAcceleration(5.0f * kDegToRad),
      m_battleSpeed(24.0f * kDegToRad),
      m_battleAcceleration(5.0f * kDegToRad),
      m_shadow(new cAircraftShadow("")) {
  m_explodeRange.fill(250.0f);
  m_explosionCoefficients.fill(1.0f);
  loadDefinition(definition);
  // With a tower the flight begins at the point where the glide tweens of enterState(kLaunch)
  // start, so the first step does not jump.
  if (m_tower >= 0) m_position = Engine::cVector2(kEntry, kEntry);
}

void cInterceptor::loadDefinition(Engine::iXML* definition) {
  if (!definition) {
    m_sprite = std::make_unique<gfxSprite>();
    return;
  }
  Engine::parseStringW(m_fallingSound, definition->getAttribute("falling_sound"));
  Engine::parseStringW(m_explosionSound, definition->getAttribute("explosion_sound"));
  for (unsigned level = 0; level < 3; ++level) {
    const std::string name = "explosion_coefficient_" + std::to_string(level);
    cArray<float, 8> row;
    row.fill(1.0f);
    row.parse(definition->getAttribute(name.c_str()));
    // Coefficients are flattened to eight per level, so level 1, column 3 lands at index 11;
    // chooseCrash reads them back with the same formula.
    for (unsigned k = 0; k < 8; ++k) m_explosionCoefficients[level * 8 + k] = row[k];
  }
  m_explodeDamage.parse(definition->getAttribute("explode_damage"));
  m_explodeRange.parse(definition->getAttribute("explode_on_distance"));
  m_explodeChance.parse(definition->getAttribute("explode_chance"));
  m_hedgehogChance.parse(definition->getAttribute("antitank_chance"));

  Engine::iXML* node = nullptr;
  if (!definition->getChild("interceptor", node) || !node) {
    m_sprite = std::make_unique<gfxSprite>();
    return;
  }
  m_sprite = std::make_unique<gfxSprite>(definition, "interceptor");
  Engine::parseFloatW(m_distBetween, node->getAttribute("dist_between"));
  m_launchDelay.parse(node->getAttribute("reload_time"));
  Engine::parseVector2W(m_patrolOffset, node->getAttribute("patrolling_radius"));
  // Overwrites an angle only when its attribute is present. The defaults are already in radians,
  // so scaling an untouched one again would turn 12 degrees, 0.209 rad, into 0.0037.
  auto degrees = [node](float& out, const char* name) {
    if (node->getAttribute(name).empty()) return;
    Engine::parseFloatW(out, node->getAttribute(name));
    out *= kDegToRad;
  };
  degrees(m_patrolSpeed, "rotation_speed_deg");
  degrees(m_patrolAcceleration, "acceleration_patrolling_speed");
  degrees(m_battleSpeed, "battle_speed_deg");
  degrees(m_battleAcceleration, "acceleration_to_battle_speed_deg");
  // These per-level arrays stay in degrees, as do the falling ones below; they are converted when
  // a speed ramp is built.
  m_attackSpeed.parse(node->getAttribute("rotation_to_target_speed_deg"));
  m_attackAcceleration.parse(node->getAttribute("acceleration_to_target_speed_deg"));
  Engine::parseVector2W(m_battleOffset, node->getAttribute("battle_radius"));
  Engine::parseFloatW(m_battleDistance, node->getAttribute("battle_distance"));
  m_maxHealth.parse(node->getAttribute("health"));
  m_health = m_maxHealth;
  // The fallback radius is half the average of the sprite's width and height: 60 by 40 gives 25.
  // The attribute parsed next can replace it.
  m_selfRadius = float(m_sprite->getDisplayedWidth() + m_sprite->getDisplayedHeight()) * 0.25f;
  Engine::parseFloatW(m_selfRadius, node->getAttribute("self_radius"));
  m_crashShift.parse(node->getAttribute("explode_on_distance"));
  m_fallSpeed.parse(node->getAttribute("falling_speed"));
  Engine::parseVector2W(m_approachRadius, node->getAttribute("approach_radius"));
  m_fallAcceleration.parse(node->getAttribute("acceleration_falling_speed"));
  Engine::parseFloatW(m_scaleMax, node->getAttribute("scale_max"));
  Engine::parseFloatW(m_scaleMin, node->getAttribute("scale_min"));

  Engine::iXML* cannons = nullptr;
  if (node->getChild("cannons", cannons) && cannons) {
    Engine::iXML* child = nullptr;
    // The loop ends at the first index without a child. Null results are skipped, so m_cannons
    // holds valid pointers, which the destructor deletes.
    for (int i = 0; cannons->getChildAt(i, child, nullptr); ++i)
      if (cCannon* cannon = createInterceptorCannon(child, m_tower)) m_cannons.push_back(cannon);
  }
  m_shadow->load(node);
}

cInterceptor::~cInterceptor() {
  // Clears the aircraft's aimed-by mark and sends it back. getTarget gives null without an enemy
  // manager, so manager needs no check here.
  if (cAircraftBase* aircraft = getTarget()) {
    cEnemyManager* manager = getEnemyManager();
    manager->setAircraftAimedBy(aircraft, -1, false);
    manager->requestAircraftState(aircraft, cAircraftBase::kReturn);
  }
  for (cEmitter* emitter : m_emitters) delete emitter;
  delete m_smokeEmitter;
  for (cCannon* cannon : m_cannons) delete cannon;
}

bool cInterceptor::towerInfo(sControlTowerInfo* out) const {
  return m_tower >= 0 && cInterceptorsManager::findControlTower(m_tower, out);
}

// Index into the per-level arrays, read from the tower at each call, so health, speed and damage
// switch slots as soon as the tower's level changes.
unsigned cInterceptor::level() const {
  sControlTowerInfo info;
  return towerInfo(&info) ? info.level : 0u;
}

Engine::cVector2 cInterceptor::getTargetShift() {
  sControlTowerInfo info;
  return towerInfo(&info) ? info.position : Engine::cVector2();
}

// Looks the aircraft up by id on each call instead of keeping a pointer, so an id the manager no
// longer finds yields null. static_cast does not verify the type, hence the kind check.
cAircraftBase* cInterceptor::getTarget() const {
  cEnemyManager* manager = getEnemyManager();
  if (m_targetAircraft < 0 || !manager) return nullptr;
  cEnemyBase* unit = manager->findUnitByTargetId(m_targetAircraft);
  return unit && unit->getKind() == cEnemyBase::kAircraft ? static_cast<cAircraftBase*>(unit)
                                                          : nullptr;
}

void cInterceptor::setTarget(cAircraftBase* aircraft) {
  m_targetAircraft = aircraft ? aircraft->getTargetId() : -1;
}

float cInterceptor::getHealth() const { return m_health[level()]; }
// Only stores the value: unlike takeDamage it neither clamps at 0 nor requests the fall.
void cInterceptor::setHealth(float health) { m_health[level()] = health; }
float cInterceptor::getLaunchDelay() const { return m_launchDelay[level()]; }

// Rounds up, so a small remainder does not show as 0: 0.5 of 200 is 0.25 percent and returns 1. A
// maximum of 0 returns 0 to avoid the division.
int cInterceptor::getHealthPercent() {
  const unsigned l = level();
  if (m_maxHealth[l] == 0.0f) return 0;
  return int(std::ceil(m_health[l] * 100.0f / m_maxHealth[l]));
}

float cInterceptor::updateSpeed(const float& dt) {
  return m_speedTween ? m_speedTween->step(dt) : 0.0f;
}

// Builds the ramp from the current speed to target, both in radians: from 12 to 24 degrees at an
// acceleration of 5 it lasts 2.4. The caller must assign the result to m_speedTween itself.
std::shared_ptr<cLinearTween> cInterceptor::accelerate(float target, float acceleration) {
  const float start = updateSpeed(0.0f);
  const float duration = (target - start) / acceleration;
  // Float division by zero yields infinity or NaN, so the test can follow the division; such a
  // ramp starts at its target.
  if (acceleration == 0.0f || !std::isfinite(duration))
    return std::make_shared<cLinearTween>(target, target, 0.0f);
  return std::make_shared<cLinearTween>(start, target, duration);
}

void cInterceptor::takeDamage(const float& damage, const Engine::cVector2&, const int&) {
  const unsigned l = level();
  if (m_health[l] <= 0.0f) return;
  const float r1 = Engine::randomFloat(0.0f, 10.0f, 0.0f);
  const float r2 = Engine::randomFloat(0.0f, 10.0f, 0.0f);
  spawnEffect("hit_air", Engine::cVector2(m_position.x + 5.0f - r1, m_position.y + 5.0f - r2));
  m_health[l] -= damage;
  // Smoke starts at or below 70 percent of full health, 140 of 200. The emitter is made once; if
  // that fails, the next hit tries again.
  if (0.7f * m_maxHealth[l] >= m_health[l] && !m_smokeEmitter)
    if (cExplodingManager* particles = getExplodingManager())
      m_smokeEmitter = particles->createExternalEmitter("enemy_smoke", &m_position, false);
  if (m_health[l] <= 0.0f) {
    m_health[l] = 0.0f;
    m_nextState = kFall;
  }
}

bool cInterceptor::update(float dt) {
  if (m_nextState != kNone) {
    if (m_state != kNone) exitState(m_state);
    m_state = m_nextState;
    m_nextState = kNone;
    enterState(m_state);
  } else if (m_state != kNone) {
    stateStep(dt);
  }
  return m_finished;
}

void cInterceptor::exitState(int state) {
  if (state == kLaunch) {
    // The patrol starts at the turn rate that covers the last step's chord
    // on the patrol circle.
    const float d = (m_position - m_prevPosition).getLength();
    const float r = m_patrolOffset.getLength();
    float omega = 0.0f;
    // A chord d on a circle of radius r spans 2*asin(d / 2r): with r 100, d 10 and a step of 0.05
    // that is 0.1 rad, or about 2 rad per unit of time. The ratio is capped at 1 because asin is
    // undefined beyond it.
    if (r > 0.0f && m_lastStep > 0.0f) {
      const float ratio = std::min(1.0f, d / (2.0f * r));
      omega = 2.0f * std::asin(ratio) / m_lastStep;
    }
    // A constant tween carries omega into accelerate, which takes its starting speed from
    // m_speedTween.
    m_speedTween = std::make_shared<cLinearTween>(omega, omega, 0.0f);
    m_speedTween = accelerate(m_patrolSpeed, m_patrolAcceleration);
  } else if (state == kFall) {
    m_scaleTween.reset();
    m_scale = 1.0f;
  }
}

void cInterceptor::enterState(int state) {
  const unsigned l = level();
  switch (state) {
    case kLaunch: {
      sControlTowerInfo info;
      if (!towerInfo(&info)) break;
      const Engine::cVector2 p = info.position + m_patrolOffset;
      // Both axes share kGlideTime but ease differently, so the path to the patrol circle is a
      // curve.
      m_glideTweenX = std::make_shared<cLinearTween>(kEntry, p.x, kGlideTime);
      m_glideTweenY = std::make_shared<cExpoTween>(kEntry, p.y, kGlideTime);
      break;
    }
    case kApproach:
      m_speedTween = accelerate(m_attackSpeed[l] * kDegToRad, m_attackAcceleration[l] * kDegToRad);
      break;
    case kDogfight:
      m_speedTween = accelerate(m_battleSpeed, m_battleAcceleration);
      setupDogfight();
      break;
    case kReturn: {
      sControlTowerInfo info;
      if (towerInfo(&info)) planReturn();
      // planReturn comes first because it sets m_returnCentre; the offset from that centre is what
      // circleStep turns along the return arc.
      m_returnOffset = unit(m_position - m_returnCentre) * m_patrolOffset.getLength();
      break;
    }
    case kFall:
      // The order matters: the fall time is estimated from the crash point and speed ramp that
      // chooseCrash sets, and the scale then runs from m_scaleMax to m_scaleMin over that time.
      chooseCrash();
      m_scaleTween = std::make_shared<cLinearTween>(m_scaleMax, m_scaleMin, estimateFallTime());
      m_fallElapsed = 0.0f;
      break;
    default:
      break;
  }
}

// Picks the battle circle. At radius r there are two possible centres, one to each side of the
// heading, and likewise two for the target; the own centre closest to either of the target's wins.
// It then glides towards the midpoint between both aircraft. Without a target the previous circle
// is kept.
void cInterceptor::setupDogfight() {
  cAircraftBase* target = getTarget();
  if (!target) return;
  const Engine::cVector2 p = m_position;
  const float a = m_angle;
  const float r = m_battleOffset.getLength();
  const Engine::cVector2 t = target->getPosition();
  const float ta = target->getFlightAngle();
  const float rt = target->m_battleOffset.getLength();
  const Engine::cVector2 own[2] = {p + heading(a - kPi / 2) * r, p + heading(a + kPi / 2) * r};
  const Engine::cVector2 theirs[2] = {t + heading(ta - kPi / 2) * rt,
                                      t + heading(ta + kPi / 2) * rt};
  Engine::cVector2 z = own[0];
  float best = -1.0f;
  for (const Engine::cVector2& mine : own)
    for (const Engine::cVector2& other : theirs) {
      const float d = (mine - other).getLength();
      if (best < 0.0f || d < best) {
        best = d;
        z = mine;
      }
    }
  // The offset points from the chosen centre back to the present position, so circling starts
  // without a jump.
  m_battleOffset = unit(p - z) * r;
  const Engine::cVector2 m = (t - p) * 0.5f + p;
  const Engine::cVector2 n = unit(m - z);
  // The final centre stops r plus m_distBetween before the midpoint. With z at (0,0), m at
  // (300,0), r 100 and a gap of 20 it is (180,0), so the circle's near edge stays 20 short of the
  // midpoint.
  const Engine::cVector2 e = m - n * (r + m_distBetween);
  m_centreTweenX = std::make_shared<cLinearTween>(z.x, e.x, kCentreGlideTime);
  m_centreTweenY = std::make_shared<cLinearTween>(z.y, e.y, kCentreGlideTime);
}

// Plans the way home as an arc followed by a straight line. The arc lies on a circle beside the
// interceptor, and the line is the outer tangent from it to the patrol circle around the tower.
// Both circles have radius l, so the tangent runs parallel to the line between their centres.
void cInterceptor::planReturn() {
  const Engine::cVector2 p = m_position;
  const float a = m_angle;
  const float l = m_patrolOffset.getLength();
  const Engine::cVector2 t = getTargetShift();
  const Engine::cVector2 q = p + Engine::cVector2(-std::sin(a), std::cos(a)) * l;
  m_returnCentre = q;
  const Engine::cVector2 u = unit(t - q);
  const int s = sign(cross(p - q, heading(a)));
  if (u.y == 0.0f) return;  // the line through the centre along w meets no x order
  const Engine::cVector2 w(-u.y, u.x);
  auto ordered = [&](const Engine::cVector2& c) {
    Engine::cVector2 first = c + w * l, second = c - w * l;
    if (second.x > first.x) std::swap(first, second);
    return std::pair{first, second};
  };
  const auto [x1, x2] = ordered(q);
  for (const Engine::cVector2& x : {x1, x2}) {
    // Of the two tangent points, keep the one where circling in direction s moves along u, towards
    // the tower; at the other it would move away.
    if (sign(cross(x - q, u)) != s) continue;
    float dphi = (x - q).getAngle(nullptr) - (p - q).getAngle(nullptr);
    // The arc has to be measured in the direction of travel, so with s = 1 a raw difference of -90
    // degrees becomes 270.
    if (s == 1 && dphi < 0.0f) dphi += 2.0f * kPi;
    if (s == -1 && dphi > 0.0f) dphi = 2.0f * kPi - dphi;
    m_returnArc = std::fabs(dphi);
    break;
  }
  const auto [y1, y2] = ordered(t);
  for (const Engine::cVector2& y : {y1, y2}) {
    if (sign(cross(y - t, u)) != s) continue;
    m_entryPoint = y;
    break;
  }
}

void cInterceptor::chooseCrash() {
  const unsigned l = level();
  const bool explode = m_explodeChance[l] > Engine::randomFloat(0.0f, 1.0f, 0.0f);
  const bool hedgehog = m_hedgehogChance[l] > Engine::randomFloat(0.0f, 1.0f, 0.0f);
  if (m_crashChosen) return;  // a second shoot-down keeps the first point
  m_crashChosen = true;
  cArray<float, 8> k;
  if (hedgehog)
    for (unsigned i = 0; i < 8; ++i) k[i] = m_explosionCoefficients[l * 8 + i];
  m_crash = findManeuverTarget(m_position, m_explodeRange[l], hedgehog, explode, k);
  // When the search returns no power, the maximum health stands in for it: 200 with a damage
  // factor of 1.5 gives 300.
  if (m_crash.m_power == 0.0f) m_crash.m_power = m_maxHealth[l];
  m_crash.m_power *= m_explodeDamage[l];
  // A point equal to the present position means there is no glide to make: it is neither shifted
  // nor announced by the falling sound, and the first falling step crashes at once.
  if (m_crash.m_point.differs(m_position)) m_crash.m_point += heading(m_angle) * m_crashShift[l];
  if (m_crash.m_point.differs(m_position)) playSoundResource(m_fallingSound);
  m_speedTween = accelerate(m_fallSpeed[l] * kDegToRad, m_fallAcceleration[l] * kDegToRad);
}

float cInterceptor::estimateFallTime() const {
  // The conditional mixes an object with a temporary, so it yields a copy of the ramp, and the
  // estimate cannot advance the real one.
  return cAirManeuvers::estimateFallTime(m_position, m_angle,
                                         m_speedTween ? *m_speedTween : cLinearTween(),
                                         m_approachRadius.getLength(), m_crash.m_point);
}

void cInterceptor::stateStep(float dt) {
  // The step and the old position are recorded before any movement; exitState(kLaunch) derives the
  // flight speed from them.
  m_lastStep = dt;
  m_prevPosition = m_position;
  const unsigned l = level();
  switch (m_state) {
    case kLaunch:
      // The delay counter is shared with kApproach, so time waited here is not waited again. A
      // delay of 1 with steps of 0.4 holds for three steps. Cannons and shadow still update
      // meanwhile.
      if (m_delayedLaunch && m_launchDelay[l] > 0.0f) {
        m_launchDelay[l] -= dt;
        break;
      }
      glide(dt);
      if (!m_glideTweenX || !m_glideTweenY) m_nextState = kPatrol;
      break;
    case kPatrol:
      circleTargetShift(dt);
      break;
    case kApproach: {
      if (m_delayedLaunch && m_launchDelay[l] > 0.0f) {
        m_launchDelay[l] -= dt;
        break;
      }
      cEnemyManager* manager = getEnemyManager();
      if (!manager) return;  // not even the cannons and the shadow
      cAircraftBase* target = getTarget();
      const Engine::cVector2 point = target ? target->getPosition() : Engine::cVector2();
      startTurnTowards(point);
      if (m_turnLeft != 0.0f)
        turnAlongArc(dt, m_approachRadius.getLength());
      else if (target)
        flyStraightTo(dt, point, m_approachRadius);
      if (target) {
        const float distance = (point - m_position).getLength();
        // The test is a band around m_battleDistance, so the dogfight does not begin while the
        // interceptor is well inside that distance either.
        if (m_battleDistance - kReachDistance < distance &&
            distance < m_battleDistance + kReachDistance) {
          m_nextState = kDogfight;
          manager->requestAircraftState(target, cAircraftBase::kDogfight);
        }
      }
      break;
    }
    case kDogfight:
      circleMovingCentre(dt);
      break;
    case kReturn:
      if (m_returnArc > 0.0f) {
        const float omega = updateSpeed(dt);
        m_returnOffset = circleStep(dt, m_returnCentre, omega, m_returnOffset);
        // The arc is counted down by the angle turned; once it is used up, the straight leg to
        // m_entryPoint begins with the next step.
        m_returnArc -= dt * omega;
      } else {
        flyStraightTo(dt, m_entryPoint, m_returnOffset);
        if ((m_entryPoint - m_position).getLength() < kReachDistance) {
          // Re-anchors the patrol circle at the angle of arrival while keeping its radius, so the
          // patrol continues from here.
          m_patrolOffset = unit(m_position - getTargetShift()) * m_patrolOffset.getLength();
          // kPatrol has no entry action, so the patrol speed has to be set up on the way in;
          // exitState(kLaunch) does the same after a launch.
          m_speedTween = accelerate(m_patrolSpeed, m_patrolAcceleration);
          m_nextState = kPatrol;
        }
      }
      break;
    case kFall: {
      const Engine::cVector2 d = m_crash.m_point - m_position;
      m_fallElapsed += dt;
      if (d.x * d.x + d.y * d.y > kReachDistance * kReachDistance &&
          m_fallElapsed <= kMaxFallTime) {
        startTurnTowards(m_crash.m_point);
        if (m_scaleTween) m_scale = m_scaleTween->step(dt);
        if (m_turnLeft != 0.0f)
          turnAlongArc(dt, m_approachRadius.getLength());
        else
          flyStraightTo(dt, m_crash.m_point, m_approachRadius);
      } else {
        // Past the bound an interceptor that cannot reach its point comes
        // down where it is.
        if (m_fallElapsed > kMaxFallTime) m_crash.m_point = m_position;
        if (!m_finished) crash();
      }
      break;
    }
    default:
      break;
  }
  cannonStep(dt);
  m_shadow->update(dt);
}

void cInterceptor::crash() {
  strikeGround(m_crash, 2.0f * m_selfRadius);
  m_finished = true;
  spawnEffect("parts_fighter", m_position);
  if (cExplodingManager* particles = getExplodingManager())
    if (cEmitter* emitter =
            particles->createExternalEmitter("exploding_technics", &m_position, false))
      m_emitters.push_back(emitter);
  playSoundResource(m_explosionSound);
}

void cInterceptor::cannonStep(float dt) {
  cEnemyManager* manager = getEnemyManager();
  cAircraftBase* target = getTarget();
  for (cCannon* cannon : m_cannons) {
    m_matrix.setRotationZ(m_angle);
    // Placement comes before targeting, because the search below uses the cannon's own position.
    cannon->setPlacement(m_position, m_angle, m_matrix);
    // Role 0 follows the interceptor's target, null included; role 1 searches for an aircraft
    // within its own attack radius; other roles keep the target they have.
    if (cannon->getRole() == 0) {
      cannon->setTarget(target);
    } else if (cannon->getRole() == 1 && manager) {
      cannon->setTarget(manager->findUnitNearestToExit(
          cannon->getPosition(), cannon->getAttackRadius(), cEnemyBase::kAircraft, true));
    }
    cannon->update(dt);
  }
}

void cInterceptor::draw() {
  m_shadow->draw(m_position.x, m_position.y, m_angle, m_scale);
  if (m_sprite) m_sprite->drawTransformed(m_position, m_angle, m_scale, m_scale);
  for (cCannon* cannon : m_cannons) cannon->draw(m_scale);
  for (cEmitter* emitter : m_emitters) emitter->draw(-1);
  if (m_smokeEmitter) {
    m_smokeEmitter->setPosition(&m_position);
    m_smokeEmitter->draw(-1);
  }
}

// Continues the flight of old in this object. The tweens are shared, not cloned, so stepping them
// through old afterwards would advance them here too.
void cInterceptor::copyStateFrom(cInterceptor* old) {
  if (!old) return;
  m_state = old->m_state;
  m_nextState = old->m_nextState;
  m_targetAircraft = old->m_targetAircraft;
  // Without an enemy manager there is no aircraft to mark; the flight is
  // still taken over.
  if (m_targetAircraft >= 0)
    if (cEnemyManager* manager = getEnemyManager())
      if (cAircraftBase* target = getTarget()) manager->setAircraftAimedBy(target, m_tower, true);
  m_speedTween = old->m_speedTween;
  m_position = old->m_position;
  m_prevPosition = old->m_prevPosition;
  m_angle = old->m_angle;
  // Each side uses its own tower level, so the current health moves over unscaled even if the
  // levels differ.
  m_health[level()] = old->m_health[old->level()];
  m_finished = old->m_finished;
  m_delayedLaunch = old->m_delayedLaunch;
  m_crash = old->m_crash;
  m_crashChosen = old->m_crashChosen;
  sControlTowerInfo info;
  if (towerInfo(&info)) planReturn();
  m_centreTweenX = old->m_centreTweenX;
  m_centreTweenY = old->m_centreTweenY;
  m_turnLeft = old->m_turnLeft;
  m_battleOffset = old->m_battleOffset;
  m_patrolOffset = old->m_patrolOffset;
  m_glideTweenX = old->m_glideTweenX;
  m_glideTweenY = old->m_glideTweenY;
  m_scaleTween = old->m_scaleTween;
  m_scale = old->m_scale;
}

// Writes fields in a fixed order and width that restore has to mirror exactly, so a change in one
// needs the same in the other. The dogfight circle is not written.
void cInterceptor::save(Engine::iFile* file) {
  if (!file) return;
  writeValue(file, &m_state, 4);
  writeValue(file, &m_nextState, 4);
  writeTween(file, m_speedTween.get());
  writeValue(file, &m_position.x, 4);
  writeValue(file, &m_position.y, 4);
  writeValue(file, &m_prevPosition.x, 4);
  writeValue(file, &m_prevPosition.y, 4);
  writeValue(file, &m_angle, 4);
  const float health = m_health[level()];
  writeValue(file, &health, 4);
  const char finished = m_finished ? 1 : 0;
  writeValue(file, &finished, 1);
  writeValue(file, &m_turnLeft, 4);
  writeValue(file, &m_patrolOffset.x, 4);
  writeValue(file, &m_patrolOffset.y, 4);
  // One flag covers both glide tweens. restore reads two whenever it is set, so a missing y tween
  // is replaced by a default one to keep the stream aligned.
  const char glide = m_glideTweenX ? 1 : 0;
  writeValue(file, &glide, 1);
  if (glide) {
    m_glideTweenX->save(file);
    if (m_glideTweenY)
      m_glideTweenY->save(file);
    else
      cExpoTween().save(file);
  }
  writeValue(file, &m_returnOffset.x, 4);
  writeValue(file, &m_returnOffset.y, 4);
  writeTween(file, m_scaleTween.get());
  writeValue(file, &m_scale, 4);
}

void cInterceptor::restore(Engine::iFile* file) {
  if (!file) return;
  file->read(&m_state, 4);
  file->read(&m_nextState, 4);
  m_speedTween = readTween<cLinearTween>(file);
  file->read(&m_position.x, 4);
  file->read(&m_position.y, 4);
  file->read(&m_prevPosition.x, 4);
  file->read(&m_prevPosition.y, 4);
  file->read(&m_angle, 4);
  float health = 0.0f;
  file->read(&health, 4);
  m_health[level()] = health;
  char finished = 0;
  file->read(&finished, 1);
  m_finished = finished != 0;
  sControlTowerInfo info;
  if (towerInfo(&info)) planReturn();
  file->read(&m_turnLeft, 4);
  file->read(&m_patrolOffset.x, 4);
  file->read(&m_patrolOffset.y, 4);
  char glide = 0;
  file->read(&glide, 1);
  m_glideTweenX.reset();
  m_glideTweenY.reset();
  if (glide) {
    m_glideTweenX = std::make_shared<cLinearTween>();
    m_glideTweenX->restore(file);
    m_glideTweenY = std::make_shared<cExpoTween>();
    m_glideTweenY->restore(file);
  }
  file->read(&m_returnOffset.x, 4);
  file->read(&m_returnOffset.y, 4);
  m_scaleTween = readTween<cLinearTween>(file);
  file->read(&m_scale, 4);
  // The save keeps no crash point: one that was already falling chooses it
  // now, from where it really is, and keeps its stored speed.
  if (m_state == kFall && m_nextState == kNone) {
    // chooseCrash replaces m_speedTween with a fresh ramp, so the loaded one is set aside and put
    // back. A fall still pending is left to enterState.
    const std::shared_ptr<cLinearTween> speed = m_speedTween;
    chooseCrash();
    m_speedTween = speed;
  }
  // The save keeps no target: an interceptor that was attacking flies back
  // to its patrol circle.
  if (m_state == kApproach || m_state == kDogfight) m_nextState = kReturn;
  if (m_nextState == kApproach || m_nextState == kDogfight) m_nextState = kReturn;
}
