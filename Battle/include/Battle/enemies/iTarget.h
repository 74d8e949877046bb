// iTarget: everything towers, bullets, enemy cannons and interceptors can aim
// at and hurt: enemy units, towers and interceptors.
//
// A target pointer is good for one simulation step only: targets die and are
// deleted between steps. Whoever must recognise a target across steps keeps
// its id (getTargetId), never its address.
#pragma once

namespace Engine {
struct cVector2;
}

class iTarget {
 public:
  // getTargetType
  static constexpr int kGroundEnemy = 0;
  static constexpr int kEnemyAircraft = 1;
  static constexpr int kTower = 2;
  static constexpr int kInterceptor = 3;
  // Damage kinds of takeDamage.
  static constexpr int kDirectHit = 0;
  static constexpr int kBarbedWire = 1;
  static constexpr int kFire = 2;

  // Health as a whole percent of the maximum, rounded up.
  virtual int getHealthPercent() = 0;
  // Hit radius in world units.
  virtual float getRadius() = 0;
  virtual const Engine::cVector2& getPosition() = 0;
  // Towers show their hit effect at hitPoint; enemy units ignore it. Callers
  // that only hurt pass a zero point.
  virtual void takeDamage(const float& damage, const Engine::cVector2& hitPoint,
                          const int& damageKind) = 0;
  virtual int getTargetType() = 0;
  // An id unique among the live targets of its type for the whole battle,
  // never reused; -1 for a target that has none.
  virtual int getTargetId() { return -1; }

 protected:
  ~iTarget() = default;
};
