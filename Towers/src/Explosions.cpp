/*
 * Deals explosion damage to enemies and turns wrecks into obstacles on a path.
 * applyExplosionDamage walks the enemy manager's units and weakens the hit with distance. The two
 * create functions share createFromWreck, which reads the obstacle's definition, makes the
 * obstacle, tests its place and then either places or discards it. Making, placing and discarding
 * go through the hooks in s_wreckLink, handed out by wreckObstaclesLink; without those three
 * nothing is created.
 */
#include "Towers/Explosions.h"

#include <list>
#include <vector>

#include "Battle/cConstructionsManager.h"
#include "Battle/iCollisionObject.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Enemies/cEnemyBase.h"
#include "Enemies/cEnemyManager.h"
#include "Gfx/path/cPath.h"
#include "TowerEffects.h"

namespace {
WreckObstaclesLink s_wreckLink;

// "common" -> "towers" -> "tower_a" -> level -> "construction" of
// "game/towers_world_0.xml", read afresh on every use.
Engine::iXML* findWreckDefinition(Engine::cResourceHandle<Engine::cXML>& document,
                                  const char* level) {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return nullptr;
  // The returned node lies inside this document, so the caller's handle has to outlive its use of
  // the node.
  document.adopt(resources->getXML("game/towers_world_0.xml"));
  Engine::iXML* node = document.get();
  for (const char* name : {"common", "towers", "tower_a", level, "construction"}) {
    Engine::iXML* child = nullptr;
    if (!node || !node->getChild(name, child) || !child) return nullptr;
    node = child;
  }
  return node;
}

cEngineeringConstruction* createFromWreck(int kind, const char* level, float x, float y,
                                          cPath* path) {
  const WreckObstaclesLink& link = s_wreckLink;
  if (!path || !link.make || !link.place || !link.discard) return nullptr;
  Engine::cResourceHandle<Engine::cXML> document;
  Engine::iXML* definition = findWreckDefinition(document, level);
  if (!definition) return nullptr;
  const Engine::cVector2 at(x, y);
  cEngineeringConstruction* obstacle = link.make(kind, definition, at, path);
  if (!obstacle) return nullptr;
  const float reach = link.reach ? link.reach(obstacle) : 0.0f;
  std::vector<iCollisionObject*> found;
  if (cConstructionsManager* constructions = getConstructionsManager())
    constructions->collectCollisionObjectsInRange(at, reach, found, true);
  bool refused = false;
  if (!found.empty()) {
    // Anything in the way refuses the obstacle, and a vehicle found first takes its damage before
    // the obstacle is discarded.
    if (found.front()->getCollisionKind() == iCollisionObject::kVehicle && link.damageVehicle)
      link.damageVehicle(obstacle, found.front());
    refused = true;
  } else if (kind == WreckObstaclesLink::kBarbWire && link.barbWireAt &&
             link.barbWireAt(at, reach)) {
    refused = true;
  }
  if (refused) {
    link.discard(obstacle);
    return nullptr;
  }
  link.place(obstacle, path->getAngleAt(path->findNearestSample(x, y)));
  towers::spawnEffect("enemy_hadgehog", at);
  return obstacle;
}
}  // namespace

WreckObstaclesLink& wreckObstaclesLink() { return s_wreckLink; }

float applyExplosionDamage(float x, float y, float power, float range,
                           const cArray<float, 8>& coefficients, float loss) {
  cEnemyManager* enemies = getEnemyManager();
  if (!enemies) return 0.0f;
  std::list<cEnemyBase*> units;
  enemies->getEnemies(units);
  const Engine::cVector2 centre(x, y);
  float sum = 0.0f;
  for (cEnemyBase* unit : units) {
    const float c = coefficients[unsigned(unit->getUnitId())];
    if (c <= 0.0f) continue;
    const float d = (unit->getPosition() - centre).getLength();
    const float reach = unit->getRadius() + range;
    if (d > reach) continue;
    // With loss 0.5, a unit 30 away and a reach of 60, the share is 1 - 0.5 * 30 / 60 = 0.75. A
    // reach of 0 would divide by zero, so it counts as a full hit.
    const float share = reach > 0.0f ? 1.0f - loss * d / reach : 1.0f;
    unit->takeDamage(power * c * share, Engine::cVector2(), iTarget::kDirectHit);
    // The sum leaves the distance out: power 100 and coefficient 0.5 add 50 even where a share of
    // 0.75 cut the damage to 37.5.
    sum += power * c;
  }
  return sum;
}

cEngineeringConstruction* createHedgehogFromWreck(float x, float y, cPath* path) {
  return createFromWreck(WreckObstaclesLink::kHedgehog, "level_4", x, y, path);
}

cEngineeringConstruction* createBarbWireFromWreck(float x, float y, cPath* path) {
  return createFromWreck(WreckObstaclesLink::kBarbWire, "level_2", x, y, path);
}
