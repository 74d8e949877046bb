/*
 * Moves, grows and tests axis-aligned rectangles held as four edges, with top the smaller y. While
 * isEmpty is set, extend ignores the old edges and lets its first point replace them.
 */
#include "Engine/cRect.h"

#include <cmath>

void cRect::offset(const Engine::cVector2& d) {
  left += d.x;
  right += d.x;
  top += d.y;
  bottom += d.y;
}

void cRect::inflate(const Engine::cVector2& d) {
  left -= d.x;
  top -= d.y;
  right += d.x;
  bottom += d.y;
}

void cRect::extend(float x, float y) {
  if (isEmpty) {
    left = right = x;
    top = bottom = y;
    isEmpty = false;
    return;
  }
  if (x < left) left = x;
  if (y < top) top = y;
  if (x > right) right = x;
  if (y > bottom) bottom = y;
}

bool cRect::containsPoint(const Engine::cVector2& p) const {
  // Half-open, so adjoining rectangles do not both claim a point on their shared edge.
  return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
}

bool cRect::intersects(const cRect& o) const {
  // Edge sums are doubled centres, so nothing is halved; the strict test excludes rectangles that
  // merely touch, which overlaps accepts.
  return std::fabs((left + right) - (o.left + o.right)) < getWidth() + o.getWidth() &&
         std::fabs((top + bottom) - (o.top + o.bottom)) < getHeight() + o.getHeight();
}

bool cRect::overlaps(const cRect& o) const {
  const Engine::cVector2 c = getCenter();
  const Engine::cVector2 oc = o.getCenter();
  if (std::fabs(c.x - oc.x) > (getWidth() + o.getWidth()) * 0.5f) return false;
  if (std::fabs(c.y - oc.y) > (getHeight() + o.getHeight()) * 0.5f) return false;
  return true;
}

Engine::cVector2 cRect::getPerimeterPoint(float d) const {
  const float w = right - left;
  const float h = bottom - top;
  const float perimeter = (w + h) * 2.0f;
  if (d > perimeter) {
    // A degenerate outline has no length to walk; wrapping by fmod keeps huge
    // distances from looping for long.
    if (!(perimeter > 0.0f)) return {left, top};
    d = std::fmod(d, perimeter);
    // A whole number of laps ends on the last side, back at the start corner: with w 4 and h 2, d
    // 24 becomes 12, not 0.
    if (d == 0.0f) d = perimeter;
  }
  if (d <= w) return {left + d, top};
  d -= w;
  if (d <= h) return {right, top + d};
  d -= h;
  if (d <= w) return {right - d, bottom};
  d -= w;
  return {left, bottom - d};
}
