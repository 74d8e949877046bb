// cControlTowerGun: the radar of the control tower. It never fires: it sweeps
// back and forth, alternating a small and a big sector in a newly drawn
// direction, and hands enemy aircraft in its range to the tower's idle
// interceptors.
#pragma once

#include "Battle/towers/cGun.h"


class cControlTowerGun : public cGun {
 public:
  // The tower is a control tower under construction: only its id is used.
  cControlTowerGun(cTowerBase* tower, Engine::iXML* element);

  void setTarget(cEnemyBase* unit) override;
  cEnemyBase* findTarget(const Engine::cVector2& position, float range, float minRange,
                         cNode* node, const std::list<cEnemyBase*>& excluded) override;
  float update(float dt) override;

  bool isBigPhase() const { return m_bigPhase; }
  float getSwept() const { return m_swept; }
  bool isTurningPositive() const { return m_turnPositive; }

 private:
  float m_bigSector = 0.0f;
  float m_smallSector = 0.0f;
  bool m_bigPhase = false;
  float m_swept = 0.0f;
  bool m_turnPositive = false;
};
