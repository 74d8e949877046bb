// The aircraft's flight states. Path flight is the ground unit's step; the
// speed tween built there lets a dogfight start at the angular speed that
// matches the path speed. Every division by a time step, a radius or an
// acceleration from data is guarded: a zero step keeps the previous tween,
// a zero acceleration reaches its target speed at once, and the fall is
// bounded in simulated time.
#include "Battle/enemies/cAircraftBase.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "Battle/enemies/cAircraftMainCannon.h"
#include "Battle/enemies/cAircraftSecondCannon.h"
#include "Battle/enemies/cAircraftShadow.h"
#include "Battle/enemies/cAnimParts.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cInterceptor.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Battle/enemies/cSmoke.h"
#include "Battle/enemies/cTroopCarrier.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/path/cPath.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Battle/towers/cTowersManager.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kDegToRad = 0.017453292f;

// A vector of zero length has no direction; it yields a default vector instead of a division by
// zero.
Engine::cVector2 unitVector(Engine::cVector2 v) {
  const float length = v.getLength();
  return length > 0.0f ? v * (1.0f / length) : Engine::cVector2();
}

Engine::cVector2 headingVector(float h) { return {std::cos(h), std::sin(h)}; }

// A linear tween that yields `end` from its first step on.
std::shared_ptr<cLinearTween> reachAtOnce(float end) {
  return std::make_shared<cLinearTween>(end, end, 0.0f);
}

// A tween from `start` to `end` at `acceleration` per second; an acceleration
// of 0 reaches the end at once.
std::shared_ptr<cLinearTween> accelerate(float start, float end, float duration) {
  // Callers divide a speed difference by an acceleration. With acceleration 0 that gives infinity,
  // or NaN when the difference is 0 too, and both fail this test.
  if (!std::isfinite(duration)) return reachAtOnce(end);
  return std::make_shared<cLinearTween>(start, end, duration);
}

void deleteEmitter(cEmitter*& emitter) {
  delete emitter;
  emitter = nullptr;
}
}  // namespace

// The defaults are already in radians, while the attributes are in degrees. The conversion
// therefore sits inside the test for a present attribute; done unconditionally, it would scale a
// default twice. The default of 24 degrees is about 0.419 rad per second.
cAircraftBase::cAircraftBase(Engine::iXML* node, int unitId)
    : cEnemyBase(node, unitId),
      m_shadow(new cAircraftShadow("base")),
      m_battleSpeed(24.0f * kDegToRad),
      m_battleAcceleration(5.0f * kDegToRad) {
  if (!node) return;
  if (!node->getAttribute("battle_speed_deg").empty()) {
    Engine::parseFloatW(m_battleSpeed, node->getAttribute("battle_speed_deg"));
    m_battleSpeed *= kPi / 180.0f;
  }
  if (!node->getAttribute("acceleration_to_battle_speed_deg").empty()) {
    Engine::parseFloatW(m_battleAcceleration,
                        node->getAttribute("acceleration_to_battle_speed_deg"));
    m_battleAcceleration *= kPi / 180.0f;
  }
  Engine::parseFloatW(m_distBetween, node->getAttribute("dist_between"));
  Engine::parseFloatW(m_aimSlowFactor, node->getAttribute("aim_slow_coefficient"));
  Engine::parseStringW(m_aimEffectName, node->getAttribute("aiming_effect_aim_name"));
  Engine::parseStringW(m_planeAimEffectName, node->getAttribute("aiming_effect_plane_name"));
  Engine::parseFloatW(m_fallingSpeed, node->getAttribute("falling_speed"));
  Engine::parseVector2W(m_approachRadius, node->getAttribute("approach_radius"));
  Engine::parseFloatW(m_fallingAcceleration, node->getAttribute("acceleration_falling_speed"));
  Engine::parseFloatW(m_scaleMax, node->getAttribute("scale_max"));
  Engine::parseFloatW(m_scaleMin, node->getAttribute("scale_min"));
  Engine::parseStringW(m_fallingSound, node->getAttribute("falling_sound"));
  Engine::parseStringW(m_explosionSound, node->getAttribute("explosion_sound"));
  // The first update only enters path flight; movement starts with the one after it.
  m_requestedState = kPathFlight;
}

cAircraftBase::~cAircraftBase() {
  // The manager has already unlinked this aircraft: the interceptors are
  // released without reaching back into the manager's list.
  if (cInterceptorsManager* interceptors = getInterceptorsManager())
    if (m_aimingTower >= 0) interceptors->releaseInterceptors(m_aimingTower, this);
  deleteEmitter(m_aimEffect);
  deleteEmitter(m_planeAimEffect);
}

void cAircraftBase::loadParams(std::uint32_t color) {
  cEnemyBase::loadParams(color);
  // m_shadow is created in the constructor and used without a null test from here on.
  m_shadow->load(m_node);
}

cCannon* cAircraftBase::createCannon(Engine::iXML* node) {
  if (node->getAttribute("type").empty()) return nullptr;
  // Starts at a number that selects no cannon, so only an explicit 0 or 1 creates one.
  unsigned type = 99;
  Engine::parseUIntW(type, node->getAttribute("type"));
  if (type == 0) return new cAircraftMainCannon(node);
  if (type == 1) return new cAircraftSecondCannon(node);
  return nullptr;
}

// Role 0 fires only at the interceptor sent by the aiming tower and ignores the range; role 1 uses
// the ordinary search of the base class. Any other role gets no target.
iTarget* cAircraftBase::findCannonTarget(const Engine::cVector2& from, const float& range,
                                         cCannon* cannon) {
  if (cannon->getRole() == 0) {
    return findAttackingInterceptor();
  }
  if (cannon->getRole() == 1) return cEnemyBase::findCannonTarget(from, range, cannon);
  return nullptr;
}

iTarget* cAircraftBase::findAttackingInterceptor() {
  cInterceptorsManager* interceptors = getInterceptorsManager();
  // A negative tower id means that no tower is aiming at this aircraft.
  if (!interceptors || m_aimingTower < 0) return nullptr;
  return interceptors->findInterceptorOnTarget(m_aimingTower, this);
}

// Each call advances the speed tween by dt, so a flight step may call it only once or the aircraft
// would accelerate too fast. The freeze factor scales the result, not the tween, so acceleration
// runs on while the aircraft is slowed.
float cAircraftBase::updateSpeed(const float& dt) {
  const float omega = m_speedTween ? m_speedTween->step(dt) : 0.0f;
  return omega * m_freezeFactor;
}

bool cAircraftBase::moveAlongPath(const float& dt) {
  const bool passed = cEnemyBase::moveAlongPath(dt);
  // A zero step says nothing about the speed: the previous tween stays.
  if (dt <= 0.0f) return passed;
  // Distance covered along the path in this step, with the same slowdowns the flight is subject
  // to.
  const float v = m_speed * dt * m_freezeFactor * getSlowFactor();
  const float radius = m_battleOffset.getLength();
  float omega0 = 0.0f;
  // Treats that distance as a chord of the battle circle and finds the angular speed that covers
  // it. With v = 2, radius 100 and dt 0.05, 2 * asin(0.01) is 0.02 rad, so omega0 is 0.4 rad per
  // second. The clamp keeps asin inside its domain when the step is longer than the diameter.
  if (radius > 0.0f) omega0 = 2.0f * std::asin(std::clamp(v / (2.0f * radius), -1.0f, 1.0f)) / dt;
  // Rebuilt on each step with dt above zero, so leaving the path starts from the current speed.
  // From 0.4 to 0.419 at 0.0873 per second squared takes about 0.22 s.
  m_speedTween = accelerate(omega0, m_battleSpeed, (m_battleSpeed - omega0) / m_battleAcceleration);
  return passed;
}

// Stores the tower even when released is set; a release or a negative id also removes both aiming
// effects. Otherwise the plane effect starts afresh, and flightStep swaps it for the lasting aim
// effect when it has died out.
void cAircraftBase::setAimedBy(int towerId, bool released) {
  m_aimingTower = towerId;
  if (towerId < 0 || released) {
    deleteEmitter(m_aimEffect);
    deleteEmitter(m_planeAimEffect);
    return;
  }
  if (cTowersManager* towers = getTowersManager())
    towers->playTowerAimEffect(towers->findTowerById(towerId));
  deleteEmitter(m_planeAimEffect);
  if (cExplodingManager* particles = getExplodingManager())
    m_planeAimEffect =
        particles->createExternalEmitter(m_planeAimEffectName.c_str(), nullptr, false);
}

void cAircraftBase::enterState(int state) {
  // Engaged before its first step along the path, the aircraft has no speed
  // yet: it starts from rest toward the battle speed, as path flight would.
  if ((state == kDogfight || state == kReturn) && !m_speedTween)
    m_speedTween = accelerate(0.0f, m_battleSpeed, m_battleSpeed / m_battleAcceleration);
  switch (state) {
    case kDogfight: {
      deleteEmitter(m_aimEffect);
      if (iTarget* interceptor = findAttackingInterceptor()) setupDogfight(interceptor);
      break;
    }
    case kReturn:
      planReturnLoop();
      // Has to follow planReturnLoop, which sets the first arc's centre. The offset is the
      // aircraft's direction from that centre, at the radius of the battle circle.
      m_arcOffset = unitVector(m_position - m_firstArcCentre) * m_battleOffset.getLength();
      break;
    case kFalling: {
      // A step of zero length reads the current speed, already scaled by the freeze factor,
      // without letting time pass.
      const float omega0 = updateSpeed(0.0f);
      // The difference is taken as start minus end because the fall slows down: from 0.4 to 0.1 at
      // 0.15 per second squared takes 2 s.
      m_speedTween =
          accelerate(omega0, m_fallingSpeed, (omega0 - m_fallingSpeed) / m_fallingAcceleration);
      // No strike was chosen beforehand. With both flags false findManeuverTarget returns the
      // current position, so the aircraft comes down on the spot without explosion or hedgehog.
      if (m_crashStrike.m_point.x == 0.0f && m_crashStrike.m_point.y == 0.0f)
        m_crashStrike = findManeuverTarget(m_position, 0.0f, false, false, cArray<float, 8>());
      break;
    }
    default:
      break;
  }
}

void cAircraftBase::setupDogfight(iTarget* interceptor) {
  // The interceptor's own circling is not visible through iTarget: the
  // aircraft keeps its circle's radius and mirrors it about the midpoint.
  const Engine::cVector2 p = m_position;
  const float h = m_angle;
  const float r = m_battleOffset.getLength();
  const Engine::cVector2 q = interceptor->getPosition();
  // The two circles the aircraft could fly without a sudden turn have their centres at radius r,
  // square to its heading on either side; the one nearer the interceptor is taken.
  Engine::cVector2 a1 = headingVector(h) * r, a2 = a1;
  a1.rotate(90.0f);
  a2.rotate(-90.0f);
  a1 += p;
  a2 += p;
  const Engine::cVector2 k = (a1 - q).getLength() <= (a2 - q).getLength() ? a1 : a2;
  m_battleOffset = unitVector(p - k) * r;
  const Engine::cVector2 m = (p + q) * 0.5f - k;
  const Engine::cVector2 u = unitVector(m);
  // This is the midpoint between both flyers moved back by r + m_distBetween. With the aircraft at
  // (0, 0), its centre at (0, 100), r = 100, the interceptor at (0, 600) and distance 50, the
  // midpoint is (0, 300) and the new centre (0, 150). The circle's edge at y = 250 then stays 50
  // short of the midpoint.
  const Engine::cVector2 centre = k + m - u * r - u * m_distBetween;
  // The centre slides to its new place over 5 seconds, so the aircraft does not jump;
  // circleMovingCentre steps these tweens.
  m_centreTweenX = std::make_shared<cLinearTween>(k.x, centre.x, 5.0f);
  m_centreTweenY = std::make_shared<cLinearTween>(k.y, centre.y, 5.0f);
}

// Plans the way back as an arc, a straight line and a second arc that ends at t0, the path point
// where flight along the path resumes. Both centres lie on the same side of their direction of
// travel, so both arcs turn the same way and the line between them runs parallel to the line of
// centres.
void cAircraftBase::planReturnLoop() {
  const Engine::cVector2 p = m_position;
  const float h = m_angle;
  const float r = m_battleOffset.getLength();
  Engine::cVector2 t0, t1;
  if (m_path) {
    m_path->getPointAt(m_pathProgress, &t0);
    // A second point slightly further on gives the direction of the path at t0.
    m_path->getPointAt(m_pathProgress + 1.0f, &t1);
  }
  const Engine::cVector2 d = unitVector(t1 - t0);
  m_firstArcCentre = p + Engine::cVector2(-std::sin(h), std::cos(h)) * r;
  m_secondArcCentre = t0 + Engine::cVector2(-d.y, d.x) * r;
  const Engine::cVector2 g = unitVector(m_secondArcCentre - m_firstArcCentre);
  const Engine::cVector2 hv = headingVector(h);

  auto side = [](const Engine::cVector2& radial, const Engine::cVector2& tip) {
    return getSideOfLine(0.0f, 0.0f, radial.x, radial.y, tip.x, tip.y);
  };
  // Turns an angle difference into the arc length in radians for the given sense of turning. For
  // side 1, -0.5 becomes 5.78; for side -1, +0.5 also becomes 5.78, while -0.5 becomes 0.5.
  auto adjust = [](float delta, int headingSide) {
    if (headingSide == 1 && delta < 0.0f) delta += 2.0f * kPi;
    if (headingSide == -1 && delta > 0.0f) delta = 2.0f * kPi - delta;
    return std::fabs(delta);
  };
  const Engine::cVector2 c1 = m_firstArcCentre;
  const int headingSide = side(p - c1, (p - c1) + hv);
  for (const Engine::cVector2& x : intersectLineCircle(c1, g, r, c1)) {
    // Keeps the point where leaving along g continues the present sense of turning; at the other
    // one the aircraft would have to reverse.
    if (side(x - c1, (x - c1) + g) != headingSide) continue;
    m_firstArcLeft = adjust((x - c1).getAngle(nullptr) - (p - c1).getAngle(nullptr), headingSide);
    break;
  }
  const Engine::cVector2 c2 = m_secondArcCentre;
  for (const Engine::cVector2& y : intersectLineCircle(c1, g, r, c2)) {
    if (side(y - c2, (y - c2) + g) != headingSide) continue;
    m_approachPoint = y;
    m_secondArcLeft = adjust((t0 - c2).getAngle(nullptr) - (y - c2).getAngle(nullptr), headingSide);
    break;
  }
}

// The stages run in order, and the remaining values themselves say which is current: first arc,
// straight line while m_approachPoint is not (0, 0), second arc, then a request for path flight.
void cAircraftBase::returnLoopStep(float dt) {
  if (m_firstArcLeft > 0.0f) {
    const float omega = updateSpeed(dt);
    m_arcOffset = circleStep(dt, m_firstArcCentre, omega, m_arcOffset);
    // Counts down by the same angle that circleStep has just turned.
    m_firstArcLeft -= omega * dt;

  } else if (m_approachPoint.x != 0.0f || m_approachPoint.y != 0.0f) {
    flyStraightTo(dt, m_approachPoint, m_battleOffset);
    // Within 5 units the point counts as reached, since a step need not land on it exactly. The
    // second arc's offset is then measured from where the aircraft really is, and clearing the
    // point ends this stage.
    if ((m_approachPoint - m_position).getLength() < 5.0f) {
      m_arcOffset = unitVector(m_position - m_secondArcCentre) * m_battleOffset.getLength();
      m_approachPoint = Engine::cVector2();
    }
  } else if (m_secondArcLeft > 0.0f) {
    const float omega = updateSpeed(dt);
    m_arcOffset = circleStep(dt, m_secondArcCentre, omega, m_arcOffset);
    m_secondArcLeft -= omega * dt;
  } else {
    m_requestedState = kPathFlight;
  }
}

int cAircraftBase::update(float dt) {
  // A state change uses up a whole update: the state is entered and set up, nothing moves, and its
  // first step comes with the next call.
  if (m_requestedState != kNoState) {
    if (m_flightState == kFalling) {
      deleteEmitter(m_aimEffect);
      deleteEmitter(m_planeAimEffect);
    }
    m_flightState = m_requestedState;
    m_requestedState = kNoState;
    enterState(m_flightState);
    return kAlive;
  }
  if (m_flightState == kNoState) return kAlive;
  return flightStep(dt);
}

int cAircraftBase::flightStep(float dt) {
  cEnemyManager* manager = getEnemyManager();
  m_frozen = manager && manager->isFrozen();
  // Being aimed at slows the aircraft everywhere except in a dogfight.
  const bool slowedByAim = m_flightState != kDogfight && m_aimingTower >= 0;
  if (m_frozen)
    m_freezeFactor = battleFreezeFactor() + (slowedByAim ? m_aimSlowFactor : 0.0f);
  else
    m_freezeFactor = slowedByAim ? m_aimSlowFactor : 1.0f;
  // The colour is set only when it differs, not on every step.
  if (getCurrentColor() != (m_frozen ? m_freezeColor : m_color))
    setColor(m_frozen ? m_freezeColor : m_color);

  if (m_planeAimEffect && !m_planeAimEffect->isAlive()) {
    deleteEmitter(m_aimEffect);
    if (cExplodingManager* particles = getExplodingManager())
      m_aimEffect = particles->createExternalEmitter(m_aimEffectName.c_str(), nullptr, false);
    deleteEmitter(m_planeAimEffect);
  }

  int result = kAlive;
  switch (m_flightState) {
    case kPathFlight: {
      // The base step would toggle the freeze colour and factor itself: it
      // must see the state already applied.
      const float factor = m_freezeFactor;
      result = cEnemyBase::update(dt);
      m_freezeFactor = factor;
      break;
    }
    case kDogfight:
    case kReturn:
      // The base update does not run in these states, so matrix, cannons, parts and smoke are
      // updated here. This happens before the move, so they use the position from the start of the
      // step.
      m_matrix.setRotationZ(m_angle);
      updateCannons(dt);
      for (cAnimParts* part : m_animParts) {
        part->update(m_position, m_angle, m_matrix);
        part->updateAnimation(dt);
      }
      for (cSmoke* smoke : m_smokes) smoke->update(m_position, m_matrix);
      if (m_flightState == kDogfight)
        circleMovingCentre(dt);
      else
        returnLoopStep(dt);
      break;
    case kFalling: {
      const Engine::cVector2 point = m_crashStrike.m_point;
      if ((point - m_position).getLength() * (point - m_position).getLength() > kCrashDistanceSq) {
        // The turn is measured anew on each step from the current position. The aircraft flies an
        // arc until it faces the point, then straight at it.
        startTurnTowards(point);
        if (m_scaleTween) m_scale = m_scaleTween->step(dt);
        if (m_turnLeft != 0.0f)
          turnAlongArc(dt, m_approachRadius.getLength());
        else
          flyStraightTo(dt, point, m_approachRadius);
      }
      break;
    }
    default:
      break;
  }
  m_shadow->update(dt);

  if (m_flightState == kFalling) {
    m_fallElapsed += dt;
    // Measured after the move, so an aircraft that arrives in this step also crashes in it.
    const Engine::cVector2 delta = m_crashStrike.m_point - m_position;
    if (delta.x * delta.x + delta.y * delta.y > kCrashDistanceSq) {
      if (m_fallElapsed <= kMaxFallTime) return kAlive;
      // A flyer that never reaches its point comes down where it is.
      m_crashStrike.m_point = m_position;
    }
    crash();
    return kDestroyed;
  }
  // A falling aircraft has returned above, so lack of health does not remove it before it hits the
  // ground.
  if (result == kAlive && m_health <= 0.0f) result = kDestroyed;
  return result;
}

void cAircraftBase::crash() {
  strikeGround(m_crashStrike, 2.0f * getRadius());
  playSoundResource(m_explosionSound);
}

// The fall time is estimated to m_crashStrike.m_point, so the strike has to be set first.
// Shrinking from m_scaleMax to m_scaleMin is spread over that time. The state itself is not
// changed here.
void cAircraftBase::startFalling() {
  const float t = computeFallTime();
  m_scaleTween = std::make_shared<cLinearTween>(m_scaleMax, m_scaleMin, t);
  playSoundResource(m_fallingSound);
}

float cAircraftBase::computeFallTime() const {
  return estimateFallTime(m_position, m_angle, m_speedTween ? *m_speedTween : cLinearTween(),
                          m_approachRadius.getLength(), m_crashStrike.m_point);
}

// In normal flight the shadow is drawn first to lie beneath the hull, and is left out while the
// troop carrier is active; the aiming effects come last, on top. A falling aircraft has no shadow
// and is drawn piece by piece, because hull, cannons and parts must share the shrinking m_scale.
void cAircraftBase::draw() {
  if (m_flightState != kFalling) {
    if (!m_troopCarrier->isActive()) m_shadow->draw(m_position.x, m_position.y, m_angle, 1.0f);
    cEnemyBase::draw();
    for (cEmitter* effect : {m_planeAimEffect, m_aimEffect}) {
      if (!effect) continue;
      effect->setPosition(&m_position);
      effect->draw(-1);
    }
    return;
  }
  if (m_troopCarrier->isActive()) m_troopCarrier->draw(m_position, m_angle);
  if (m_animation) m_animation->drawTransformed(m_position, m_angle, m_scale, m_scale);
  for (cCannon* cannon : m_cannons) cannon->draw(m_scale);
  for (cAnimParts* part : m_animParts) part->draw(m_scale);
  for (cSmoke* smoke : m_smokes) smoke->draw();
  for (cEmitter* emitter : {m_fireEmitter, m_smokeEmitter}) {
    if (!emitter) continue;
    emitter->setPosition(&m_position);
    emitter->draw(-1);
  }
}
