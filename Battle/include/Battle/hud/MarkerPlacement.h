// Where a path enters the visible battle field, for the wave-entry markers:
// the point where the line from the screen centre to the path's start crosses
// a border rectangle inset from the visible area (a 4:3 frame centred on wider
// screens). Results are world points fixed at the time of the call.
#pragma once

#include "Engine/cVector2.h"
#include "Progress/cArray.h"

class cPanZoom;
class cWorld;

struct sBorderPoint {
  enum Edge { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };
  Engine::cVector2 point;  // world coordinates
  int edge = kTop;
  float angle = 0.0f;      // direction from the centre to the path start
};

// False (nothing found) without world, camera or path, or when the path
// starts inside the rectangle even after being pushed outwards (also a start
// exactly at the centre); the latter is logged with the path id.
bool findBorderPoint(const cWorld* world, const cPanZoom* camera, int pathId,
                     const cArray<float, 4>& insets, sBorderPoint& out);
