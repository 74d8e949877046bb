// cTankBase: the tracked ground enemy. It follows its path exactly (no
// sideways deviation) and takes part in the push chains as a vehicle: it
// pushes hedgehogs, queues behind slower vehicles, waits at crossroads that
// another path group holds, and takes its speed from its chain.
#pragma once

#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cVehicleCollision.h"

class cTankBase : public cVehicleCollision, public cEnemyBase {
 public:
  cTankBase(Engine::iXML* node, int unitId);

  int update(float dt) override;
  void draw() override;
  int getKind() override { return kTank; }
  bool canMove() override { return !m_stopped && m_movable; }
  void initPathDeviation() override { m_deviation = Engine::cVector2(); }
  bool moveAlongPath(const float& dt) override;

  // iCollisionObject
  float getRadius() override { return cEnemyBase::getRadius(); }
  float getPathProgress() override { return m_pathProgress; }
  cPath* getPath() override { return cEnemyBase::getPath(); }
  void moveToPath(cPath* path) override;
  void setSpeed(float speed) override { cEnemyBase::setSpeed(speed); }
  float getSpeed() override { return m_speed; }
  float getBaseSpeed() override { return m_baseSpeed; }
  bool isUnderBridge() override { return cEnemyBase::isUnderBridge(); }
  int getCollisionKind() override { return kVehicle; }
  int getCrossroadId() override { return m_crossroadId; }
  void setCrossroadId(int id) override { m_crossroadId = id; }
  float getPressure() override { return m_pressure; }

  bool isMovable() const { return m_movable; }

  using cEnemyBase::getPosition;

 protected:
  const Engine::cVector2& collisionPosition() override { return m_position; }

 private:
  bool m_movable = true;
  float m_pressure = 1.0f;
  int m_crossroadId = 0;
};
