// cAirManeuvers: the flight model of flying units. It holds no position or
// heading of its own: it moves its owner through the virtual operations the
// owner implements, at the linear speed omega x R (omega from updateSpeed,
// R the length of the radius or offset the manoeuvre names).
//
// Headings are radians; dir(h) = (cos h, sin h). wrap(b, h) is the signed
// turn from heading h to bearing b.
#pragma once

#include <memory>

#include "Enemies/cLinearTween.h"
#include "Engine/cVector2.h"

class cAirManeuvers {
 public:
  virtual ~cAirManeuvers() = default;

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

  void startTurnTowards(const Engine::cVector2& point);
  void turnAlongArc(const float& dt, const float& radius);
  void flyStraightTo(const float& dt, const Engine::cVector2& point,
                     const Engine::cVector2& speedVector);
  // One step on the circle around centre; returns the new offset.
  Engine::cVector2 circleStep(const float& dt, const Engine::cVector2& centre, const float& omega,
                              const Engine::cVector2& offset);
  void circleMovingCentre(const float& dt);

  std::shared_ptr<cLinearTween> m_scaleTween;
  std::shared_ptr<cLinearTween> m_centreTweenX;
  std::shared_ptr<cLinearTween> m_centreTweenY;
  float m_turnLeft = 0.0f;
  Engine::cVector2 m_battleOffset{0.0f, 70.0f};
};
