// cAircraftBase: the enemy aircraft. Unengaged it follows its path like a
// ground unit (state 1); engaged by interceptors it circles in a dogfight
// (2); when they leave it flies a loop back onto its path (3); shot down it
// spirals to its crash point, shrinking, and explodes there (4).
//
// The control tower whose interceptors attack it is kept by id, so a tower
// that is gone simply stops answering.
#pragma once

#include <memory>
#include <string>

#include "Battle/enemies/cAirManeuvers.h"
#include "Battle/enemies/cCrashStrike.h"
#include "Battle/enemies/cEnemyBase.h"

class cAircraftShadow;

class cAircraftBase : public cEnemyBase, public cAirManeuvers {
 public:
  static constexpr int kNoState = 0;
  static constexpr int kPathFlight = 1;
  static constexpr int kDogfight = 2;
  static constexpr int kReturn = 3;
  static constexpr int kFalling = 4;
  // The crash point counts as reached within this squared distance.
  static constexpr float kCrashDistanceSq = 25.0f;
  // A flyer that cannot reach its crash point within kMaxFallTime (of the
  // flight model) comes down where it is when it runs out.

  cAircraftBase(Engine::iXML* node, int unitId);
  ~cAircraftBase() override;

  int getTargetType() override { return kEnemyAircraft; }
  int update(float dt) override;
  void draw() override;
  void loadParams(std::uint32_t color) override;
  bool isUnderBridge() override { return false; }
  int getKind() override { return kAircraft; }
  bool moveAlongPath(const float& dt) override;
  cCannon* createCannon(Engine::iXML* node) override;
  iTarget* findCannonTarget(const Engine::cVector2& from, const float& range,
                            cCannon* cannon) override;

  // cAirManeuvers
  const Engine::cVector2& getFlightPosition() override { return m_position; }
  void setFlightPosition(const Engine::cVector2& p) override { m_position = p; }
  const float& getFlightAngle() override { return m_angle; }
  void setFlightAngle(const float& a) override { m_angle = a; }
  float updateSpeed(const float& dt) override;

  // Interceptors of the control tower `towerId` (-1 none) are assigned to
  // this aircraft; `released` lets them go.
  void setAimedBy(int towerId, bool released);
  bool isNotAimedAt() const { return m_aimingTower < 0; }
  void requestState(int state) { m_requestedState = state; }
  // Called by the bullet that shot the aircraft down, after setCrashStrike.
  void startFalling();
  void setCrashStrike(const cCrashStrike& strike) { m_crashStrike = strike; }

  int getFlightState() const { return m_flightState; }
  int getRequestedState() const { return m_requestedState; }
  float getScale() const { return m_scale; }
  float getBattleSpeed() const { return m_battleSpeed; }
  float getBattleAcceleration() const { return m_battleAcceleration; }
  const cCrashStrike& getCrashStrike() const { return m_crashStrike; }
  const std::shared_ptr<cLinearTween>& getSpeedTween() const { return m_speedTween; }
  int getAimingTower() const { return m_aimingTower; }
  // The simulated time of a fall from here to the crash point, bounded.
  float computeFallTime() const;

 private:
  void enterState(int state);
  void setupDogfight(iTarget* interceptor);
  // The interceptor of the aiming control tower that attacks this aircraft;
  // null when none.
  iTarget* findAttackingInterceptor();
  void planReturnLoop();
  void returnLoopStep(float dt);
  int flightStep(float dt);
  void crash();

  std::unique_ptr<cAircraftShadow> m_shadow;
  int m_aimingTower = -1;
  int m_flightState = kNoState;
  int m_requestedState = kPathFlight;
  float m_battleSpeed;
  float m_battleAcceleration;
  float m_distBetween = 0.0f;
  std::shared_ptr<cLinearTween> m_speedTween;
  Engine::cVector2 m_approachPoint;
  float m_firstArcLeft = 0.0f;
  float m_secondArcLeft = 0.0f;
  Engine::cVector2 m_firstArcCentre;
  Engine::cVector2 m_secondArcCentre;
  Engine::cVector2 m_arcOffset;
  cCrashStrike m_crashStrike;
  float m_aimSlowFactor = 1.0f;
  cEmitter* m_aimEffect = nullptr;
  cEmitter* m_planeAimEffect = nullptr;
  std::string m_aimEffectName;
  std::string m_planeAimEffectName;
  float m_fallingSpeed = 20.0f;
  float m_fallingAcceleration = 0.07f;
  Engine::cVector2 m_approachRadius{30.0f, 0.0f};
  float m_scaleMin = 0.0f;
  float m_scaleMax = 0.0f;
  float m_scale = 1.0f;
  std::string m_fallingSound;
  std::string m_explosionSound;
  // Seconds spent falling; past kMaxFallTime the aircraft comes down where it is.
  float m_fallElapsed = 0.0f;
};
