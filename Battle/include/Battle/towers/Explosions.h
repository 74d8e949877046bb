// The explosion and the wreck obstacles the battle's weapons share: an
// explosion hurts every enemy unit around a point with a linear falloff;
// a wreck may leave a hedgehog or barbed wire on the dead unit's path, built
// from the fixed definitions of "game/towers_world_0.xml".
//
// The obstacles themselves are engineering constructions, made here and
// handed to the constructions manager (getConstructionsManager()); without a
// loaded battle, wrecks leave no obstacles.
#pragma once


#include "Engine/cVector2.h"
#include "Progress/cArray.h"

class cEngineeringConstruction;
class cPath;
class iCollisionObject;
namespace Engine {
class iXML;
}

// Damage power × c × (1 − loss × d / (r + range)) to every unit within its
// radius plus the range, c the unit's coefficient by armour class (units
// with c ≤ 0 are skipped); returns the summed nominal damage power × c.
// A range for which r + range is 0 gives the unit the full share.
float applyExplosionDamage(float x, float y, float power, float range,
                           const cArray<float, 8>& coefficients, float loss);
// Null when none was placed (missing definition, or an obstacle or vehicle
// in the way: a vehicle there takes the obstacle's damage instead).
cEngineeringConstruction* createHedgehogFromWreck(float x, float y, cPath* path);
cEngineeringConstruction* createBarbWireFromWreck(float x, float y, cPath* path);
