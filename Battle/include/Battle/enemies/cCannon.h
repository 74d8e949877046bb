// cCannon: a weapon on a moving carrier (ground units and aircraft). The
// carrier places it on the hull every step (setPlacement), gives it a target
// (setTarget) and updates it; the cannon turns or checks its sector through
// its aiming strategy, holds its carrier for the stop time before the first
// burst at a new target, waits its reload and fires bursts of enemy bullets.
//
// Per-level values are three-entry arrays; enemy cannons read entry 0. The
// target pointer is valid for the step it was given in; a new target is
// recognised by its id.
#pragma once

#include <memory>
#include <string>

#include "Battle/sWaveModifiers.h"
#include "Engine/cVector2.h"
#include "Gui/panels/cCountDown.h"
#include "Progress/cArray.h"

class cAimingBase;
class cMatrix;
class gfxSprite;
class iTarget;
namespace Engine {
class iXML;
}

class cCannon {
 public:
  explicit cCannon(Engine::iXML* node);
  virtual ~cCannon();
  cCannon(const cCannon&) = delete;
  cCannon& operator=(const cCannon&) = delete;

  virtual void setTarget(iTarget* target);
  // True when a bullet left in this update.
  virtual bool update(const float& dt);
  virtual const float& getAttackRadius() { return m_attackRadius[0]; }
  virtual const float& getReloadTime() { return m_reloadTimes[0]; }
  // Degrees.
  virtual const float& getHalfSector() { return m_halfSector[0]; }
  virtual bool aim(const float& dt);
  virtual int getTargetKind() { return 2; }
  virtual const unsigned& getBulletCount() { return m_bulletsPerBurst[0]; }
  virtual const float& getShotDelay() { return m_shotDelays[0]; }
  // 0 main, 1 second; plain cannons have no role (-1).
  virtual int getRole() { return -1; }

  void setPlacement(const Engine::cVector2& position, float angle, const cMatrix& matrix);
  void setColor(std::uint32_t color);
  void setStopTime(float seconds) { m_stopTimer->setPeriod(seconds); }
  void applyModifiers(const sWaveModifiers& modifiers);
  void draw(const float& scale);

  const Engine::cVector2& getPosition() const { return m_position; }
  float getAngle() const { return m_angle; }
  void setAngle(float angle) { m_angle = angle; }
  float getHullAngle() const { return m_hullAngle; }
  float getTargetAngle() const { return m_targetAngle; }
  float getRotationSpeed() const { return m_rotationSpeed; }
  bool letsMove() const { return m_letsMove; }
  bool isEnabled() const { return m_enabled; }
  void setEnabled(bool enabled) { m_enabled = enabled; }
  iTarget* getTarget() const { return m_target; }
  const std::string& getBulletName() const { return m_bulletName; }
  const sWaveModifiers& getModifiers() const { return m_modifiers; }
  unsigned getBurstLeft() const { return m_burstLeft; }

 protected:
  // Makes the bullet of one shot at aimPoint.
  virtual void fire(const Engine::cVector2& aimPoint);
  // The end of the barrel, drawn along +x from the sprite's hotspot.
  Engine::cVector2 muzzlePosition() const;

  Engine::cVector2 m_offset;
  std::unique_ptr<gfxSprite> m_sprite;
  iTarget* m_target = nullptr;
  int m_targetId = -1;
  float m_targetAngle = 0.0f;
  float m_hullAngle = 0.0f;
  float m_rotationSpeed = 10.0f;
  cArray<float, 3> m_attackRadius;
  cArray<float, 3> m_reloadTimes;
  cArray<float, 3> m_halfSector;
  bool m_enabled = true;
  bool m_letsMove = true;
  std::unique_ptr<cCountDown> m_stopTimer;
  std::unique_ptr<cCountDown> m_reloadTimer;
  Engine::cVector2 m_position;
  float m_angle = 0.0f;
  std::string m_bulletName;
  sWaveModifiers m_modifiers;
  std::unique_ptr<cAimingBase> m_aiming;
  cArray<unsigned, 3> m_bulletsPerBurst;
  unsigned m_burstLeft = 0;
  std::unique_ptr<cCountDown> m_burstTimer;
  cArray<float, 3> m_shotDelays;
};
