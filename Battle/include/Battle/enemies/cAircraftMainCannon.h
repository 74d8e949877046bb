// cAircraftMainCannon: an aircraft's main cannon; it fires only at the
// interceptor attacking its aircraft.
#pragma once

#include "Battle/enemies/cAircraftBaseCannon.h"

class cAircraftMainCannon : public cAircraftBaseCannon {
 public:
  using cAircraftBaseCannon::cAircraftBaseCannon;
  int getTargetKind() override { return 3; }
  int getRole() override { return 0; }
};
