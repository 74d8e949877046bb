// ConstructionsLink: what the engineering constructions need of the towers.
// An engineer tower is named by its tower id, never by address: a
// construction outlives a sold tower, and a new tower may take the sold one's
// memory. An empty hook answers "no such tower".
#pragma once

#include <functional>

#include "Engine/cVector2.h"

class cEngineeringConstruction;
class cNode;

// The engineer tower that makes a construction, as it stands at that moment.
struct sEngineerRef {
  int towerId = -1;
  Engine::cVector2 position;  // the tower's target position: where the flight starts
  unsigned level = 0;
  cNode* node = nullptr;  // the tower's upgrade-tree node: hit coefficients by unit type
};

struct ConstructionsLink {
  // The towers manager still holds the tower (living or dead).
  std::function<bool(int towerId)> containsTower;
  std::function<void(int towerId, float experience)> addExperience;
  // One of the engineer's constructions has left the battle.
  std::function<void(int towerId, cEngineeringConstruction* construction)> onConstructionRemoved;
};

ConstructionsLink& constructionsLink();
