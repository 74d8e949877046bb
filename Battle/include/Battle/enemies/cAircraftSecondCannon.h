// cAircraftSecondCannon: an aircraft's second cannon; it fires at towers in
// its sector, as a ground unit's cannon does.
#pragma once

#include "Battle/enemies/cAircraftBaseCannon.h"

class cAircraftSecondCannon : public cAircraftBaseCannon {
 public:
  using cAircraftBaseCannon::cAircraftBaseCannon;
  int getTargetKind() override { return 2; }
  int getRole() override { return 1; }
};
