/*
 * Finds where the start of a path is to be marked: the point at which the line from the view's
 * centre to the path's first point crosses a frame set in from the view's edges. Points are in
 * world units, since the screen size is divided by the zoom and the camera origin is added. A
 * start inside the frame is pushed outwards once and tested again; if that fails too, the call
 * returns false with no point or edge written.
 */
#include "Battle/hud/MarkerPlacement.h"

#include <cmath>

#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Engine/PlatformHelpers.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/path/cPath.h"
#include "Gfx/render/gfxRenderer.h"

namespace {

// The first edge (top, bottom, left, right) the segment s-m crosses; -1 none.
int crossedEdge(const Engine::cVector2& s, const Engine::cVector2& m, const Engine::cVector2 (&edges)[4][2]) {
  for (int e = 0; e < 4; ++e)
    if (segmentsIntersect(s, m, edges[e][0], edges[e][1])) return e;
  return -1;
}

}  // namespace

bool findBorderPoint(const cWorld* world, const cPanZoom* camera, int pathId,
                     const cArray<float, 4>& insets, sBorderPoint& out) {
  if (!world || !camera) return false;
  const float z = camera->getZoom();
  const Engine::cVector2& o = camera->getOrigin();
  const float w = static_cast<float>(gfxRenderer::screenWidth()) / z;
  const float h = static_cast<float>(gfxRenderer::screenHeight()) / z;
  // Half of what the view is wider than 4:3, so the side insets count from a centred 4:3 area:
  // 1280 by 720 at zoom 1 gives (1280 - 960) / 2 = 160.
  const float g = (w - h * 4.0f / 3.0f) * 0.5f;
  const Engine::cVector2 tl(insets[0] + g + o.x, insets[1] + o.y);
  const Engine::cVector2 tr(w - insets[2] - g + o.x, insets[1] + o.y);
  const Engine::cVector2 bl(insets[0] + g + o.x, h - insets[3] + o.y);
  const Engine::cVector2 br(w - insets[2] - g + o.x, h - insets[3] + o.y);
  const Engine::cVector2 m(w * 0.5f + o.x, h * 0.5f + o.y);
  const cPath* path = world->getPathById(pathId);
  if (!path) return false;
  Engine::cVector2 s;
  path->getPointAt(0.0f, &s);
  out.angle = std::atan2(s.y - m.y, s.x - m.x);
  // The index becomes out.edge, which callers compare with the sBorderPoint values, so this order
  // must match them.
  const Engine::cVector2 edges[4][2] = {{tl, tr}, {bl, br}, {tl, bl}, {tr, br}};
  int edge = crossedEdge(s, m, edges);
  if (edge < 0) {
    // Inside: push the start outwards once, along the line from the centre.
    const Engine::cVector2 d(s.x - m.x, s.y - m.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > 0.0f) {
      const float reach = std::sqrt(m.x * m.x + m.y * m.y);
      s = Engine::cVector2(m.x + d.x / length * reach, m.y + d.y / length * reach);
      edge = crossedEdge(s, m, edges);
    }
  }
  if (edge < 0) {
    Engine::debugPrint("(WW) Path (id %d) inside level, but his start point should be outside.",
                       pathId);
    return false;
  }
  getLineIntersection(edges[edge][0], edges[edge][1], s, m, &out.point);
  out.edge = edge;
  return true;
}
