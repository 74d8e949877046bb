// cCrashStrike: where a shot-down flyer comes down and what its wreck does
// there. A point of exactly (0, 0) means none.
#pragma once

#include "Engine/cVector2.h"
#include "Progress/cArray.h"

class cPath;

struct cCrashStrike {
  Engine::cVector2 m_point;
  cPath* m_path = nullptr;  // not owned; the enemy path the point lies on
  bool m_explode = false;
  bool m_hedgehog = false;
  cArray<float, 8> m_coefficients;  // explosion coefficients by armour class
  float m_power = 0.0f;             // maximum health of the unit aimed at
};

// Where a flyer shot down near `position` comes down: at the ground unit
// nearest to the exit within `range` (vehicles only when just a hedgehog is
// wanted), else at the nearest point of a path with satellites, then moved
// along the path away from its ends. With both flags false, or without an
// enemy manager, the flyer comes down where it is.
cCrashStrike findManeuverTarget(const Engine::cVector2& position, float range, bool hedgehog,
                                bool explode, const cArray<float, 8>& coefficients);
