// cHedgehog: an anti-tank obstacle on an enemy path. Vehicles cannot pass
// it: the one that reaches it pushes it ahead along the path in a push chain
// (cHedgehogPushChain), and while it is pressed it throws sparks and wears
// out over its living distance. Destroyed with a vehicle right behind it, it
// hurts that vehicle and may explode among the enemies around it. It is
// never pushed onto the mission's stop point.
//
// Owned by the constructions manager, which also registers its collision
// part; a path must be given and must outlive it.
#pragma once

#include "Battle/cEngineeringConstruction.h"
#include "Battle/iCollisionObject.h"
#include "Progress/cArray.h"

class cEmitter;
class cNode;

class cHedgehog : public cEngineeringConstruction, public iCollisionObject {
 public:
  // Sample density of a path: samples per unit of length.
  static constexpr float kSamplesPerUnit = 1.9230769f;
  // Collision radius of a definition without a sprite and without "self_radius".
  static constexpr float kRadiusWithoutSprite = 15.0f;

  cHedgehog(Engine::iXML* node, const Engine::cVector2& position, const sEngineerRef* engineer,
            cPath* path);
  ~cHedgehog() override;

  // cEngineeringConstruction
  void draw() override;
  void update(float dt) override;
  void destroy() override;
  bool isUnderBridge() override;
  int getKind() override { return kHedgehogBit; }
  bool containsPoint(float x, float y, float radius) override;
  iCollisionObject* getCollisionObject() override { return this; }

  // iCollisionObject
  float getRadius() override { return m_radius; }
  const Engine::cVector2* getPosition() override { return &m_position; }
  float getPathProgress() override { return m_progress; }
  cPath* getPath() override { return m_path; }
  void moveToPath(cPath* path) override;
  bool canMove() override { return m_movable && m_path; }
  void setSpeed(float speed) override { m_speed = speed; }
  float getSpeed() override { return m_speed; }
  float getBaseSpeed() override { return 0.0f; }
  int getCollisionKind() override { return kHedgehog; }
  int getCrossroadId() override { return m_crossroadId; }
  void setCrossroadId(int id) override { m_crossroadId = id; }

  // Health lost per second while pressed; the manager counts pushed hedgehogs
  // by the rate turning non-zero and back to zero.
  void setWearRate(float rate);
  float getWearRate() const { return m_wearRate; }
  bool touchesStopPoint();
  // The damage fraction against a unit type, by the engineer's hit table.
  float getDamageFor(int unitType) const override;
  float getHealthPercent() const { return m_health / m_maxHealth * 100.0f; }
  float getHealth() const { return m_health; }
  float getMaxHealth() const { return m_maxHealth; }
  float getResistance() const { return m_resistance; }
  unsigned getLivingDistance() const { return m_livingDistance; }
  float getLivingTime() const { return m_livingTime; }
  bool isMovable() const { return m_movable; }
  unsigned getLevel() const { return m_level; }
  cEmitter* getSparkEmitter() const { return m_sparks; }

 protected:
  float m_damage = 1.0f;
  float m_explodeDamage = 0.0f;
  Engine::cVector2 m_pathOffset;
  float m_health = 500.0f;
  float m_maxHealth = 500.0f;
  float m_resistance = 1.0f;
  unsigned m_livingDistance = 50;
  float m_livingTime = 7.0f;
  cNode* m_hitTable = nullptr;
  float m_speed = 0.0f;
  float m_radius = 0.0f;
  float m_wearRate = 0.0f;
  bool m_movable = true;
  cPath* m_path;
  float m_progress = 0.0f;
  int m_crossroadId = 0;
  float m_explodeChance = 0.0f;
  cArray<float, 8> m_explosionCoefficients;
  unsigned m_level = 0;
  cEmitter* m_sparks = nullptr;  // owned
};
