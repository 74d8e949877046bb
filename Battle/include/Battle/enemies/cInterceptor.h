// cInterceptor: one of the player's fighters, filed under its control tower
// by the interceptors manager. It enters from (-50, -50), glides in to its
// tower and circles it (patrol); given an enemy aircraft it accelerates
// towards it (approach), circles a moving centre beside it while its main
// cannons fire (dogfight), and flies a turn-straight-turn path back to its
// patrol circle (return). Shot down, or when its tower is destroyed, it falls
// to a crash point among the enemies, may explode there or leave a hedgehog,
// and is finished.
//
// The tower and the target are kept by id and looked up on use: a tower
// that is gone answers nothing (no glide, level 0), an aircraft that is gone
// is no target. The manager owns the interceptor; the interceptor owns its
// sprite, shadow, cannons and emitters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Battle/enemies/cAirManeuvers.h"
#include "Battle/enemies/cCrashStrike.h"
#include "Battle/enemies/iTarget.h"
#include "Gfx/math/cMatrix.h"
#include "Progress/iSerializable.h"

class cAircraftBase;
class cAircraftShadow;
class cCannon;
class cEmitter;
class gfxSprite;
struct sControlTowerInfo;
namespace Engine {
class iXML;
}

class cInterceptor : public iTarget, public cAirManeuvers, public iSerializable {
 public:
  // States (m_state, m_nextState); the numbers are stored in the save.
  static constexpr int kNone = 0;
  static constexpr int kLaunch = 1;
  static constexpr int kPatrol = 2;
  static constexpr int kApproach = 3;
  static constexpr int kDogfight = 4;
  static constexpr int kReturn = 5;
  static constexpr int kFall = 7;
  // Where every interceptor enters the field.
  static constexpr float kEntry = -50.0f;
  static constexpr float kGlideTime = 5.0f;
  static constexpr float kCentreGlideTime = 5.0f;
  // Within this distance a point of the return or the crash counts as reached.
  static constexpr float kReachDistance = 5.0f;
  // An interceptor that cannot reach its crash point within kMaxFallTime
  // (of the flight model) comes down where it is.
  // Bytes of a record without tweens, and per tween.
  static constexpr unsigned kRecordSize = 60;
  static constexpr unsigned kTweenSize = 16;

  // `definition` is the tower type's element of "game/interceptors.xml";
  // `towerId` -1 for none.
  cInterceptor(Engine::iXML* definition, int towerId, const bool& delayedLaunch);
  ~cInterceptor() override;

  // iTarget
  int getHealthPercent() override;
  float getRadius() override { return m_selfRadius; }
  const Engine::cVector2& getPosition() override { return m_position; }
  void takeDamage(const float& damage, const Engine::cVector2& hitPoint,
                  const int& damageKind) override;
  int getTargetType() override { return kInterceptor; }
  int getTargetId() override { return m_targetId; }
  void setTargetId(int id) { m_targetId = id; }

  // cAirManeuvers
  const Engine::cVector2& getFlightPosition() override { return m_position; }
  void setFlightPosition(const Engine::cVector2& p) override { m_position = p; }
  const float& getFlightAngle() override { return m_angle; }
  void setFlightAngle(const float& a) override { m_angle = a; }
  float updateSpeed(const float& dt) override;
  Engine::cVector2 getTargetShift() override;

  // iSerializable: 60 bytes plus 16 for each tween present.
  void save(Engine::iFile* file) override;
  void restore(Engine::iFile* file) override;

  // One step; true once the crash is over.
  bool update(float dt);
  void draw();
  // Takes over an old interceptor's flight (a tower replaced on upgrade).
  void copyStateFrom(cInterceptor* old);

  // The owner tower's level (0 without a tower).
  unsigned level() const;
  // The aircraft attacked, while it is still listed; null otherwise.
  cAircraftBase* getTarget() const;
  int getTargetAircraftId() const { return m_targetAircraft; }
  void setTarget(cAircraftBase* aircraft);
  int getTower() const { return m_tower; }
  float getHealth() const;
  void setHealth(float health);
  float getLaunchDelay() const;
  float getScale() const { return m_scale; }
  const cCrashStrike& getCrash() const { return m_crash; }
  const std::shared_ptr<cLinearTween>& getSpeedTween() const { return m_speedTween; }
  const Engine::cVector2& getEntryPoint() const { return m_entryPoint; }
  float getReturnArc() const { return m_returnArc; }
  const std::vector<cCannon*>& getCannons() const { return m_cannons; }

  int m_state = kNone;
  int m_nextState = kNone;
  bool m_delayedLaunch;
  bool m_finished = false;

 private:
  bool towerInfo(sControlTowerInfo* out) const;
  void loadDefinition(Engine::iXML* definition);
  void enterState(int state);
  void exitState(int state);
  void stateStep(float dt);
  void setupDogfight();
  void planReturn();
  void chooseCrash();
  float estimateFallTime() const;
  void crash();
  void cannonStep(float dt);
  std::shared_ptr<cLinearTween> accelerate(float target, float acceleration);

  std::unique_ptr<gfxSprite> m_sprite;
  Engine::cVector2 m_position;
  int m_targetId = -1;
  int m_tower;
  int m_targetAircraft = -1;  // the aircraft's target id
  std::shared_ptr<cLinearTween> m_speedTween;
  Engine::cVector2 m_prevPosition;
  float m_angle = 0.0f;
  float m_patrolSpeed;
  float m_patrolAcceleration;
  cArray<float, 3> m_attackSpeed;
  cArray<float, 3> m_attackAcceleration;
  cArray<float, 3> m_fallSpeed;
  cArray<float, 3> m_fallAcceleration;
  float m_battleSpeed;
  float m_battleAcceleration;
  float m_battleDistance = 50.0f;
  float m_distBetween = 0.0f;
  Engine::cVector2 m_approachRadius{70.0f, 0.0f};
  cArray<float, 3> m_health;
  cArray<float, 3> m_maxHealth;
  float m_selfRadius = 1.0f;
  cArray<float, 3> m_launchDelay;
  Engine::cVector2 m_entryPoint;
  float m_returnArc = 0.0f;
  Engine::cVector2 m_returnCentre;
  Engine::cVector2 m_returnOffset;
  std::unique_ptr<cAircraftShadow> m_shadow;
  std::vector<cEmitter*> m_emitters;  // owned
  std::vector<cCannon*> m_cannons;    // owned
  cMatrix m_matrix;
  cCrashStrike m_crash;
  bool m_crashChosen = false;  // chosen once, when the first fall starts
  cArray<float, 3> m_explodeDamage;
  cArray<float, 3> m_explodeRange;
  cArray<float, 3> m_hedgehogChance;
  cArray<float, 3> m_explodeChance;
  cArray<float, 24> m_explosionCoefficients;
  float m_scaleMin = 0.0f;
  float m_scaleMax = 0.0f;
  float m_scale = 1.0f;
  cEmitter* m_smokeEmitter = nullptr;  // owned
  std::string m_fallingSound;
  std::string m_explosionSound;
  float m_fallElapsed = 0.0f;
  float m_lastStep = 0.0f;  // dt of the last state update
};
