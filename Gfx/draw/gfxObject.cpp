/*
 * Turns an anchor-relative offset into a drawing position by measuring each axis from the screen
 * edge or middle that the anchor selects, then adding the renderer's view offset.
 */
#include "gfxObject.h"

#include "render/gfxRenderer.h"

void gfxObject::applyAnchorXY(float* x, float* y) {
  const std::int32_t w = gfxRenderer::s_screenWidth;
  const std::int32_t h = gfxRenderer::s_screenHeight;
  // Integer division comes first: a width of 853 gives 426, not 426.5.
  const float halfW = static_cast<float>(w / 2);
  const float halfH = static_cast<float>(h / 2);
  switch (m_anchor) {
    case 1:
      *x = static_cast<float>(w) - *x;
      break;
    case 2:
      *x = static_cast<float>(w) - *x;
      *y = static_cast<float>(h) - *y;
      break;
    case 3:
      *y = static_cast<float>(h) - *y;
      break;
    case 4:
      *x = halfW + *x;
      *y = halfH + *y;
      break;
    case 5:
      *x = halfW + *x;
      break;
    case 6:
      *x = static_cast<float>(w) - *x;
      *y = halfH + *y;
      break;
    case 7:
      *x = halfW + *x;
      *y = static_cast<float>(h) - *y;
      break;
    case 8:
      *y = halfH + *y;
      break;
    // Anchor 0 and unknown values keep the offset.
    default:
      break;
  }
  float ox = 0.0f, oy = 0.0f;
  gfxRenderer::getInstance()->getViewOffset(&ox, &oy);
  *x += ox;
  *y += oy;
}
