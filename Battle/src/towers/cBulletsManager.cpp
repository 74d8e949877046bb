/*
 * Builds bullets from the definitions in game/bullets.xml, owns them in one list, and updates,
 * draws and deletes them there. A definition is found by name, and the child element it holds
 * picks the bullet class. Both create methods end in accept(), which either stores the new bullet
 * or deletes it. The pointer a create method returns stays owned by the list, so it is good only
 * until that bullet finishes in update() or clear() runs.
 */
#include "Battle/towers/cBulletsManager.h"

#include "Battle/enemies/iTarget.h"
#include "Battle/towers/cBulletBase.h"
#include "Battle/towers/cSpecialBullets.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cExplodingManager.h"

namespace {
// The element is tested as well as the result, so a child reported as found but left null counts
// as absent.
bool hasKind(Engine::iXML* definition, const char* kind) {
  Engine::iXML* element = nullptr;
  return definition->getChild(kind, element) && element;
}
}  // namespace

cBulletsManager::cBulletsManager() {
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    m_definitions.adopt(resources->getXML("game/bullets.xml"));
}

cBulletsManager::~cBulletsManager() { clear(); }

// Null covers three cases alike: no document loaded, an empty name, and a name the document lacks.
Engine::iXML* cBulletsManager::findDefinition(const std::string& name) const {
  Engine::iXML* root = m_definitions.get();
  Engine::iXML* definition = nullptr;
  if (!root || name.empty() || !root->getChild(name, definition)) return nullptr;
  return definition;
}

bool cBulletsManager::hasBullet(const std::string& name) const {
  return findDefinition(name) != nullptr;
}

// Takes ownership of the bullet. Null passes straight through, which is how a definition with no
// matching kind ends. The speed test is negated, so a NaN speed is refused too, while a bullet
// with no distance left is kept even at speed zero.
cBulletBase* cBulletsManager::accept(cBulletBase* bullet, iTarget* target,
                                     const std::string& name) {
  if (!bullet) return nullptr;
  // A bullet that has somewhere to fly but no speed would never arrive.
  if (!(bullet->getSpeed() > 0.0f) && bullet->getRemainingDistance() > 0.0f) {
    Engine::debugPrint("(WW) Bullet '%s' has no speed and is not fired.", name.c_str());
    delete bullet;
    return nullptr;
  }
  bullet->setTarget(target);
  m_bullets.push_back(bullet);
  return bullet;
}

cBulletBase* cBulletsManager::createBullet(const std::string& name, const Engine::cVector2& launch,
                                           const Engine::cVector2& aim, cNode* node, unsigned level,
                                           iTarget* target) {
  Engine::iXML* d = findDefinition(name);
  if (!d) return nullptr;
  cBulletBase* bullet = nullptr;
  // The order matters when a definition holds several of these children: one with both "flame" and
  // "bullet" becomes a cBulletFlame. With none of them, bullet stays null.
  if (hasKind(d, "flame"))
    bullet = new cBulletFlame(d, launch, aim, level, node);
  else if (hasKind(d, "fireball"))
    bullet = new cBulletFireball(d, launch, aim, level, node);
  else if (hasKind(d, "bullet"))
    bullet = new cBulletBase(d, launch, aim, level, node);
  else if (hasKind(d, "shotgun"))
    bullet = new cBulletShotgun(d, launch, aim, level, node);
  else if (hasKind(d, "piercing"))
    bullet = new cPiercingBullet(d, launch, aim, level, node);
  else if (hasKind(d, "bomb_bullet"))
    bullet = new cBombBullet(d, launch, aim, level, node);
  return accept(bullet, target, name);
}

// Enemy bullets take a power factor in place of a node and level. Only four kinds have a branch
// here; a "shotgun" or "piercing" definition gives null.
cBulletBase* cBulletsManager::createEnemyBullet(const std::string& name,
                                                const Engine::cVector2& launch,
                                                const Engine::cVector2& aim, float powerFactor,
                                                iTarget* target) {
  Engine::iXML* d = findDefinition(name);
  if (!d) return nullptr;
  cBulletBase* bullet = nullptr;
  if (hasKind(d, "flame")) {
    bullet = new cBulletFlame(d, launch, aim, powerFactor);
  } else if (hasKind(d, "fireball")) {
    bullet = new cBulletFireball(d, launch, aim, powerFactor);
  } else if (hasKind(d, "bullet") || hasKind(d, "bomb_bullet")) {
    // These aim at their target's kind: without a target there is none.
    if (!target) return nullptr;
    const int kind = target->getTargetType();
    if (hasKind(d, "bullet"))
      bullet = new cBulletBase(d, launch, aim, powerFactor, kind);
    else
      bullet = new cBombBullet(d, launch, aim, powerFactor, kind);
  }
  return accept(bullet, target, name);
}

void cBulletsManager::update(float dt) {
  for (auto it = m_bullets.begin(); it != m_bullets.end();) {
    cBulletBase* bullet = *it;
    // A true result means the bullet is finished. The object is deleted first, then its list
    // entry; erase() supplies the next iterator, so nothing is skipped.
    if (bullet->update(dt)) {
      delete bullet;
      it = m_bullets.erase(it);
    } else {
      ++it;
    }
  }
}

// Each bullet's sprite and then its trail, in one particle group: the
// renderer batches the sprites of one picture and the particle kit the trails
// of one picture wherever they do not overlap, where drawing them as they
// come would flush both for each bullet.
void cBulletsManager::drawPass(bool ground) {
  cExplodingManager::beginDrawGroup();
  for (cBulletBase* bullet : m_bullets)
    if (bullet->isAimedAtGround() == ground) bullet->draw();
  cExplodingManager::endDrawGroup();
}

void cBulletsManager::drawGroundPass() { drawPass(true); }

void cBulletsManager::drawAirPass() { drawPass(false); }

void cBulletsManager::clear() {
  std::list<cBulletBase*> bullets;
  // The member list is emptied before the first delete, so a destructor that reached back into
  // this manager would find no half-deleted bullets.
  bullets.swap(m_bullets);
  for (cBulletBase* bullet : bullets) delete bullet;
}
