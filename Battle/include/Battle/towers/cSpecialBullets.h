// The special bullets, each changing one part of cBulletBase:
// - cPiercingBullet ("piercing"): hits every unit on a line at once, the
//   nearest with full damage, the others with the piercing coefficient;
// - cBulletShotgun ("shotgun"): hits every unit in a cone at once;
// - cBulletFireball ("fireball"): draws a row of fire effects across its
//   path and lingers until they burn out;
// - cBulletFlame ("flame"): a plain bullet under its own kind name.
// Piercing and shotgun bullets deal their damage when fired and then fly
// the tower's attack radius for the picture only.
#pragma once

#include <vector>

#include "Battle/towers/cBulletBase.h"

class cMatrix;

class cPiercingBullet : public cBulletBase {
 public:
  cPiercingBullet(Engine::iXML* definition, const Engine::cVector2& launch,
                  const Engine::cVector2& aim, unsigned level, cNode* node);
  bool update(float dt) override;
  void applyRayDamage();
  float getPiercingCoefficient() const { return m_piercingCoefficient; }

 private:
  float m_piercingCoefficient = 0.0f;
};

class cBulletShotgun : public cBulletBase {
 public:
  cBulletShotgun(Engine::iXML* definition, const Engine::cVector2& launch,
                 const Engine::cVector2& aim, unsigned level, cNode* node);
  bool update(float dt) override;
  void applyConeDamage();
  float getShootAngle() const { return m_shootAngle; }

 private:
  float m_shootAngle = 0.0f;
};

class cBulletFireball : public cBulletBase {
 public:
  cBulletFireball(Engine::iXML* definition, const Engine::cVector2& launch,
                  const Engine::cVector2& aim, unsigned level, cNode* node);
  // Enemy fireballs always aim at towers.
  cBulletFireball(Engine::iXML* definition, const Engine::cVector2& launch,
                  const Engine::cVector2& aim, float powerFactor);
  ~cBulletFireball() override;
  void drawEffects() override;
  bool update(float dt) override;
  const std::vector<cEmitter*>& getRowEmitters() const { return m_rowEmitters; }

 private:
  void loadRow(Engine::iXML* definition);

  unsigned m_count = 1;
  float m_delta = 0.0f;
  float m_halfWidth = 0.0f;
  std::vector<cEmitter*> m_rowEmitters;
  cMatrix* m_rotation = nullptr;
};

class cBulletFlame : public cBulletBase {
 public:
  cBulletFlame(Engine::iXML* definition, const Engine::cVector2& launch,
               const Engine::cVector2& aim, unsigned level, cNode* node)
      : cBulletBase(definition, launch, aim, level, node) {}
  // Enemy flames always aim at towers.
  cBulletFlame(Engine::iXML* definition, const Engine::cVector2& launch,
               const Engine::cVector2& aim, float powerFactor)
      : cBulletBase(definition, launch, aim, powerFactor, 2) {}
};
