// EnemyConstructionsLink: what the enemies need of the engineering
// constructions: vehicles join and leave the push chains and the crossroad
// zones, and troopers feel barbed wire and find their way blocked. Until the
// constructions exist every hook is empty: nothing blocks, pushes or hurts,
// and a crossroad lets everyone through.
#pragma once

#include <functional>

#include "Engine/cVector2.h"

class iCollisionObject;

// The barbed wire under a trooper's feet.
struct sWireContact {
  // Opaque handle of the construction, handed back with the damage it dealt.
  void* construction = nullptr;
  bool underBridge = false;
  float damagePerSecond = 0.0f;
  float slowFactor = 1.0f;
  float slowTime = 0.0f;
};

struct EnemyConstructionsLink {
  std::function<void(iCollisionObject*)> addCollisionObject;
  std::function<void(iCollisionObject*)> removeCollisionObject;
  std::function<void(iCollisionObject*)> updatePushChain;
  // False while a crossroad zone refuses the object.
  std::function<bool(iCollisionObject*)> checkCrossroads;
  std::function<void(iCollisionObject*, const Engine::cVector2& direction)> processContacts;
  // The first barbed-wire construction whose area holds `position` within
  // `radius`; false when none.
  std::function<bool(const Engine::cVector2& position, float radius, sWireContact* out)>
      findBarbWireAt;
  std::function<void(void* construction, float damage)> addWireDamage;
  // The first collision object reaching `point` within `radius`; null when none.
  std::function<iCollisionObject*(const Engine::cVector2& point, float radius)>
      firstCollisionObjectAt;
};

EnemyConstructionsLink& enemyConstructionsLink();
