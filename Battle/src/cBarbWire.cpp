/*
 * Builds a barbed wire construction from its definition and its engineer's level, then answers
 * whether a unit touches it and how much damage that unit's type takes. Its update also reports to
 * the engineer at a fixed period before running the common construction update.
 */
#include "Battle/cBarbWire.h"

#include <cmath>

#include "Engine/PlatformHelpers.h"
#include "Gfx/path/cPath.h"
#include "PerLevelValue.h"
#include "Progress/cNode.h"

cBarbWire::cBarbWire(Engine::iXML* node, const Engine::cVector2& position,
                     const sEngineerRef* engineer, cPath* path)
    : cEngineeringConstruction(node, position, engineer, path),
      cBaseBarbWire(node, engineer ? engineer->level : 0u) {
  if (path) m_offBridge = !path->isOnBridge(float(path->findNearestSample(position.x, position.y)));
  // Without a sprite the wire is a point: it still holds a unit standing on it.
  if (!m_sprite) Engine::debugPrint("(WW) barbed wire definition without a sprite\n");
  // Half the diagonal reaches the corners: a 60 by 80 sprite gives a radius of 50.
  const float w = float(spriteWidth()), h = float(spriteHeight());
  m_radius = 0.5f * std::sqrt(w * w + h * h);
  if (engineer) {
    m_level = engineer->level;
    m_hitTable = engineer->node;
  }
  m_damageFraction = perLevel(node, "damage", 10.0f, m_level);
}

void cBarbWire::update(float dt) {
  m_creditTimer += dt;
  if (m_creditTimer > kCreditPeriod) {
    // The timer restarts from zero, so time beyond the period is dropped and one long frame
    // credits once.
    m_creditTimer = 0.0f;
    // Without its engineer in the towers manager the total keeps growing.
    creditEngineer();
  }
  cEngineeringConstruction::update(dt);
}

bool cBarbWire::containsPoint(float x, float y, float radius) {
  Engine::cVector2 d(x - m_position.x, y - m_position.y);
  const float reach = m_radius + radius;
  if (!(reach * reach > d.x * d.x + d.y * d.y)) return false;
  const float w = float(spriteWidth()), h = float(spriteHeight());
  d.rotate(m_angle * 180.0f / 3.14159265f);
  // The offset is measured from the sprite's corner, and the unit's radius widens the rectangle on
  // each side.
  return w / 2.0f + d.x + radius > 0.0f && w > w / 2.0f + d.x - radius &&
         h / 2.0f + d.y + radius > 0.0f && h > h / 2.0f + d.y - radius;
}

float cBarbWire::getDamageFor(int unitType) const {
  // Without an engineer's table the coefficient is 1, so each unit type takes the plain damage
  // value.
  return m_damageFraction *
         (m_hitTable ? m_hitTable->getHitCoefficient(int(m_level), unitType) : 1.0f);
}
