// cEnemyWaveSpawner: the enemy manager answering the waves of a loaded world.
// While it exists, the world's waves find their unit types in the current
// world's units table and release real units through the enemy manager. The
// battle makes one for each loaded world (after the enemy manager) and
// deletes it before the world goes.
#pragma once

#include "Battle/iWaveSpawner.h"

class cWorld;

class cEnemyWaveSpawner : public iWaveSpawner {
 public:
  explicit cEnemyWaveSpawner(cWorld* world);
  ~cEnemyWaveSpawner() override;
  cEnemyWaveSpawner(const cEnemyWaveSpawner&) = delete;
  cEnemyWaveSpawner& operator=(const cEnemyWaveSpawner&) = delete;

  bool findUnitType(const std::string& name, int& unitType, int& kind) override;
  std::string getUnitsFile() override;
  int getUnitKind(int unitType) override;
  const std::vector<cPath*>& getPaths() override;
  // Null-safe: nothing is released while there is no enemy manager.
  sResult spawn(const sRequest& request) override;

 private:
  cWorld* m_world;
};
