// cBulletsManager: every projectile of one battle. It holds the bullet
// definitions of "game/bullets.xml", builds bullets by name (the kind
// element of a definition picks the class), owns them until they finish,
// steps them and draws them in two passes (bullets aimed at the ground, and
// enemy bullets aimed at interceptors).
#pragma once

#include <list>
#include <string>

#include "Engine/cResourceHandle.h"
#include "Engine/cSingleton.h"
#include "Engine/cVector2.h"
#include "Engine/cXML.h"

class cBulletBase;
class cNode;
class iTarget;
namespace Engine {
class iXML;
}

class cBulletsManager : public Engine::cSingleton<cBulletsManager> {
 public:
  cBulletsManager();
  virtual ~cBulletsManager();

  // A tower bullet; null for an unknown name, a definition without a kind
  // element, or one that would never arrive (speed 0).
  cBulletBase* createBullet(const std::string& name, const Engine::cVector2& launch,
                            const Engine::cVector2& aim, cNode* node, unsigned level,
                            iTarget* target);
  // An enemy bullet ("flame", "fireball", "bullet" or "bomb_bullet" kinds).
  cBulletBase* createEnemyBullet(const std::string& name, const Engine::cVector2& launch,
                                 const Engine::cVector2& aim, float powerFactor, iTarget* target);
  bool hasBullet(const std::string& name) const;
  // The definition element of that name; null when none.
  Engine::iXML* findDefinition(const std::string& name) const;
  void update(float dt);
  void drawGroundPass();
  void drawAirPass();
  // Deletes every bullet in flight, without impact or credit.
  void clear();

  const std::list<cBulletBase*>& getBullets() const { return m_bullets; }

 private:
  void drawPass(bool ground);
  cBulletBase* accept(cBulletBase* bullet, iTarget* target, const std::string& name);

  Engine::cResourceHandle<Engine::cXML> m_definitions;
  std::list<cBulletBase*> m_bullets;
};

inline cBulletsManager* getBulletsManager() { return cBulletsManager::getInstance(); }
