/*
 * Adapts the enemy manager to the wave spawner interface: unit names resolve to types and kinds,
 * and a spawn request becomes one enemy with the wave's modifiers applied. The world supplies just
 * the paths.
 */
#include "Battle/enemies/cEnemyWaveSpawner.h"

#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cTankBase.h"

cEnemyWaveSpawner::cEnemyWaveSpawner(cWorld* world) : m_world(world) {}

cEnemyWaveSpawner::~cEnemyWaveSpawner() = default;

// On an unknown name both outputs stay untouched.
bool cEnemyWaveSpawner::findUnitType(const std::string& name, int& unitType, int& kind) {
  const auto& ids = cEnemyManager::getEnemyUnitIds();
  auto it = ids.find(name);
  if (it == ids.end()) return false;
  unitType = it->second;
  kind = cEnemyManager::getEnemyUnitKind(unitType);
  return true;
}

std::string cEnemyWaveSpawner::getUnitsFile() { return cEnemyManager::getEnemyUnitsFile(); }

int cEnemyWaveSpawner::getUnitKind(int unitType) {
  // An empty name marks an unknown type, reported as kind -1.
  if (cEnemyManager::getEnemyUnitName(unitType).empty()) return -1;
  return cEnemyManager::getEnemyUnitKind(unitType);
}

const std::vector<cPath*>& cEnemyWaveSpawner::getPaths() { return m_world->getPaths(); }

iWaveSpawner::sResult cEnemyWaveSpawner::spawn(const sRequest& request) {
  cEnemyManager* enemies = getEnemyManager();
  if (!enemies) return {};
  cEnemyBase* unit = enemies->spawnEnemy(request.unitType, request.color, int(request.pathId),
                                         request.startProgress);
  if (!unit) return {};
  unit->applyWaveModifiers(request.modifiers);
  sResult result{true, unit->getKind()};
  // vehicle stays null for a unit that is not a tank.
  result.vehicle = dynamic_cast<cTankBase*>(unit);
  result.unitId = unit->getUnitId();
  return result;
}
