// An axis-aligned quad of one colour, corners in the batches' order.
#pragma once

#include <cstdint>

#include "graphics/QuadBatch.h"

namespace batchtest {

inline Engine::SpriteQuad rectQuad(float l, float t, float r, float b,
                                   std::uint32_t color = 0xFFFFFFFFu) {
  Engine::SpriteQuad q;
  q.corners[0] = {l, t, color};
  q.corners[1] = {r, t, color};
  q.corners[2] = {l, b, color};
  q.corners[3] = {r, b, color};
  return q;
}

}  // namespace batchtest
