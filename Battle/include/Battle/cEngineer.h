// cEngineer: a tower without guns that throws engineering constructions onto
// the enemy paths within its range: hedgehogs ahead of the leading vehicle,
// barbed wire ahead of the leading infantry, or barbed hedgehogs. Throws
// need a charge (one gained per reload time, up to the level's maximum),
// the throw interval ("attack_speed") elapsed, and fewer of its
// constructions in play than that maximum. The construction exists (and a
// hedgehog collides) from the throw on and is launched at the throw frame of
// the engineer's animation. In every other respect it is a cTowerBase.
//
// Its constructions name it by tower id; the constructions manager tells it
// when one of them leaves the battle. Nothing of its own is saved.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

#include "Battle/enemies/cEnemyManager.h"
#include "Progress/cArray.h"
#include "Battle/towers/cTowerBase.h"

class cEngineeringConstruction;
class cPath;
class gfxAnimation2;

class cEngineer : public cTowerBase {
 public:
  // Kinds of "type": bit 1 hedgehog, bit 2 barbed wire.
  static constexpr int kHedgehogKind = 1;
  static constexpr int kBarbWireKind = 2;
  static constexpr int kBarbHedgehogKind = 3;
  // Path samples per unit of length.
  static constexpr float kSampleDensity = 1.9230769f;
  // Places start this far (plus two construction radii) after a path's start.
  static constexpr float kStartDistance = 45.0f;

  cEngineer(Engine::iXML* world, int type, cNode* node);
  ~cEngineer() override;

  void restore(Engine::iFile* file) override;
  void drawPlatform(float alpha) override;
  float getReloadProgress() override;
  bool update(float dt, bool fire) override;
  void updateGuns(float dt, bool fire) override;
  void setPosition(const Engine::cVector2& position) override;
  void setLevel(std::int32_t level) override;

  // One of this engineer's constructions has left the battle.
  void onConstructionRemoved(cEngineeringConstruction* construction);

  // The construction radius shared by every engineer (the last one built sets it).
  static float getConstructionRadius();
  static void setConstructionRadius(float radius);

  int getConstructionKind() const { return m_constructionKind; }
  int getConstructionCount() const { return m_constructionCount; }
  int getCharges() const { return m_charges; }
  float getSinceThrow() const { return m_sinceThrow; }
  float getThrowAngle() const { return m_throwAngle; }
  unsigned getMaxConstructions() const { return m_maxConstructions[m_level]; }
  cEngineeringConstruction* getPendingConstruction() const;
  const std::map<cPath*, std::list<sThrowPoint>>& getThrowPlaces() const { return m_throwPlaces; }
  gfxAnimation2* getThrowAnimation() const { return m_throwAnimation.get(); }

 private:
  void collectThrowPlaces();
  void refreshPlaces();
  cEngineeringConstruction* createConstruction();
  void launchPending();

  float m_sinceThrow = 0.0f;
  int m_constructionKind = 0;
  unsigned m_throwFrame = 0;
  float m_throwAngle = 0.0f;
  Engine::iXML* m_constructionElement = nullptr;  // within the towers document
  cArray<unsigned, 3> m_maxConstructions;
  cArray<float, 3> m_reloadTime;
  int m_constructionCount = 0;
  int m_charges = 0;
  float m_recharge = 0.0f;
  cEngineeringConstruction* m_pendingConstruction = nullptr;  // owned by the manager
  std::unique_ptr<gfxAnimation2> m_throwAnimation;
  std::map<cPath*, std::list<sThrowPoint>> m_throwPlaces;
  std::string m_throwSound = "upgrade_tower";
};
