// cAirManeuvers: the flight model of flying units. It holds no position or
// heading of its own: it moves its owner through the virtual operations the
// owner implements, at the linear speed omega x R (omega from updateSpeed,
// R the length of the radius or offset the manoeuvre names).
//
// Headings are radians; dir(h) = (cos h, sin h). wrap(b, h) is the signed
// turn from heading h to bearing b.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Battle/enemies/cExpoTween.h"
#include "Battle/enemies/cLinearTween.h"
#include "Engine/cVector2.h"
#include "Progress/cArray.h"

class cSplinePath;
struct cCrashStrike;

class cAirManeuvers {
 public:
  cAirManeuvers();
  virtual ~cAirManeuvers();
  cAirManeuvers(const cAirManeuvers&) = delete;
  cAirManeuvers& operator=(const cAirManeuvers&) = delete;

  virtual const Engine::cVector2& getFlightPosition() = 0;
  virtual void setFlightPosition(const Engine::cVector2& position) = 0;
  virtual const float& getFlightAngle() = 0;
  virtual void setFlightAngle(const float& angle) = 0;
  // Advances the flyer's speed tween by dt; the angular speed omega.
  virtual float updateSpeed(const float& dt) = 0;
  // Centre of the fixed circle.
  virtual Engine::cVector2 getTargetShift() { return {}; }

  // The signed turn from heading h to bearing b (h is not reduced).
  static float wrap(float b, float h);

  // Step, arrival distance and bound of a simulated fall.
  static constexpr float kFallStep = 0.005f;
  static constexpr float kFallReachDistance = 5.0f;
  static constexpr float kMaxFallTime = 60.0f;
  // How long a falling flyer takes from `position` and `heading` to within
  // kFallReachDistance of `target`, turning at the angular speed the speed
  // tween gives (a copy is stepped) on a circle of `radius`. A flyer that
  // never arrives (speed 0, a circle around the point) gives kMaxFallTime.
  static float estimateFallTime(Engine::cVector2 position, float heading, cLinearTween speed,
                                float radius, const Engine::cVector2& target);

  // The crash explosion's falloff: a unit at its edge takes nine tenths.
  static constexpr float kCrashPowerLoss = 0.1f;
  // A shot-down flyer hits the ground at its crash point: the explosion over
  // the units within `range` of it (with its dust unless a hedgehog is
  // wanted), then the hedgehog its wreck leaves on the strike's path.
  static void strikeGround(const cCrashStrike& strike, float range);
  // Plays the sound resource of that name once; nothing for an empty name.
  static void playSoundResource(const std::string& name);

  void startTurnTowards(const Engine::cVector2& point);
  void turnAlongArc(const float& dt, const float& radius);
  void flyStraightTo(const float& dt, const Engine::cVector2& point,
                     const Engine::cVector2& speedVector);
  // One step on the circle around centre; returns the new offset.
  Engine::cVector2 circleStep(const float& dt, const Engine::cVector2& centre, const float& omega,
                              const Engine::cVector2& offset);
  void circleMovingCentre(const float& dt);
  // flyStraightTo m_destination at the speed radius of m_battleOffset.
  void flyToDestination(const float& dt);
  // One step around getTargetShift() at the radius of m_patrolOffset.
  void circleTargetShift(const float& dt);
  // One step of the eased glide (x linear, y exponential); nothing without
  // both glide tweens. The step that ends it keeps the heading and lets the
  // tweens go.
  void glide(const float& dt);
  // A new spline through the points (fewer than four give no samples).
  void setFlightPath(const std::vector<Engine::cVector2>& points);
  // Moves along the flight path at `speed` samples per second; true once
  // past its end (at once without a path).
  bool followFlightPath(const float& dt, const float& speed);

  std::shared_ptr<cLinearTween> m_scaleTween;
  std::shared_ptr<cLinearTween> m_centreTweenX;
  std::shared_ptr<cLinearTween> m_centreTweenY;
  float m_turnLeft = 0.0f;
  Engine::cVector2 m_battleOffset{0.0f, 70.0f};
  Engine::cVector2 m_patrolOffset{0.0f, 70.0f};
  Engine::cVector2 m_destination{0.0f, 0.0f};
  // Per level: how far a falling interceptor moves its crash point ahead.
  cArray<float, 3> m_crashShift;
  std::shared_ptr<cLinearTween> m_glideTweenX;
  std::shared_ptr<cExpoTween> m_glideTweenY;
  float m_pathDistance = 0.0f;
  std::unique_ptr<cSplinePath> m_flightPath;  // of followFlightPath
};
