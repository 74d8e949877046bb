/*
 * The gun of a control tower: instead of firing, it sends the tower's interceptors at aircraft.
 * setTarget() hands the unit over when a plane is free, and update() only sweeps the angle to and
 * fro in alternating big and small sectors.
 */
#include "Battle/towers/cControlTowerGun.h"

#include <cmath>

#include "Battle/enemies/cAircraftBase.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Engine/MathHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Battle/towers/cTowerBase.h"

namespace {
constexpr float kDegToRad = 0.017453292f;
}

cControlTowerGun::cControlTowerGun(cTowerBase* tower, Engine::iXML* element)
    : cGun(element, tower) {
  if (element) {
    Engine::parseFloatW(m_bigSector, element->getAttribute("big_sector"));
    Engine::parseFloatW(m_smallSector, element->getAttribute("small_sector"));
  }
}

cEnemyBase* cControlTowerGun::findTarget(const Engine::cVector2& position, float range,
                                         float minRange, cNode* node,
                                         const std::list<cEnemyBase*>& excluded) {
  cEnemyManager* enemies = getEnemyManager();
  if (!enemies) return nullptr;
  // Only aircraft are searched for, unlike the base gun, which takes a unit of any kind.
  return enemies->findTarget(position, range, minRange, node, cEnemyBase::kAircraft,
                             int(m_level), excluded);
}

void cControlTowerGun::setTarget(cEnemyBase* unit) {
  cInterceptorsManager* planes = getInterceptorsManager();
  if (!planes) return;
  m_target = unit;
  if (!unit) {
    idleFireEffects();
    return;
  }
  const Engine::cVector2 aim = unit->getPathPositionAhead(m_forestalling);
  m_targetAngle = std::atan2(aim.y - m_position.y, aim.x - m_position.x);
  if (unit->getKind() != cEnemyBase::kAircraft) return;
  const int towerId = m_tower->getTargetId();
  const bool engaged = planes->findInterceptorOnTarget(towerId, unit) != nullptr;
  // One interceptor per target is enough: nothing is sent if a plane of this tower is already on
  // the unit, or if none is idle.
  if (engaged || !planes->hasIdleInterceptor(towerId)) return;
  // Only a unit the enemy manager still holds is handed to the interceptors.
  cEnemyManager* enemies = getEnemyManager();
  if (enemies && enemies->contains(unit))
    planes->setTarget(towerId, static_cast<cAircraftBase*>(unit), false);
}

float cControlTowerGun::update(float dt) {
  // m_swept is zero at the start of a sector, so the direction is drawn there and then kept until
  // the sector ends. It counts the angle covered whichever way the gun turns: a 90 degree sector
  // at 45 degrees per second takes two seconds.
  if (m_swept == 0.0f) m_turnPositive = Engine::randomInt(0, 2, 0) == 1;
  const float step = m_rotationSpeed * kDegToRad * dt;
  m_swept += step;
  m_angle += m_turnPositive ? step : -step;
  if (m_bigPhase) {
    if (m_swept >= m_bigSector * kDegToRad) {
      m_bigPhase = false;
      m_swept = 0.0f;
    }
  } else if (m_swept >= m_smallSector * kDegToRad) {
    m_bigPhase = true;
    m_swept = 0.0f;
  }
  return 0.0f;
}
