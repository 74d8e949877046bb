// cSectorAiming ("sector"): the barrel stays along the hull; ready when the
// target lies inside the half sector and within the attack radius. The
// bearing is compared raw, without bringing the difference into (-pi, pi].
#pragma once

#include "Battle/enemies/cAimingBase.h"

class cSectorAiming : public cAimingBase {
 public:
  using cAimingBase::cAimingBase;
  bool aim(const float& dt) override;
};
