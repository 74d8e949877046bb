// cAircraftBaseCannon: the cannons of enemy aircraft; "type" 0 makes the
// main cannon, 1 the second cannon.
#pragma once

#include "Battle/enemies/cCannon.h"

class cAircraftBaseCannon : public cCannon {
 public:
  using cCannon::cCannon;
};
