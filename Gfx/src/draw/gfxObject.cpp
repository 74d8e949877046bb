#include "Gfx/draw/gfxObject.h"

#include "Gfx/draw/AnchorSides.h"
#include "Gfx/render/gfxRenderer.h"

namespace {

// Places one axis of an offset on a screen of `full` pixels whose integer
// half is `half`; a near offset is already a screen position.
float placeOnScreenAxis(AnchorSide side, std::int32_t full, float half, float v) {
  switch (side) {
    case AnchorSide::Near:
      return v;
    case AnchorSide::Centre:
      return half + v;
    case AnchorSide::Far:
      return static_cast<float>(full) - v;
  }
  return v;
}

}  // namespace

void gfxObject::applyAnchorXY(float* x, float* y) {
  const std::int32_t w = gfxRenderer::screenWidth();
  const std::int32_t h = gfxRenderer::screenHeight();
  const float halfW = static_cast<float>(w / 2);
  const float halfH = static_cast<float>(h / 2);
  AnchorSides sides{};
  if (anchorSides(m_anchor, &sides)) {
    *x = placeOnScreenAxis(sides.x, w, halfW, *x);
    *y = placeOnScreenAxis(sides.y, h, halfH, *y);
  }
  float ox = 0.0f, oy = 0.0f;
  if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->getViewOffset(&ox, &oy);
  *x += ox;
  *y += oy;
}
