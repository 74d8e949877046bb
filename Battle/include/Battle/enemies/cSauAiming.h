// cSauAiming ("sau"): a barrel fixed along the hull, always ready.
#pragma once

#include "Battle/enemies/cAimingBase.h"

class cSauAiming : public cAimingBase {
 public:
  using cAimingBase::cAimingBase;
  bool aim(const float& dt) override;
};
