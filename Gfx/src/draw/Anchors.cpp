/*
 * Geometry helpers without state of their own. An anchored offset is turned in place into a
 * position: resolveScreenAnchor hands the whole screen as the parent to resolveAnchor, which
 * places both axes and then adds the renderer's view offset. The other functions stand alone: they
 * turn angles, format times, and work out where lines meet or which side a point is on.
 */
#include "Gfx/draw/Anchors.h"

#include <cmath>

#include "Engine/TextUtils.h"
#include "Engine/iXML.h"
#include "Gfx/draw/AnchorSides.h"
#include "Gfx/render/gfxRenderer.h"

namespace {

// Places one axis of an offset against a parent of centre c and half-size h.
float placeOnAxis(AnchorSide side, float c, float h, float v) {
  // With c = 100, h = 50 and v = 10, Near gives 60, Centre 110 and Far 140: a far offset counts
  // inwards.
  switch (side) {
    case AnchorSide::Near:
      return c - h + v;
    case AnchorSide::Centre:
      return c + v;
    case AnchorSide::Far:
      return c + h - v;
  }
  return v;
}

}  // namespace

void resolveAnchor(const int* anchor, const Engine::cVector2& centre, const int* size, float* x,
                   float* y) {
  const float hw = static_cast<float>(size[0]) * 0.5f;
  const float hh = static_cast<float>(size[1]) * 0.5f;
  AnchorSides sides{};
  // An anchor that anchorSides rejects leaves x and y as given, but the view offset is still
  // added.
  if (anchorSides(*anchor, &sides)) {
    *x = placeOnAxis(sides.x, centre.x, hw, *x);
    *y = placeOnAxis(sides.y, centre.y, hh, *y);
  }
  float ox = 0.0f, oy = 0.0f;
  if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->getViewOffset(&ox, &oy);
  *x += ox;
  *y += oy;
}

void resolveScreenAnchor(const int* anchor, float* x, float* y) {
  const int size[2] = {gfxRenderer::screenWidth(), gfxRenderer::screenHeight()};
  const Engine::cVector2 centre(static_cast<float>(size[0]) * 0.5f,
                                static_cast<float>(size[1]) * 0.5f);
  resolveAnchor(anchor, centre, size, x, y);
}

// Turns *angle towards target by step in each pass and returns true once the deviation, measured
// before that pass's step, is under tolerance. maxTurn and tolerance bound the passes: 0.25 and
// 0.1 allow three, as the sum then reaches 0.3.
bool turnAngleTowards(float step, float target, float tolerance, float maxTurn, float* angle) {
  if (maxTurn <= 0.0f) return false;
  const float pi = 3.1415927f;
  const float twoPi = 6.2831855f;
  const float oneDegree = pi / 180.0f;
  float sum = 0.0f;
  for (;;) {
    const float d = target - *angle;
    // Wrapped to 0 .. 2 pi, then to -pi .. pi, for the short way round: from 10 to 350 degrees d
    // is 340 and w is -20.
    float w = d - std::floor(d / twoPi) * twoPi;
    if (w > pi) w -= twoPi;
    const float deviation = std::fabs(w);
    if (deviation > oneDegree) {
      if (w > 0.0f)
        *angle += step;
      else if (w < 0.0f)
        *angle -= step;
    }
    if (tolerance > deviation) return true;
    // Passes are counted in steps of the tolerance; without a positive
    // tolerance the count would never reach maxTurn, so one pass is all.
    if (tolerance <= 0.0f) return false;
    sum += tolerance;
    if (!(maxTurn > sum)) return false;
  }
}

namespace {

// 3725.9 gives h = 1, then m = 2 and s = 5 from the 125.9 left, hence 01:02:05; fractions are cut
// off.
template <class Str>
Str formatHMS(float seconds) {
  const int h = static_cast<int>(seconds) / 3600;
  seconds -= static_cast<float>(h * 3600);
  const int m = static_cast<int>(seconds) / 60;
  const int s = static_cast<int>(seconds - static_cast<float>(m * 60));
  Str out;
  const int parts[3] = {h, m, s};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) out += ':';
    if (parts[i] < 10) out += '0';
    const std::string digits = std::to_string(parts[i]);
    out.append(digits.begin(), digits.end());
  }
  return out;
}

}  // namespace

std::string formatTimeHMS(float seconds) { return formatHMS<std::string>(seconds); }

std::wstring formatTimeHMSW(float seconds) { return formatHMS<std::wstring>(seconds); }

// Returns the two points at distance radius from centre on the line through centre at right angles
// to direction, larger x first. Centre (0, 0), radius 5 and direction (0, 1) give (5, 0) and (-5,
// 0). The list is empty when direction.y is 0, as it is a divisor here.
std::list<Engine::cVector2> intersectLineCircle(const Engine::cVector2& /*point*/,
                                                const Engine::cVector2& direction,
                                                const float& radius,
                                                const Engine::cVector2& centre) {
  std::list<Engine::cVector2> out;
  if (direction.y == 0.0f) return out;
  const float dx = -direction.y;
  const float dy = -direction.x;
  const float k = dy / dx;
  const float K = -centre.x * dy - centre.y * dx;
  const float t = K / dx + centre.y;
  const float a = 1.0f + k * k;
  const float b = 2.0f * (k * t - centre.x);
  const float c = centre.x * centre.x + t * t - radius * radius;
  const float disc = b * b - 4.0f * a * c;
  if (!(disc > 0.0f)) return out;
  const float root = std::sqrt(disc);
  const float x1 = (root - b) / (2.0f * a);
  const float x2 = (-b - root) / (2.0f * a);
  out.emplace_back(x1, (-x1 * dy - K) / dx);
  out.emplace_back(x2, (-x2 * dy - K) / dx);
  return out;
}

// Treats both lines as endless. They must not be parallel, since g would divide by 0. (0, 0)-(2,
// 2) and (0, 2)-(2, 0) give g = -1/8 and the point (1, 1).
void getLineIntersection(const Engine::cVector2& a1, const Engine::cVector2& a2,
                         const Engine::cVector2& b1, const Engine::cVector2& b2,
                         Engine::cVector2* out) {
  const float e = a1.x * a2.y - a1.y * a2.x;
  const float f = b1.x * b2.y - b1.y * b2.x;
  const float g = 1.0f / ((b1.y - b2.y) * (a1.x - a2.x) - (b1.x - b2.x) * (a1.y - a2.y));
  out->x = ((b1.x - b2.x) * e - (a1.x - a2.x) * f) * g;
  out->y = ((b1.y - b2.y) * e - (a1.y - a2.y) * f) * g;
}

namespace {

// Which side of the line through q with direction d the point p lies on.
bool sideOf(const Engine::cVector2& p, const Engine::cVector2& q, const Engine::cVector2& d) {
  return (q.y * d.x - q.x * d.y) > (p.y * d.x - p.x * d.y);
}

}  // namespace

// Each segment must have its ends on different sides of the other's line. An end exactly on that
// line counts as sideOf's false side, so segments lying along one line do not count as crossing.
bool segmentsIntersect(const Engine::cVector2& a1, const Engine::cVector2& a2,
                       const Engine::cVector2& b1, const Engine::cVector2& b2) {
  const Engine::cVector2 da(a2.x - a1.x, a2.y - a1.y);
  if (sideOf(b1, a1, da) == sideOf(b2, a1, da)) return false;
  const Engine::cVector2 db(b2.x - b1.x, b2.y - b1.y);
  return sideOf(a1, b1, db) != sideOf(a2, b1, db);
}

int getSideOfLine(const float& px, const float& py, const float& qx, const float& qy,
                  const float& rx, const float& ry) {
  const float v = (qx - px) * (ry - py) - (qy - py) * (rx - px);
  if (v > 0.0f) return 1;
  if (v < 0.0f) return -1;
  return 0;
}

std::string getPathAttribute(Engine::iXML* node) {
  if (!node) return std::string();
  return Engine::wideToUtf8(node->getAttribute("path"));
}
