// cBarbWire: barbed wire on an enemy path. Infantry standing in it is hurt
// every moment and slowed (the values of cBaseBarbWire); the first vehicle
// that runs over it takes a share of its full health and destroys it. The
// damage it deals reaches its engineer as experience every two seconds and
// when it is destroyed.
//
// Its area is the rotated rectangle of its sprite; it acts only on units on
// the same level as itself (on a bridge or off the bridges). Owned by the
// constructions manager.
#pragma once

#include "Battle/cBaseBarbWire.h"
#include "Battle/cEngineeringConstruction.h"

class cNode;

class cBarbWire : public cEngineeringConstruction, public cBaseBarbWire {
 public:
  // Seconds between two credits of the dealt damage to the engineer.
  static constexpr float kCreditPeriod = 2.0f;

  // `engineer` null: a wreck's wire, level 0, the same damage to every unit
  // type. "damage" holds the share of a vehicle's health per level (10.0).
  cBarbWire(Engine::iXML* node, const Engine::cVector2& position, const sEngineerRef* engineer,
            cPath* path);

  void update(float dt) override;
  bool isUnderBridge() override { return m_offBridge; }
  int getKind() override { return kBarbWireBit; }
  bool containsPoint(float x, float y, float radius) override;
  // The damage fraction times the engineer's hit coefficient for the unit type.
  float getDamageFor(int unitType) const override;

  // Outside every bridge section of its path.
  bool isOffBridge() const { return m_offBridge; }
  float getRadius() const { return m_radius; }
  // The scaled sprite's width in whole pixels: within it an object standing
  // on the path refuses a wreck's wire.
  int getSize() const { return spriteWidth(); }
  float getDamageFraction() const { return m_damageFraction; }
  unsigned getLevel() const { return m_level; }

 private:
  float m_creditTimer = 0.0f;
  bool m_offBridge = true;
  float m_radius = 0.0f;
  float m_damageFraction = 10.0f;
  cNode* m_hitTable = nullptr;
  unsigned m_level = 0;
};
