// cAimingBase: how a cannon gets ready to fire ("aiming_type"). Owned by its
// cannon, which must outlive it.
#pragma once

class cCannon;

class cAimingBase {
 public:
  explicit cAimingBase(cCannon* cannon) : m_cannon(cannon) {}
  virtual ~cAimingBase() = default;
  virtual bool aim(const float& dt) = 0;

 protected:
  cCannon* m_cannon;
};
