// EnemyTowersLink: what the enemies need of the towers side: the tower that
// a unit cannon may fire at, enemy bullets, the aim effect of a control tower
// and the interceptors that fight an aircraft. Towers are named by their
// target id (iTarget::getTargetId), never by address, so a tower that is
// gone simply answers nothing. An empty hook answers "none".
#pragma once

#include <functional>
#include <string>

#include "Engine/cVector2.h"

class iTarget;

struct EnemyTowersLink {
  // A living tower within `range` of `from` and inside the sector of
  // `halfSectorDeg` degrees around `angle` (radians); null when none.
  std::function<iTarget*(const Engine::cVector2& from, float range, float angle,
                         float halfSectorDeg)>
      findTowerInSector;
  // Whether the battle's bullets manager knows a bullet of that name.
  std::function<bool(const std::string& name)> hasBullet;
  std::function<void(const std::string& name, const Engine::cVector2& muzzle,
                     const Engine::cVector2& aimPoint, float hitPower, iTarget* target)>
      createEnemyBullet;
  std::function<void(int towerId)> playTowerAimEffect;
  // The interceptor of the control tower that attacks `aircraft`; null when none.
  std::function<iTarget*(int towerId, iTarget* aircraft)> findInterceptorOnTarget;
  // The control tower's interceptors let go of `aircraft`.
  std::function<void(int towerId, iTarget* aircraft)> releaseInterceptors;
};

EnemyTowersLink& enemyTowersLink();
