/*
 * Moves a flyer one time step at a time along arcs, straight lines, circles, glides and splines,
 * and settles where a crashing one strikes. The step methods read and write position and heading
 * through the getFlight and setFlight accessors, and most take their angular speed from
 * updateSpeed, which turns into distance once multiplied by a radius. What is left of a manoeuvre
 * is kept in members between steps: the turn, the circle offsets, the tweens and the path
 * distance. findManeuverTarget fills a cCrashStrike, which strikeGround later turns into damage, a
 * hedgehog and effects.
 */
#include "Battle/enemies/cAirManeuvers.h"

#include <algorithm>
#include <cmath>

#include "Battle/enemies/cCrashStrike.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cSoundResource.h"
#include "Engine/iResourceManager.h"
#include "Engine/iSoundManager.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/path/cPath.h"
#include "Gfx/path/cSplinePath.h"
#include "Battle/towers/Explosions.h"

namespace {
constexpr float kPi = 3.14159265f;
Engine::cVector2 dir(float h) { return {std::cos(h), std::sin(h)}; }
}  // namespace

cAirManeuvers::cAirManeuvers() = default;
cAirManeuvers::~cAirManeuvers() = default;

// Explosion and hedgehog are independent and may both happen. The ground-hit effect is left out
// when a hedgehog is wanted, since that branch has its own effect.
void cAirManeuvers::strikeGround(const cCrashStrike& strike, float range) {
  cExplodingManager* particles = getExplodingManager();
  const Engine::cVector2 point = strike.m_point;
  if (strike.m_explode) {
    applyExplosionDamage(point.x, point.y, strike.m_power, range, strike.m_coefficients,
                         kCrashPowerLoss);
    if (!strike.m_hedgehog && particles)
      particles->spawnEffect("aircraft_hit_ground", &point, false);
  }
  // A hedgehog needs a path to stand on. It is created before the particle manager is tested, so a
  // missing manager costs only the effect.
  if (strike.m_hedgehog && strike.m_path)
    if (createHedgehogFromWreck(point.x, point.y, strike.m_path) && particles)
      particles->spawnEffect("enemy_hadgehog", &point, false);
}

void cAirManeuvers::playSoundResource(const std::string& name) {
  if (name.empty()) return;
  Engine::iSoundManager* sounds = Engine::iSoundManager::getInstance();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!sounds || !resources) return;
  Engine::cResourceHandle<Engine::cSoundResource, Engine::ResourceRelease::KeepRegistered> sound;
  sound.adopt(resources->getSound(name));
  if (sound.get()) sounds->playSoundResource(sound.get());
}

// Signed turn from heading h to bearing b, taken the short way round. Bearing 3 and heading -3
// differ by 6, which is more than pi, so the result is 6 - 2 pi = -0.283. Only one full turn is
// corrected: the result lies in (-pi, pi] as long as the angles differ by less than 3 pi.
float cAirManeuvers::wrap(float b, float h) {
  const float u = b + kPi;
  const float v = h + kPi;
  const float d = u - v;
  if (u >= v && d > kPi) return d - 2.0f * kPi;
  if (u < v && d <= -kPi) return d + 2.0f * kPi;
  return d;
}

// Flies the fall in fixed steps of kFallStep and returns the simulated time. Position, heading and
// tween are taken by value, so the rehearsal leaves the real flyer's speed tween where it was.
float cAirManeuvers::estimateFallTime(Engine::cVector2 p, float h, cLinearTween speed,
                                      float radius, const Engine::cVector2& target) {
  constexpr float kReachSq = kFallReachDistance * kFallReachDistance;
  float t = 0.0f;
  while (t < kMaxFallTime) {
    const Engine::cVector2 d = target - p;
    if (d.x * d.x + d.y * d.y <= kReachSq) break;
    t += kFallStep;
    const float b = d.getAngle(nullptr);
    const float turn = wrap(b, h);
    const float omega = speed.step(kFallStep);
    if (turn == 0.0f) {
      h = b;
      p += dir(h) * (omega * radius * kFallStep);
      continue;
    }
    // A step that turns by nothing (omega 0) moves nothing either.
    const float s = turn > 0.0f ? -kFallStep * omega : kFallStep * omega;
    if (s == 0.0f) continue;
    p += dir(h) * (omega * radius * kFallStep);
    h -= s;
  }
  // The last step may carry t past the limit, so the result is capped again.
  return std::min(t, kMaxFallTime);
}

void cAirManeuvers::startTurnTowards(const Engine::cVector2& point) {
  Engine::cVector2 to = point - getFlightPosition();
  // Already on the point: no turn.
  if (to.x == 0.0f && to.y == 0.0f) {
    m_turnLeft = 0.0f;
    return;
  }
  // Positive means the heading angle has to grow, negative that it has to shrink; turnAlongArc
  // consumes this value.
  m_turnLeft = wrap(to.getAngle(nullptr), getFlightAngle());
}

// Moves along the old heading first, then turns. With 0.5 rad left, omega 1 and dt 0.1, s is -0.1:
// m_turnLeft drops to 0.4 and the heading grows by 0.1. The speed tween advances even when no turn
// is left.
void cAirManeuvers::turnAlongArc(const float& dt, const float& radius) {
  const float omega = updateSpeed(dt);
  float s = 0.0f;
  if (m_turnLeft > 0.0f) {
    s = -(dt * omega);
    m_turnLeft += s;
    // Stops the remainder from changing sign, which would make the next step turn back.
    if (m_turnLeft < 0.0f) m_turnLeft = 0.0f;
  } else if (m_turnLeft < 0.0f) {
    s = dt * omega;
    m_turnLeft += s;
    if (m_turnLeft > 0.0f) m_turnLeft = 0.0f;
  } else {
    return;
  }
  if (s == 0.0f) return;
  const float h = getFlightAngle();
  setFlightPosition(getFlightPosition() + dir(h) * (radius * omega * dt));
  setFlightAngle(h - s);
}

// Only the length of speedVector matters: it acts as a radius, so straight flight is as fast as
// circling with the same omega. Radius 100, omega 0.4 and dt 0.05 give a step of 2. The step is
// not shortened near the point and may pass it.
void cAirManeuvers::flyStraightTo(const float& dt, const Engine::cVector2& point,
                                  const Engine::cVector2& speedVector) {
  const Engine::cVector2 to = point - getFlightPosition();
  if (to.x != 0.0f || to.y != 0.0f) setFlightAngle(to.getAngle(nullptr));
  const float omega = updateSpeed(dt);
  setFlightPosition(getFlightPosition() +
                    dir(getFlightAngle()) * (speedVector.getLength() * omega * dt));
}

// Turns the offset about the centre in the sense the flyer is already heading, and returns it for
// the caller to store. Offset (100, 0) with heading pi/2 gives d > 0, so t = -0.1 for a 0.1 rad
// step and the new offset is about (99.5, 10).
Engine::cVector2 cAirManeuvers::circleStep(const float& dt, const Engine::cVector2& centre,
                                           const float& omega, const Engine::cVector2& offset) {
  const float h = getFlightAngle();
  // Brings the heading back into [-pi, pi], because headings may add up over many turns and wrap
  // corrects only one.
  const float hn = std::atan2(std::sin(h), std::cos(h));
  const float d = wrap(hn, offset.getAngle(nullptr));
  const float t = d > 0.0f ? -(dt * omega) : d < 0.0f ? dt * omega : 0.0f;
  const float c = std::cos(t), s = std::sin(t);
  const Engine::cVector2 turned(offset.x * c + offset.y * s, -offset.x * s + offset.y * c);
  const Engine::cVector2 old = getFlightPosition();
  const Engine::cVector2 now = centre + turned;
  setFlightPosition(now);
  // The heading follows the real displacement, including any movement of the centre. Without
  // displacement there is no direction to take, so the old heading stays.
  if (now.differs(old)) setFlightAngle((now - old).getAngle(nullptr));
  return turned;
}

void cAirManeuvers::circleMovingCentre(const float& dt) {
  const float cx = m_centreTweenX ? m_centreTweenX->step(dt) : 0.0f;
  const float cy = m_centreTweenY ? m_centreTweenY->step(dt) : 0.0f;
  const float omega = updateSpeed(dt);
  m_battleOffset = circleStep(dt, Engine::cVector2(cx, cy), omega, m_battleOffset);
}

void cAirManeuvers::flyToDestination(const float& dt) {
  flyStraightTo(dt, m_destination, m_battleOffset);
}

void cAirManeuvers::circleTargetShift(const float& dt) {
  const float omega = updateSpeed(dt);
  m_patrolOffset = circleStep(dt, getTargetShift(), omega, m_patrolOffset);
}

void cAirManeuvers::glide(const float& dt) {
  if (!m_glideTweenX || !m_glideTweenY) return;
  const Engine::cVector2 old = getFlightPosition();
  const float x = m_glideTweenX->step(dt);
  const float y = m_glideTweenY->step(dt);
  const Engine::cVector2 now(x, y);
  setFlightPosition(now);
  // The X tween alone decides the end. Dropping both tweens then makes further calls return at
  // once.
  if (!m_glideTweenX->isFinished()) {
    if (now.differs(old)) setFlightAngle((now - old).getAngle(nullptr));
    return;
  }
  m_glideTweenX.reset();
  m_glideTweenY.reset();
}

void cAirManeuvers::setFlightPath(const std::vector<Engine::cVector2>& points) {
  m_flightPath = std::make_unique<cSplinePath>(unsigned(points.size()));
  for (const Engine::cVector2& point : points) m_flightPath->addBasePoint(point);
  m_flightPath->build();
}

// Returns true once the path yields no point for the distance flown, or when there is no path; the
// position then stays as it was. The heading is not touched here.
bool cAirManeuvers::followFlightPath(const float& dt, const float& speed) {
  m_pathDistance += dt * speed;
  Engine::cVector2 point;
  if (!m_flightPath || !m_flightPath->getPointAt(m_pathDistance, &point)) return true;
  setFlightPosition(point);
  return false;
}

cCrashStrike findManeuverTarget(const Engine::cVector2& position, float range, bool hedgehog,
                                bool explode, const cArray<float, 8>& coefficients) {
  cCrashStrike strike;
  cEnemyManager* manager = getEnemyManager();
  if ((explode || hedgehog) && manager) {
    cEnemyBase* unit = nullptr;
    if (explode) {
      unit = manager->findUnitNearestToExit(position, range, cEnemyBase::kAircraft, true);
    } else {
      cEnemyBase* tank = manager->findUnitNearestToExit(position, range, cEnemyBase::kTank, false);
      cEnemyBase* moto =
          manager->findUnitNearestToExit(position, range, cEnemyBase::kMotorcycle, false);
      // Of the two candidates the one with less path left wins; on a tie it is the motorcycle.
      if (tank && moto)
        unit = tank->getRemainingPath() < moto->getRemainingPath() ? tank : moto;
      else
        unit = tank ? tank : moto;
    }
    if (unit) {
      strike.m_point = unit->getPosition();
      strike.m_path = unit->getPath();
      // With no unit in range, the strike falls back to the nearest sample among paths that have
      // satellites, and m_power keeps its default.
      strike.m_power = unit->getMaxHealth();
    } else if (const std::vector<cPath*>* paths = manager->getPaths()) {
      float best = 1e9f;
      for (cPath* path : *paths) {
        if (!path || path->getSatellites().empty()) continue;
        Engine::cVector2 sample;
        path->getSample(path->findNearestSample(position.x, position.y), &sample);
        const float d = (sample - position).getLength();
        if (d < best) {
          best = d;
          strike.m_point = sample;
          strike.m_path = path;
        }
      }
    }
    if (strike.m_path) {
      const float k = 1.9230769f;
      long i = long(strike.m_path->findNearestSample(strike.m_point.x, strike.m_point.y));
      if (hedgehog && !explode) i += 96;
      const unsigned n = strike.m_path->getSampleCount();
      // Keeps the point away from the path's ends. 100 * k is about 192 samples: with n = 1000 and
      // i = 900 only 100 remain, so i becomes 807. Otherwise an i below about 288 becomes 150.
      if (100.0f * k > float(unsigned(n - unsigned(i))))
        i = long(float(n) - 100.0f * k);
      else if (150.0f * k > float(i))
        i = 150;
      // A short path can push i below zero, for example -92 for 100 samples; the point found
      // earlier then stays.
      if (i >= 0 && i < long(n)) strike.m_path->getSample(unsigned(i), &strike.m_point);
    }
  }
  // A point of (0, 0) stands for nothing found. The strike is reset to its defaults at the flyer's
  // own position, before the requested flags are copied in.
  if (strike.m_point.x == 0.0f && strike.m_point.y == 0.0f) {
    strike = cCrashStrike();
    strike.m_point = position;
    return strike;
  }
  strike.m_explode = explode;
  strike.m_hedgehog = hedgehog;
  strike.m_coefficients = coefficients;
  return strike;
}
