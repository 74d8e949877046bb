// cTowerBase: one tower on the battle field (or being dragged onto it): its
// platform and head sprites, its guns, its health, experience and level in
// its upgrade-tree node, its repair, sell and upgrade prices, auto-repair,
// burn effect and glow, and its record in the mid-mission save. Every tower
// is a target of the enemy cannons.
//
// Towers are created, listed, upgraded, sold and deleted by the towers
// manager; a tower never deletes itself. Each tower carries a target id the
// manager gives it, never reused in a battle: bullets and interceptors name
// their tower by it.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Battle/enemies/iTarget.h"
#include "Engine/cVector2.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/iSerializable.h"

class cBurn;
class cEnemyBase;
class cGlow;
class cGun;
class cNode;
class cSaveReader;
class gfxSprite;
namespace Engine {
class iXML;
}

class cTowerBase : public iSerializable, public iTarget {
 public:
  static constexpr int kTowerTypes = 4;
  static constexpr int kControlTowerType = 1;
  // Bytes of the tower's own save record.
  static constexpr int kRecordSize = 31;

  // world: the world's entry of "game/towers.xml" (may be null).
  cTowerBase(Engine::iXML* world, int type, cNode* node);
  virtual ~cTowerBase();
  cTowerBase(const cTowerBase&) = delete;
  cTowerBase& operator=(const cTowerBase&) = delete;

  // iSerializable: the 31-byte record (see cTowerBase.cpp).
  void save(Engine::iFile* file) override;
  void restore(Engine::iFile* file) override;
  // Checks the record restore reads, without applying it.
  static bool checkRecord(cSaveReader& reader);

  // iTarget
  int getHealthPercent() override;
  float getRadius() override { return m_selfRadius; }
  const Engine::cVector2& getPosition() override { return m_position; }
  void takeDamage(const float& damage, const Engine::cVector2& hitPoint,
                  const int& damageKind) override;
  int getTargetType() override { return kTower; }
  int getTargetId() override { return m_targetId; }
  void setTargetId(int id) { m_targetId = id; }

  virtual void drawPlatform(float alpha);
  virtual std::uint32_t getPlatformSize() { return m_platformSize; }
  virtual float getReloadProgress();
  virtual void drawLayer(std::uint32_t pass, float alpha);
  // The two halves of drawLayer: the tower's own pictures of the pass, and
  // its reload bar (drawn after every pass while the battle runs).
  void drawLayerPictures(std::uint32_t pass, float alpha);
  void drawReloadBar();
  // One step; true when the tower is destroyed (health at or below 0).
  virtual bool update(float dt, bool fire);
  virtual void updateGuns(float dt, bool fire);
  virtual void setPosition(const Engine::cVector2& position);
  virtual void copyState(cTowerBase* source);
  virtual void repair(std::int32_t amount);
  virtual bool isReadyToUpgrade();
  virtual bool canUpgrade();
  virtual std::int32_t getRepairCost();
  virtual std::int32_t getSellPrice();
  virtual void setGlow(bool on);
  virtual void restoreHealth();
  virtual void setLevel(std::int32_t level);
  virtual void playAimEffect() {}
  virtual std::vector<cGun*>& getGuns() { return m_guns; }

  void addExperience(float amount);
  void setAutoRepair(bool on);
  void copyHeroProperties(const cHeroTowerProperties& properties);
  void fillExperience();
  // Node and level again from the hero record; false (nothing changed) when
  // the record names no node of the tree.
  bool resolveNodeFromProperties();
  // Money (or, with payWithStars set on return, stars) for the upgrade along
  // `branch`; -1 when there is nothing to upgrade into.
  std::int32_t getUpgradePrice(int branch, bool& payWithStars);
  std::int32_t getUpgradePrice(int branch);
  // The node the upgrade along `branch` leads to (the node itself inside it);
  // null when there is none.
  cNode* getUpgradeNode(int branch);
  float distanceSquaredTo(const Engine::cVector2& point) const;

  int getType() const { return m_type; }
  std::uint32_t getLevel() const { return m_level; }
  cNode* getNode() const { return m_node; }
  float getHealth() const { return m_health; }
  void setHealth(float health) { m_health = health; }
  float getMaxHealth() const;
  float getExperience() const { return m_experience; }
  float getExperienceThreshold() const;
  bool isAutoRepair() const { return m_autoRepair; }
  cHeroTowerProperties& getHeroProperties() { return m_heroProperties; }
  bool isLevelUpToMaxPending() const { return m_levelUpToMaxPending; }
  void setLevelUpToMaxPending(bool pending) { m_levelUpToMaxPending = pending; }
  bool isUpgradeSoundPlayed() const { return m_upgradeSoundPlayed; }
  std::list<cEnemyBase*>& getFrameTargets() { return m_frameTargets; }
  cBurn* getBurn() const { return m_burn; }
  gfxSprite* getPlatform() const { return m_platform; }

 protected:
  void setBurnLevel(float level);
  void playAutoRepairEffect();

  int m_type;
  std::uint32_t m_level = 0;
  cNode* m_node;
  bool m_upgradeSoundPlayed = false;
  bool m_autoRepair = false;
  cHeroTowerProperties m_heroProperties;
  Engine::cVector2 m_position;
  float m_health = 1.0f;
  float m_experience = 0.0f;
  float m_selfRadius = 20.0f;
  gfxSprite* m_platform = nullptr;
  gfxSprite* m_head = nullptr;
  std::vector<cGun*> m_guns;
  std::list<cEnemyBase*> m_frameTargets;
  cBurn* m_burn = nullptr;
  cGlow* m_glow;
  float m_selfRadiusSq = 400.0f;
  std::uint32_t m_platformSize;
  bool m_showReload = false;
  bool m_levelUpToMaxPending = false;
  int m_targetId = -1;
};

// The tower element of a node in a world entry of "game/towers.xml":
// "towers" -> "tower_a".."tower_d" -> the node's tower name; null when any
// step is missing.
Engine::iXML* findTowerElement(Engine::iXML* world, int type, const cNode* node);
// Maximum health and attack speed from the data, logged and taken as 1 when
// not positive.
float positiveOrOne(float value, const char* what);
