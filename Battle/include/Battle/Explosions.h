// Explosions among the enemy units and the hedgehogs that wrecks leave on
// the paths; shared by hedgehogs, crashing flyers and the weapons.
#pragma once

#include "Progress/cArray.h"

class cHedgehog;
class cPath;

// Every listed enemy unit whose disc lies within `range` of (x, y) takes
// power x c x (1 - loss x d / (r + range)), c being its armour class's
// coefficient (units with c <= 0 are spared). Returns the nominal sum
// power x c over the units hit, without the falloff.
float applyExplosionDamage(float x, float y, float power, float range,
                           const cArray<float, 8>& coefficients, float loss);

// A hedgehog from the wreck definition of "game/towers_world_0.xml" at
// (x, y) on `path`, handed to the constructions manager; null when the
// definition is missing or a collision object already stands there (a
// vehicle there takes the hedgehog's damage instead).
cHedgehog* createHedgehogFromWreck(float x, float y, cPath* path);
