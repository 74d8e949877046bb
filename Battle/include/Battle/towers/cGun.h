// cGun: a turret of a tower. It turns toward its target, leads it along its
// path, fires bursts of bullets through the bullets manager, plays its muzzle
// effects, applies the tower's slow and defense chances to the unit it fires
// at, and draws its turret with a short recoil.
//
// The tower drives it every step: setPosition, findTarget and setTarget (or
// setTarget(null) while the battle is paused), then update. The target is a
// unit of this step only. createGun picks the class by tower type.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Engine/cVector2.h"
#include "Progress/cArray.h"

class cCountDown;
class cEmitter;
class cEnemyBase;
class cGunAnimated;
class cNode;
class cTowerBase;
namespace Engine {
class iXML;
}

class cGun {
 public:
  // Turning speeds above this (degrees per second) are cut to it when read:
  // the turning loop runs once per 5 degrees of it.
  static constexpr float kMaxRotationSpeed = 3600.0f;

  cGun(Engine::iXML* element, cTowerBase* tower);
  virtual ~cGun();
  cGun(const cGun&) = delete;
  cGun& operator=(const cGun&) = delete;

  virtual float getReloadTimeLeft();
  virtual void setTarget(cEnemyBase* unit);
  virtual cEnemyBase* findTarget(const Engine::cVector2& position, float range, float minRange,
                                 cNode* node, const std::list<cEnemyBase*>& excluded);
  virtual void draw(int part, float alpha);
  // One step; the experience gained (always 0: bullets credit their damage).
  virtual float update(float dt);

  // Reload period = 1 / rate; a rate that is not positive counts as 1.
  void setAttackSpeed(float rate);
  void setLevel(std::uint32_t level) { m_level = level; }
  void setPosition(const Engine::cVector2& position);
  void getSpriteSize(Engine::cVector2& out) const;
  // The turning step: true when aimed (within 5 degrees).
  bool turn(float dt);

  float getAngle() const { return m_angle; }
  void setAngle(float angle) { m_angle = angle; }
  float getTargetAngle() const { return m_targetAngle; }
  void setTargetAngle(float angle) { m_targetAngle = angle; }
  float getReloadTime() const { return m_reloadTime; }
  const std::string& getBulletName() const { return m_bulletName; }
  cEnemyBase* getTarget() const { return m_target; }
  std::uint32_t getBurstShots() const { return m_burstShots; }
  const Engine::cVector2& getBarrelOffset() const { return m_barrelOffset; }
  const Engine::cVector2& getGunPosition() const { return m_position; }
  cGunAnimated* getSprite() const { return m_sprite; }
  cEmitter* getFireEffect() const { return m_fireEffect; }
  float getRotationSpeed() const { return m_rotationSpeed; }
  std::uint32_t getLevel() const { return m_level; }
  cTowerBase* getTower() const { return m_tower; }

 protected:
  void fire();
  void placeFireEffects();
  void idleFireEffects();

  cNode* m_node;
  float m_targetAngle = 0.0f;
  float m_reloadTime = 1.0f;
  float m_forestalling = 0.0f;
  Engine::cVector2 m_barrelOffset;
  Engine::cVector2 m_barrelOffset2;
  Engine::cVector2 m_position;
  cGunAnimated* m_sprite = nullptr;
  std::string m_bulletName;
  cEmitter* m_fireEffect = nullptr;
  cEmitter* m_fireEffect2 = nullptr;
  cTowerBase* m_tower;
  std::uint32_t m_burstShots = 0;
  cCountDown* m_burstTimer = nullptr;
  cCountDown* m_reloadTimer = nullptr;
  cArray<unsigned int, 3> m_bulletsPerBurst;
  cArray<float, 3> m_shotDelays;
  float m_angle = 0.0f;
  float m_rotationSpeed = 15.0f;
  cEnemyBase* m_target = nullptr;
  std::uint32_t m_level = 0;
};

// The gun of a tower type: type 1 a control tower gun, type 2 a rocket
// launcher when "type" is "katysha", else (types 0, 2, 3) a plain gun; null
// for other types.
cGun* createGun(cTowerBase* tower, int towerType, Engine::iXML* element);
