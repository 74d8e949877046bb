/*
 * Turns lines, circles and rectangles into coloured quads and hands them to the renderer. A circle
 * is a ring of short lines, while a line or a rectangle ends as one quad through a shared helper.
 * Nothing is kept between calls, and without a renderer nothing is drawn.
 */
#include "Editor/EditorOverlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Gfx/render/gfxRenderer.h"
#include "Gfx/render/gfxVertex.h"

namespace editoroverlay {

namespace {

// Corners come in zigzag order: two along one edge, then two along the opposite edge in the same
// direction. Both callers keep to it.
void addQuad(const Engine::cVector2 (&corners)[4], std::uint32_t argb) {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!renderer) return;
  gfxQuad quad;
  for (int i = 0; i < 4; ++i) {
    quad.vertex[i].x = corners[i].x;
    quad.vertex[i].y = corners[i].y;
    quad.vertex[i].color = argb;
  }
  renderer->addQuad(quad);
}

}  // namespace

void drawLine(Engine::cVector2 from, Engine::cVector2 to, std::uint32_t argb, float width) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Guards the division below; written as a negation so that a NaN length is turned away too.
  if (!(length > 0.0f)) return;
  const float half = std::max(width, 1.0f) * 0.5f;
  // The normal, half the width long.
  const float nx = -dy / length * half;
  const float ny = dx / length * half;
  // From (0,0) to (10,0) at width 2 the normal is (0,1), giving (0,1), (10,1), (0,-1), (10,-1).
  const Engine::cVector2 corners[4] = {{from.x + nx, from.y + ny},
                                       {to.x + nx, to.y + ny},
                                       {from.x - nx, from.y - ny},
                                       {to.x - nx, to.y - ny}};
  addQuad(corners, argb);
}

void drawCircle(Engine::cVector2 centre, float radius, std::uint32_t argb) {
  if (!(radius > 0.0f)) return;
  const float step = 2.0f * std::numbers::pi_v<float> / kCircleSegments;
  Engine::cVector2 previous(centre.x + radius, centre.y);
  // The last step reaches the full turn, so the ring closes on its starting point.
  for (int i = 1; i <= kCircleSegments; ++i) {
    const float a = step * static_cast<float>(i);
    const Engine::cVector2 next(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    drawLine(previous, next, argb, kCircleWidth);
    previous = next;
  }
}

void drawRect(Engine::cVector2 position, float width, float height, std::uint32_t argb) {
  if (!(width > 0.0f) || !(height > 0.0f)) return;
  const Engine::cVector2 corners[4] = {{position.x, position.y},
                                       {position.x + width, position.y},
                                       {position.x, position.y + height},
                                       {position.x + width, position.y + height}};
  addQuad(corners, argb);
}

}  // namespace editoroverlay
