// The interceptors' cannons: they fire tower bullets owned by the control
// tower (kept by id), so the damage counts as the tower's experience, and
// read their per-level values at the tower's level. The main cannon ("type"
// 0) fires at the interceptor's own target, and only while that interceptor
// is in its dogfight; the second cannon ("type" 1) at the ground unit
// nearest to the exit within its range.
#pragma once

#include "Battle/enemies/cAircraftMainCannon.h"

class cInterceptorBaseCannon : public cAircraftMainCannon {
 public:
  cInterceptorBaseCannon(Engine::iXML* node, int ownerTower);

  const float& getAttackRadius() override { return m_attackRadius[level()]; }
  const float& getReloadTime() override { return m_reloadTimes[level()]; }
  const float& getHalfSector() override { return m_halfSector[level()]; }
  const unsigned& getBulletCount() override { return m_bulletsPerBurst[level()]; }
  const float& getShotDelay() override { return m_shotDelays[level()]; }
  int getOwnerTower() const { return m_ownerTower; }

 protected:
  void fire(const Engine::cVector2& aimPoint) override;
  unsigned level() const;

  int m_ownerTower;
};

class cInterceptorMainCannon : public cInterceptorBaseCannon {
 public:
  using cInterceptorBaseCannon::cInterceptorBaseCannon;
  int getTargetKind() override { return 1; }
  bool aim(const float& dt) override;
};

class cInterceptorSecondCannon : public cInterceptorBaseCannon {
 public:
  using cInterceptorBaseCannon::cInterceptorBaseCannon;
  int getTargetKind() override { return 0; }
  int getRole() override { return 1; }
};

// "type" 0 a main cannon, 1 a second cannon; null for a null element or
// any other type.
cCannon* createInterceptorCannon(Engine::iXML* node, int ownerTower);
