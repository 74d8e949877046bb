/*
 * Reads the wire's damage per second, slowing factor and slowing time for one level.
 */
#include "Battle/cBaseBarbWire.h"

#include "PerLevelValue.h"

cBaseBarbWire::cBaseBarbWire(Engine::iXML* node, unsigned level)
    : m_damagePerSecond(perLevel(node, "damage_sec", 1.0f, level)),
      m_slowFactor(perLevel(node, "slow_coof", 1.0f, level)),
      m_slowTime(perLevel(node, "slow_time", 3.0f, level)) {}
