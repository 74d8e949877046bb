/*
 * Moves a particle effect from a start point to a finish point in a set time, in a straight line
 * or along a parabola through a middle point. The constructor reads the points and creates the
 * emitter. start() fixes the end points, sets the velocity and computes the arc; update() then
 * advances m_position and hands it to the emitter.
 */
#include "Battle/cFlyingPath.h"

#include <cmath>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"

namespace {

// Reads "anchor" and "position" of the named child, when there is one.
void readAnchoredPoint(Engine::iXML* node, const char* name, std::int32_t* anchor,
                       Engine::cVector2* point) {
  Engine::iXML* child = nullptr;
  // A missing child leaves the anchor and the point at the values they already hold.
  if (!node->getChild(name, child) || !child) return;
  int value = *anchor;
  Engine::parseIntW(value, child->getAttribute("anchor"));
  *anchor = value;
  Engine::parseVector2W(*point, child->getAttribute("position"));
}

}  // namespace

cFlyingPath::cFlyingPath(Engine::iXML* parent, const char* childName) {
  Engine::iXML* node = nullptr;
  if (!parent || !childName || !parent->getChild(childName, node) || !node) return;
  Engine::parseStringW(m_effectName, node->getAttribute("name"));
  int curved = 0;
  Engine::parseIntW(curved, node->getAttribute("not_straight_line"));
  m_curved = curved != 0;
  readAnchoredPoint(node, "start_position", &m_startAnchor, &m_startPoint);
  readAnchoredPoint(node, "middle_position", &m_middleAnchor, &m_middlePoint);
  readAnchoredPoint(node, "finish_position", &m_finishAnchor, &m_finishPoint);
  Engine::parseFloatW(m_flyingTime, node->getAttribute("flying_time"));
  if (!std::isfinite(m_flyingTime)) m_flyingTime = 0.0f;
  // Equal times mark the path as idle until start() sets m_elapsed back to 0.
  m_elapsed = m_flyingTime;
  computeArc();
  if (cExplodingManager* manager = getExplodingManager(); manager && !m_effectName.empty())
    m_effect = manager->createExternalEmitter(m_effectName.c_str(), &m_position, true);
}

// The explosion manager creates the emitter, but this object owns it.
cFlyingPath::~cFlyingPath() { delete m_effect; }

Engine::cVector2 cFlyingPath::resolveAnchoredPoint(Engine::cVector2 point, std::int32_t anchor) {
  const int a = anchor;
  resolveScreenAnchor(&a, &point.x, &point.y);
  return point;
}

Engine::cVector2 cFlyingPath::resolvedStart() const {
  // The origin is added after the anchor is resolved, so it shifts the whole path without being
  // anchored itself.
  return resolveAnchoredPoint(m_effectiveStart, m_startAnchor) + m_origin;
}

Engine::cVector2 cFlyingPath::resolvedFinish() const {
  return resolveAnchoredPoint(m_effectiveFinish, m_finishAnchor) + m_origin;
}

void cFlyingPath::start() {
  // The offsets are applied here alone, so a change made in mid-flight waits for the next start().
  // resolvedStart() and resolvedFinish() read these sums, which must be set before the calls
  // below.
  m_effectiveStart =
      Engine::cVector2(m_startPoint.x + m_startOffset.x, m_startPoint.y + m_startOffset.y);
  m_effectiveFinish =
      Engine::cVector2(m_finishPoint.x + m_finishOffset.x, m_finishPoint.y + m_finishOffset.y);
  const Engine::cVector2 s = resolvedStart();
  const Engine::cVector2 f = resolvedFinish();
  if (m_flyingTime > 0.0f) {
    m_position = s;
    m_velocity = Engine::cVector2((f.x - s.x) / m_flyingTime, (f.y - s.y) / m_flyingTime);
    m_elapsed = 0.0f;
  } else {
    // No time to fly: the effect lands on the finish, and the path stays idle.
    m_position = f;
    m_velocity = Engine::cVector2(0.0f, 0.0f);
    m_elapsed = m_flyingTime;
  }
  computeArc();
  if (m_effect) {
    // Moved before the restart, so that the effect does not begin where the last flight ended.
    m_effect->setPosition(&m_position);
    m_effect->restart();
  }
}

void cFlyingPath::computeArc() {
  const Engine::cVector2 s = resolvedStart();
  const Engine::cVector2 m = resolveAnchoredPoint(m_middlePoint, m_middleAnchor) + m_origin;
  const Engine::cVector2 f = resolvedFinish();
  const float d = m.x - s.x;
  const float c = m.y - s.y;
  const float e = f.x - s.x;
  // Cleared first, so that each early return below leaves a straight flight.
  m_arcA = 0.0f;
  m_arcB = 0.0f;
  m_arcUsable = false;
  // Two points sharing an x leave no parabola through all three.
  if (d == 0.0f || e == 0.0f || e == d) return;
  // Solves y = a * dx * dx + b * dx, measured from the start, for the other two points. Start (0,
  // 0), middle (50, 100) and finish (100, 0) give a = -200 / 5000 = -0.04 and b = 2 + 2 = 4; at dx
  // = 50 that is -100 + 200 = 100, the middle point again.
  const float a = ((f.y - s.y) - c * e / d) / ((e - d) * e);
  const float b = c / d - a * d;
  if (!std::isfinite(a) || !std::isfinite(b)) return;
  m_arcA = a;
  m_arcB = b;
  m_arcUsable = true;
}

float cFlyingPath::getArcOffset(float dx) const {
  if (!m_curved || !m_arcUsable) return 0.0f;
  return m_arcA * dx * dx + m_arcB * dx;
}

void cFlyingPath::update(float dt) {
  if (!isFlying()) return;
  m_position.x += m_velocity.x * dt;
  if (m_curved && m_arcUsable) {
    const Engine::cVector2 s = resolvedStart();
    // The height is worked out from x each time rather than summed up, so rounding errors do not
    // pull the effect off the arc.
    m_position.y = s.y + getArcOffset(m_position.x - s.x);
  } else {
    m_position.y += m_velocity.y * dt;
  }
  if (m_effect) m_effect->setPosition(&m_position);
  m_elapsed += dt;
}
