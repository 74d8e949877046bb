// iWaveSpawner: where waves meet the enemies. A wave names its unit types by
// the names of the enemy unit-type table, asks for the paths units walk on and
// releases units through this one seam; the enemy manager answers it in a
// running battle, tests stand a recorder in its place. While none is
// registered, waves load no group and release nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Battle/sWaveModifiers.h"
#include "Engine/cSingleton.h"

class cPath;
class iCollisionObject;

class iWaveSpawner : public Engine::cSingleton<iWaveSpawner> {
 public:
  // One unit to release: its type, tint, path and the group's modifiers.
  struct sRequest {
    int unitType = -1;
    std::uint32_t color = 0xFFFFFFFFu;
    std::uint32_t pathId = 0;
    float startProgress = 0.0f;  // fractional sample index along the path
    sWaveModifiers modifiers;
  };
  // What became of the request: whether a unit now exists, and its kind
  // (0 infantry, 1 tank, 2 aircraft, 3 motorcycle).
  struct sResult {
    bool released = false;
    int kind = -1;
    // A released tank or motorcycle as it collides, and its armour class:
    // it crushes the constructions lying on its entry point.
    iCollisionObject* vehicle = nullptr;
    int unitId = 0;
  };

  virtual ~iWaveSpawner() = default;
  // The unit type of a name, with its kind; false for a name not in the table.
  virtual bool findUnitType(const std::string& name, int& unitType, int& kind) = 0;
  // The file the unit-type table was read from (named in the lines about
  // names it lacks); empty when the table comes from no file.
  virtual std::string getUnitsFile() { return std::string(); }
  // The kind of a unit type; -1 for an unknown type.
  virtual int getUnitKind(int unitType) = 0;
  // The paths of the running battle, in the world's order.
  virtual const std::vector<cPath*>& getPaths() = 0;
  virtual sResult spawn(const sRequest& request) = 0;
};
