// cRadiusAiming ("radius"): the barrel turns toward the target at the
// cannon's rotation speed; ready once within one degree.
#pragma once

#include "Battle/enemies/cAimingBase.h"

class cRadiusAiming : public cAimingBase {
 public:
  using cAimingBase::cAimingBase;
  bool aim(const float& dt) override;
};
