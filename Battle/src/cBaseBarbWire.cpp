#include "Battle/cBaseBarbWire.h"

#include "Engine/iXML.h"
#include "Progress/cArray.h"

namespace {
float perLevel(Engine::iXML* node, const char* name, float fallback, unsigned level) {
  cArray<float, 3> values;
  values.fill(fallback);
  if (node) values.parse(node->getAttribute(name));
  return values[level];
}
}  // namespace

cBaseBarbWire::cBaseBarbWire(Engine::iXML* node, unsigned level)
    : m_damagePerSecond(perLevel(node, "damage_sec", 1.0f, level)),
      m_slowFactor(perLevel(node, "slow_coof", 1.0f, level)),
      m_slowTime(perLevel(node, "slow_time", 3.0f, level)) {}
