// cEngineeringConstruction: an obstacle on an enemy path (hedgehog, barbed
// hedgehog, barbed wire). One thrown by an engineer stays hidden until the
// engineer launches it; it then flies from the tower to its place at 100
// units per second, swelling to twice its size and back, and lands with its
// deployment sound and dust. One left by a wreck is on the ground at once.
//
// The damage it deals is credited to its engineer as experience. The
// engineer is kept by tower id and looked up in the towers manager, so a
// sold engineer gains nothing. The constructions manager owns every
// construction and deletes it in its update after it was destroyed.
#pragma once

#include <memory>
#include <string>

#include "Engine/cVector2.h"

class cNode;
class cPath;
class gfxSprite;
class iCollisionObject;
namespace Engine {
class iXML;
}

// The engineer tower that makes a construction, as it stands at that moment.
// It is named by its tower id, never by address: a construction outlives a
// sold tower, and a new tower may take the sold one's memory.
struct sEngineerRef {
  int towerId = -1;
  Engine::cVector2 position;  // the tower's target position: where the flight starts
  unsigned level = 0;
  cNode* node = nullptr;  // the tower's upgrade-tree node: hit coefficients by unit type
};

class cEngineeringConstruction {
 public:
  // Kind bits (getKind).
  static constexpr int kHedgehogBit = 1;
  static constexpr int kBarbWireBit = 2;
  // Flight speed, units per second.
  static constexpr float kFlightSpeed = 100.0f;

  // `engineer` null: no engineer, visible and on the ground at once. The
  // definition node's child "sprite" makes the sprite.
  cEngineeringConstruction(Engine::iXML* node, const Engine::cVector2& position,
                           const sEngineerRef* engineer, cPath* path);
  virtual ~cEngineeringConstruction();
  cEngineeringConstruction(const cEngineeringConstruction&) = delete;
  cEngineeringConstruction& operator=(const cEngineeringConstruction&) = delete;

  virtual void draw();
  // The flight step; derived classes call it from their own update.
  virtual void update(float dt);
  virtual void setPathPosition(const Engine::cVector2& position) { m_position = position; }
  // Destruction sound and effect once, then the credit to the engineer.
  virtual void destroy();
  // Outside every bridge range of its path (drawn before the bridges).
  virtual bool isUnderBridge() = 0;
  virtual int getKind() = 0;
  // Whether a circle of `radius` around (x, y) touches the construction.
  virtual bool containsPoint(float x, float y, float radius) = 0;
  // The fraction of a vehicle's maximum health this construction deals to
  // a unit of that armour class (0 for a kind that deals none).
  virtual float getDamageFor(int unitType) const { return 0.0f * float(unitType); }
  // The collision part of a hedgehog; null for other kinds.
  virtual iCollisionObject* getCollisionObject() { return nullptr; }

  // The engineer's throw frame: the construction becomes visible and flies.
  void launch();
  // Hands the dealt damage to the engineer while the towers manager holds it.
  void creditEngineer();
  // `tank` (a vehicle's collision part; null is ignored) takes `fraction` of
  // its maximum health; the damage counts as dealt by this construction.
  void damageEnemy(iCollisionObject* tank, float fraction);
  void addDealtDamage(float damage) { m_dealtDamage += damage; }

  const Engine::cVector2& getConstructionPosition() const { return m_position; }
  const Engine::cVector2& getFlightPosition() const { return m_flightPosition; }
  float getAngle() const { return m_angle; }
  void setAngle(float angle) { m_angle = angle; }
  float getDealtDamage() const { return m_dealtDamage; }
  float getScale() const { return m_scale; }
  bool isDestroyed() const { return m_destroyed; }
  bool isVisible() const { return m_visible; }
  bool isFlying() const { return m_flying; }
  int getEngineerId() const { return m_engineerId; }
  gfxSprite* getSprite() const { return m_sprite.get(); }

 protected:
  // Displayed sprite size in whole pixels (0 without a sprite).
  int spriteWidth() const;
  int spriteHeight() const;

  Engine::cVector2 m_position;
  float m_angle = 0.0f;
  float m_dealtDamage = 0.0f;
  bool m_destroyed = false;
  bool m_visible = true;
  bool m_flying = false;
  Engine::cVector2 m_flightPosition;
  int m_engineerId = -1;
  float m_scale = 1.0f;
  float m_scaleRate = 0.0f;
  std::unique_ptr<gfxSprite> m_sprite;
  std::string m_dustName;
  std::string m_deploymentSound = "sell_tower";
  std::string m_destructionEffect;
  std::string m_destructionSound = "explode_unit_ground";
};
