/*
 * Builds the guns of an interceptor and fires them on behalf of the tower that owns the plane. The
 * factory picks a cannon from the node's type. Each shot then passes through cInterceptorsManager,
 * which looks the tower up by id, so a cannon holds no tower pointer that could go stale.
 */
#include "Battle/enemies/cInterceptorCannon.h"

#include "Battle/enemies/cInterceptor.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/panels/cCountDown.h"

cInterceptorBaseCannon::cInterceptorBaseCannon(Engine::iXML* node, int ownerTower)
    : cAircraftMainCannon(node), m_ownerTower(ownerTower) {
  // Set in the body, after m_ownerTower has its value, so a period that depends on level() sees
  // the owning tower.
  m_reloadTimer->setPeriod(getReloadTime());
  m_burstTimer->setPeriod(getShotDelay());
}

unsigned cInterceptorBaseCannon::level() const {
  sControlTowerInfo info;
  if (m_ownerTower >= 0 && cInterceptorsManager::findControlTower(m_ownerTower, &info))
    return info.level;
  // No owner, or a tower that is no longer found, counts as level 0.
  return 0;
}

void cInterceptorBaseCannon::fire(const Engine::cVector2& aimPoint) {
  if (m_ownerTower < 0) return;
  cInterceptorsManager::createTowerBullet(m_bulletName, muzzlePosition(), aimPoint, m_ownerTower,
                                          m_target);
}

bool cInterceptorMainCannon::aim(const float& dt) {
  // The base aim runs first on every call, even when the dogfight test below then refuses the
  // shot.
  const bool aimed = cAircraftMainCannon::aim(dt);
  cInterceptorsManager* manager = getInterceptorsManager();
  if (!manager) return false;
  cInterceptor* interceptor = manager->findInterceptorOnTarget(m_ownerTower, m_target);
  return aimed && interceptor && interceptor->m_state == cInterceptor::kDogfight;
}

cCannon* createInterceptorCannon(Engine::iXML* node, int ownerTower) {
  if (!node) return nullptr;
  // -1 matches neither cannon type, so a type that is never filled in ends in nullptr.
  int type = -1;
  Engine::parseIntW(type, node->getAttribute("type"));
  if (type == 0) return new cInterceptorMainCannon(node, ownerTower);
  if (type == 1) return new cInterceptorSecondCannon(node, ownerTower);
  return nullptr;
}
