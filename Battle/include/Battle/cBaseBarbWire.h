// cBaseBarbWire: what barbed wire does to infantry standing in it, read for
// one level from a construction definition. Shared by the barbed wire and
// the barbed hedgehog.
#pragma once

namespace Engine {
class iXML;
}

class cBaseBarbWire {
 public:
  // "damage_sec" (1.0), "slow_coof" (1.0) and "slow_time" (3.0): three
  // values each, for levels 0..2; the entry of `level` mod 3 is kept.
  cBaseBarbWire(Engine::iXML* node, unsigned level);

  float getDamagePerSecond() const { return m_damagePerSecond; }
  float getSlowFactor() const { return m_slowFactor; }
  float getSlowTime() const { return m_slowTime; }

 protected:
  float m_damagePerSecond = 1.0f;
  float m_slowFactor = 1.0f;
  float m_slowTime = 3.0f;
};
