// cVehicleCollision: the collision-object side of a vehicle. It answers the
// position query of iCollisionObject through collisionPosition(), since the
// enemy side answers a query of the same name with a reference.
#pragma once

#include "Battle/iCollisionObject.h"
#include "Engine/cVector2.h"

class cVehicleCollision : public iCollisionObject {
 public:
  const Engine::cVector2* getPosition() override { return &collisionPosition(); }

 protected:
  virtual const Engine::cVector2& collisionPosition() = 0;
};
