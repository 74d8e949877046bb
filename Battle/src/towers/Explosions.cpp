/*
 * Deals blast damage to enemies around a point, and turns a wreck into a hedgehog or barbed wire
 * lying on the path. For an obstacle, the definition is looked up in the world's XML, the object
 * is built and its surroundings are tested; it is then either handed to the constructions manager
 * or deleted.
 */
#include "Battle/towers/Explosions.h"

#include <vector>

#include "Battle/cBarbWire.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cHedgehog.h"
#include "Battle/iCollisionObject.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Gfx/path/cPath.h"
#include "TowerEffects.h"

namespace {
// "common" -> "towers" -> "tower_a" -> level -> "construction" of
// "game/towers_world_0.xml", read afresh on every use.
Engine::iXML* findWreckDefinition(Engine::cResourceHandle<Engine::cXML>& document,
                                  const char* level) {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return nullptr;
  document.adopt(resources->getXML("game/towers_world_0.xml"));
  Engine::iXML* node = document.get();
  for (const char* name : {"common", "towers", "tower_a", level, "construction"}) {
    Engine::iXML* child = nullptr;
    if (!node || !node->getChild(name, child) || !child) return nullptr;
    node = child;
  }
  // The node lies inside the document, so the caller has to keep its handle alive for as long as
  // it uses the result.
  return node;
}

// Returns null when a manager, the path or the definition is missing, or when the place is taken.
// The obstacle is built before the place is tested, because its reach is known only from the
// finished object.
cEngineeringConstruction* createFromWreck(bool hedgehog, const char* level, float x, float y,
                                          cPath* path) {
  cConstructionsManager* constructions = getConstructionsManager();
  if (!path || !constructions) return nullptr;
  Engine::cResourceHandle<Engine::cXML> document;
  Engine::iXML* definition = findWreckDefinition(document, level);
  if (!definition) return nullptr;
  const Engine::cVector2 at(x, y);
  cEngineeringConstruction* obstacle = nullptr;
  float reach = 0.0f;  // within it another object refuses the obstacle
  if (hedgehog) {
    auto* made = new cHedgehog(definition, at, nullptr, path);
    reach = made->getRadius();
    obstacle = made;
  } else {
    auto* made = new cBarbWire(definition, at, nullptr, path);
    reach = float(made->getSize());
    obstacle = made;
  }
  std::vector<iCollisionObject*> found;
  // This runs before addConstruction, so the new obstacle is not yet among the manager's
  // constructions.
  constructions->collectCollisionObjectsInRange(at, reach, found, true);
  bool refused = false;
  if (!found.empty()) {
    // The vehicle standing where the obstacle would lie takes its damage.
    if (found.front()->getCollisionKind() == iCollisionObject::kVehicle) {
      auto* unit = dynamic_cast<cEnemyBase*>(found.front());
      // Only the first object found can be hurt. If it is not a cEnemyBase, the damage for unit id
      // 0 is used.
      obstacle->damageEnemy(found.front(), obstacle->getDamageFor(unit ? unit->getUnitId() : 0));
    }
    // Whatever was found refuses the obstacle, so a vehicle can take damage although nothing is
    // built and the caller gets null.
    refused = true;
  } else if (!hedgehog && constructions->findConstructionAt(
                              at, reach, cEngineeringConstruction::kBarbWireBit, 0)) {
    // Barbed wire has this second test, which asks for a construction with the wire bit at the
    // same place; a hedgehog skips it.
    refused = true;
  }
  if (refused) {
    delete obstacle;
    return nullptr;
  }
  obstacle->setAngle(path->getAngleAt(path->findNearestSample(x, y)));
  constructions->addConstruction(obstacle);
  towers::spawnEffect("enemy_hadgehog", at);
  return obstacle;
}
}  // namespace

// Returns the sum of power times coefficient over the units hit, without the loss by distance.
// With power 100, coefficient 0.5, loss 0.4 and a unit at 30 of a reach of 60, the share is 0.8:
// the unit is dealt 40, but 50 is added to the sum.
float applyExplosionDamage(float x, float y, float power, float range,
                           const cArray<float, 8>& coefficients, float loss) {
  cEnemyManager* enemies = getEnemyManager();
  if (!enemies) return 0.0f;
  const Engine::cVector2 centre(x, y);
  // The units the blast may reach, in the list's order.
  std::vector<cEnemyBase*> units;
  enemies->collectUnitsNear(centre, range, -1, units);
  float sum = 0.0f;
  for (cEnemyBase* unit : units) {
    const float c = coefficients[unsigned(unit->getUnitId())];
    // A coefficient of 0 or less makes that kind of unit immune, and it adds nothing to the sum.
    if (c <= 0.0f) continue;
    const float d = (unit->getPosition() - centre).getLength();
    // The unit's own radius counts, so a blast that only touches its edge still hits.
    const float reach = unit->getRadius() + range;
    if (d > reach) continue;
    // A reach of 0 would divide by zero; such a unit takes the full share.
    const float share = reach > 0.0f ? 1.0f - loss * d / reach : 1.0f;
    unit->takeDamage(power * c * share, Engine::cVector2(), iTarget::kDirectHit);
    sum += power * c;
  }
  return sum;
}

cEngineeringConstruction* createHedgehogFromWreck(float x, float y, cPath* path) {
  return createFromWreck(true, "level_4", x, y, path);
}

cEngineeringConstruction* createBarbWireFromWreck(float x, float y, cPath* path) {
  return createFromWreck(false, "level_2", x, y, path);
}
