/*
 * Deals area damage to enemies around a point, and turns a wreck into a hedgehog construction on
 * the path. Both work through the battle's managers and give up with 0 or null when one they
 * require is absent. The particle effect is optional.
 */
#include "Battle/Explosions.h"

#include <cmath>
#include <list>
#include <memory>
#include <vector>

#include "Battle/cConstructionsManager.h"
#include "Battle/cHedgehog.h"
#include "Enemies/cEnemyBase.h"
#include "Enemies/cEnemyManager.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/path/cPath.h"

float applyExplosionDamage(float x, float y, float power, float range,
                           const cArray<float, 8>& coefficients, float loss) {
  cEnemyManager* manager = getEnemyManager();
  if (!manager) return 0.0f;
  std::list<cEnemyBase*> units;
  manager->getEnemies(units);
  float sum = 0.0f;
  for (cEnemyBase* unit : units) {
    // The unit id selects the coefficient; zero or less leaves that kind of unit unharmed.
    const float c = coefficients[unsigned(unit->getUnitId())];
    if (c <= 0.0f) continue;
    const Engine::cVector2 d = unit->getPosition() - Engine::cVector2(x, y);
    const float distance = d.getLength();
    const float reach = unit->getRadius() + range;
    if (distance > reach) continue;
    // Damage falls linearly with distance: loss 0.5 at distance 30 of reach 60 leaves 0.75. A zero
    // reach would otherwise divide by zero.
    const float share = reach > 0.0f ? 1.0f - loss * distance / reach : 1.0f;
    unit->takeDamage(power * c * share, Engine::cVector2(0.0f, 0.0f), 0);
    // The sum leaves out the distance falloff, so it can exceed the damage dealt.
    sum += power * c;
  }
  return sum;
}

cHedgehog* createHedgehogFromWreck(float x, float y, cPath* path) {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  cConstructionsManager* constructions = getConstructionsManager();
  if (!path || !resources || !constructions) return nullptr;
  Engine::cResourceHandle<Engine::cXML> doc;
  doc.adopt(resources->getXML("game/towers_world_0.xml"));
  Engine::iXML* node = doc.get();
  // Once a level is absent, node stays null and the remaining names are skipped.
  for (const char* name : {"common", "towers", "tower_a", "level_4", "construction"})
    if (!node || !node->getChild(name, node)) node = nullptr;
  if (!node) return nullptr;
  const Engine::cVector2 at(x, y);
  // Built before the place is checked, since the search needs its radius; the unique_ptr deletes
  // it if the place is taken.
  auto hedgehog = std::make_unique<cHedgehog>(node, at, nullptr, path);
  std::vector<iCollisionObject*> found;
  constructions->collectCollisionObjectsInRange(at, hedgehog->getRadius(), found, true);
  if (!found.empty()) {
    // Only the first object found matters: a vehicle there is hit instead, and nothing is placed.
    if (found[0]->getCollisionKind() == iCollisionObject::kVehicle) {
      auto* unit = dynamic_cast<cEnemyBase*>(found[0]);
      hedgehog->damageEnemy(found[0], hedgehog->getDamageFor(unit ? unit->getUnitId() : 0));
    }
    return nullptr;
  }
  hedgehog->setAngle(path->getAngleAt(path->findNearestSample(x, y)));
  // The unique_ptr must let go here, or it would delete the hedgehog the manager has just
  // received.
  cHedgehog* placed = hedgehog.release();
  constructions->addConstruction(placed);
  if (cExplodingManager* particles = getExplodingManager())
    particles->spawnEffect("enemy_hadgehog", &at, false);
  return placed;
}
