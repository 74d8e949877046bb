/*
 * Fills six hooks of EnemyTowersLink with lambdas and empties them again. The lambdas capture
 * nothing: each fetches its manager when called, so no stale pointer can be kept. Four are set on
 * every connect, the two about interceptors only where the hook is still empty.
 */
#include "Towers/TowersEnemiesLink.h"

#include "Enemies/EnemyTowersLink.h"
#include "Enemies/cInterceptor.h"
#include "Enemies/cInterceptorsManager.h"
#include "Enemies/iTarget.h"
#include "Towers/cBulletsManager.h"
#include "Towers/cTowerBase.h"
#include "Towers/cTowersManager.h"

void connectTowersToEnemies() {
  EnemyTowersLink& link = enemyTowersLink();
  link.findTowerInSector = [](const Engine::cVector2& from, float range, float angle,
                              float halfSectorDeg) -> iTarget* {
    cTowersManager* towers = getTowersManager();
    return towers ? towers->findTowerInSector(from, range, angle, halfSectorDeg) : nullptr;
  };
  link.hasBullet = [](const std::string& name) {
    cBulletsManager* bullets = getBulletsManager();
    // With no bullets manager the name counts as unknown, which is a plain false rather than an
    // error.
    return bullets && bullets->hasBullet(name);
  };
  link.createEnemyBullet = [](const std::string& name, const Engine::cVector2& muzzle,
                              const Engine::cVector2& aim, float hitPower, iTarget* target) {
    if (cBulletsManager* bullets = getBulletsManager())
      bullets->createEnemyBullet(name, muzzle, aim, hitPower, target);
  };
  link.playTowerAimEffect = [](int towerId) {
    cTowersManager* towers = getTowersManager();
    // findTowerById also finds dead towers and gives null for an unknown id; playTowerAimEffect
    // ignores both, so no test is needed here.
    if (towers) towers->playTowerAimEffect(towers->findTowerById(towerId));
  };
  // The interceptors manager answers these two itself when it exists (it is
  // made before the battle connects the links), and its tower-side link
  // forwards to them: a forwarder put over them would call itself back
  // without end when an aircraft goes.
  if (!link.findInterceptorOnTarget)
    link.findInterceptorOnTarget = [](int towerId, iTarget* aircraft) -> iTarget* {
      cInterceptorsManager* planes = getInterceptorsManager();
      return planes ? planes->findInterceptorOnTarget(towerId, aircraft) : nullptr;
    };
  if (!link.releaseInterceptors)
    link.releaseInterceptors = [](int towerId, iTarget* aircraft) {
      if (cInterceptorsManager* planes = getInterceptorsManager())
        planes->releaseInterceptors(towerId, aircraft);
    };
}

void disconnectTowersFromEnemies() {
  EnemyTowersLink& link = enemyTowersLink();
  link.findTowerInSector = nullptr;
  link.hasBullet = nullptr;
  link.createEnemyBullet = nullptr;
  link.playTowerAimEffect = nullptr;
  // Emptied whoever filled them, also when connect found them set and left them alone.
  link.findInterceptorOnTarget = nullptr;
  link.releaseInterceptors = nullptr;
}
