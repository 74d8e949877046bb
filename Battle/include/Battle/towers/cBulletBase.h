// cBulletBase: a projectile of the battle and the damage model every bullet
// shares. A bullet flies in a straight line at constant speed from its launch
// point to an aim point fixed at launch and deals its damage around the aim
// point on arrival: hit coefficients by armour class, falloff over the splash
// range, damage over time, criticals, instant kills and the consequences of a
// kill (explosions, wreck obstacles, the crash strike of an aircraft).
//
// Tower bullets hurt enemy units and credit the damage they dealt to their
// tower as experience; enemy bullets hurt towers or interceptors. The owner
// tower and the direct target are kept by their target ids, never by
// address. The bullets manager owns every bullet.
#pragma once

#include <string>

#include "Engine/cVector2.h"

class cEmitter;
class cEnemyBase;
class cNode;
class cTowerBase;
class gfxSprite;
class iTarget;
namespace Engine {
class iXML;
}

class cBulletBase {
 public:
  // Tower bullet: target kind 0, definition read at `level`.
  cBulletBase(Engine::iXML* definition, const Engine::cVector2& launch, const Engine::cVector2& aim,
              unsigned level, cNode* node);
  // Enemy bullet: definition at level 0, power times the factor.
  cBulletBase(Engine::iXML* definition, const Engine::cVector2& launch, const Engine::cVector2& aim,
              float powerFactor, int targetKind);
  virtual ~cBulletBase();
  cBulletBase(const cBulletBase&) = delete;
  cBulletBase& operator=(const cBulletBase&) = delete;

  // A speed that is not positive is refused (the bullet would never arrive).
  virtual void setSpeed(float speed);
  virtual void setTarget(iTarget* target);
  virtual void setOwner(cTowerBase* owner);
  virtual float getPower() { return m_power; }
  // The sprite, then the effects (drawSprite, drawEffects).
  void draw();
  void drawSprite();
  // The particle effects the bullet carries (its fly trail).
  virtual void drawEffects();
  // One step; true when the bullet has finished.
  virtual bool update(float dt);
  virtual void hitTarget(cEnemyBase* unit, float damage);
  virtual void onTargetKilled(cEnemyBase* unit);
  virtual void creditOwner();
  virtual void move(float dt);

  bool isAimedAtGround() const { return m_targetKind != 1 && m_targetKind != 3; }
  // Whether the target is this bullet's direct target (by id).
  bool isDirectTarget(iTarget* target) const;

  int getTargetKind() const { return m_targetKind; }
  int getOwnerId() const { return m_ownerId; }
  int getTargetId() const { return m_targetId; }
  float getDealtDamage() const { return m_dealtDamage; }
  float getSpeed() const { return m_speed; }
  float getRange() const { return m_range; }
  float getRangePowerLoss() const { return m_rangePowerLoss; }
  float getRemainingDistance() const { return m_remainingDistance; }
  float getTotalDistance() const { return m_totalDistance; }
  float getScale() const { return m_scale; }
  float getSpriteAngle() const { return m_spriteAngle; }
  float getFlightAngle() const { return m_flightAngle; }
  bool isImpactDone() const { return m_impactDone; }
  const Engine::cVector2& getPosition() const { return m_position; }
  const Engine::cVector2& getAimPoint() const { return m_aimPoint; }
  const Engine::cVector2& getStartPoint() const { return m_startPoint; }
  const std::string& getSoundName() const { return m_soundName; }
  unsigned getLevel() const { return m_level; }
  cNode* getNode() const { return m_node; }
  gfxSprite* getSprite() const { return m_sprite; }

 protected:
  void loadDefinition(Engine::iXML* definition, unsigned level);
  void applyImpactDamage();
  // Hit coefficient of the firing level for the unit (1 without a node).
  float hitCoefficient(cEnemyBase* unit) const;
  float attackRadius() const;

  int m_ownerId = -1;
  float m_dealtDamage = 0.0f;
  Engine::cVector2 m_startPoint;
  Engine::cVector2 m_position;
  Engine::cVector2 m_aimPoint;
  int m_targetKind = 0;
  float m_flightAngle = 0.0f;
  float m_spriteAngle = 0.0f;
  float m_rotateSpeed = 0.0f;
  float m_remainingDistance = 0.0f;
  float m_totalDistance = 0.0f;
  int m_targetId = -1;
  int m_targetType = -1;
  cNode* m_node = nullptr;
  bool m_impactDone = false;
  unsigned m_level = 0;
  float m_scale = 1.0f;
  float m_scaleMin = 1.0f;
  float m_scaleRange = 0.0f;
  float m_travelled = 0.0f;
  float m_range = 0.0f;
  float m_power = 0.0f;
  float m_speed = 0.0f;
  gfxSprite* m_sprite = nullptr;
  cEmitter* m_flyEmitter = nullptr;
  bool m_soundAtEnd = false;
  std::string m_soundName;
  std::string m_endSoundName;
  bool m_startEffectPending = true;
  std::string m_startEffect;
  std::string m_endEffect;
  float m_rangePowerLoss = 0.5f;
};

// cBombBullet: a bomb dropped from above: it starts at "scale_max" of its
// "bomb_bullet" element and shrinks to "scale_min" as it arrives.
class cBombBullet : public cBulletBase {
 public:
  cBombBullet(Engine::iXML* definition, const Engine::cVector2& launch, const Engine::cVector2& aim,
              unsigned level, cNode* node);
  cBombBullet(Engine::iXML* definition, const Engine::cVector2& launch, const Engine::cVector2& aim,
              float powerFactor, int targetKind);
  void move(float dt) override;

 private:
  void loadBomb(Engine::iXML* definition);
};
