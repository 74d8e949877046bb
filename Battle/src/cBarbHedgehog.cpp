/*
 * Joins a hedgehog with the barbed wire values of its engineer's level, or of level 0 without an
 * engineer, and tests contact against its turned sprite rectangle.
 */
#include "Battle/cBarbHedgehog.h"

#include <cmath>

cBarbHedgehog::cBarbHedgehog(Engine::iXML* node, const Engine::cVector2& position,
                             const sEngineerRef* engineer, cPath* path)
    : cHedgehog(node, position, engineer, path),
      cBaseBarbWire(node, engineer ? engineer->level : 0u) {
  const float w = float(spriteWidth()), h = float(spriteHeight());
  m_wireRadius = 0.5f * std::sqrt(w * w + h * h);
}

bool cBarbHedgehog::containsPoint(float x, float y, float radius) {
  Engine::cVector2 d(x - m_position.x, y - m_position.y);
  const float reach = m_wireRadius + radius;
  // The circle around the sprite's corners rules out distant points before the costlier rotation.
  if (!(reach * reach > d.x * d.x + d.y * d.y)) return false;
  // The angle is turned from radians into degrees for rotate.
  d.rotate(m_angle * 180.0f / 3.14159265f);
  const float w = float(spriteWidth()) * 0.5f, h = float(spriteHeight()) * 0.5f;
  return -w - radius < d.x && d.x < w + radius && -h - radius < d.y && d.y < h + radius;
}
