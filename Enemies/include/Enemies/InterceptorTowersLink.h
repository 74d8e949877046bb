// InterceptorTowersLink: what the interceptors need of their control tower
// and of the tower bullets. A tower is named by its tower id, never by
// address; a tower that is gone answers false and its interceptors carry on
// as towerless ones. Empty hooks: no tower, no bullets.
#pragma once

#include <functional>
#include <string>

#include "Engine/cVector2.h"

class cNode;
class iTarget;

// A control tower as its interceptors see it.
struct sControlTowerInfo {
  Engine::cVector2 position;  // the tower's target position
  unsigned level = 0;
  cNode* node = nullptr;  // upgrade-tree node: "tower_name", "planes"
  // Temporary towers and towers being restored make no interceptors.
  bool noInterceptors = false;
  // In the towers manager's dead list: its crashed interceptors are not replaced.
  bool dead = false;
};

struct InterceptorTowersLink {
  // False when the towers manager holds no tower of that id (living or dead).
  std::function<bool(int towerId, sControlTowerInfo* out)> findControlTower;
  // A tower bullet owned by the tower, so that its damage counts as the
  // tower's experience.
  std::function<void(const std::string& bullet, const Engine::cVector2& muzzle,
                     const Engine::cVector2& aimPoint, int towerId, iTarget* target)>
      createTowerBullet;
};

InterceptorTowersLink& interceptorTowersLink();
