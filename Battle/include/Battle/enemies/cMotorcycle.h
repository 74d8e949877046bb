// cMotorcycle: a tank in everything but its kind.
#pragma once

#include "Battle/enemies/cTankBase.h"

class cMotorcycle : public cTankBase {
 public:
  using cTankBase::cTankBase;
  int getKind() override { return kMotorcycle; }
};
