// Smoke, animated parts and the aircraft shadow: decorations a unit places on
// its hull every step.
#include "Battle/enemies/cAircraftShadow.h"
#include "Battle/enemies/cAnimParts.h"
#include "Battle/enemies/cSmoke.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/math/cMatrix.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxAnimation2.h"

// Rotates the hull offset p by the upper-left 2x2 part of m, then adds the carrier position c.
// With rows (0, -1) and (1, 0), p = (10, 0) and c = (100, 50), the result is (100, 60).
Engine::cVector2 placeOnHull(const Engine::cVector2& p, const Engine::cVector2& c,
                             const cMatrix& m) {
  return {m.m_rows[0][0] * p.x + m.m_rows[0][1] * p.y + c.x,
          m.m_rows[1][0] * p.x + m.m_rows[1][1] * p.y + c.y};
}

cSmoke::cSmoke(Engine::iXML* node, const Engine::cVector2& carrierPosition) {
  Engine::parseVector2W(m_offset, node->getAttribute("position"));
  Engine::parseStringW(m_effectName, node->getAttribute("name"));
  // Until the first update the effect sits at the carrier's own position, without the hull offset.
  m_placed = carrierPosition;
  // Without a particle manager no emitter is made, which is why update, setDirection and draw test
  // m_effect first.
  if (cExplodingManager* particles = getExplodingManager())
    m_effect = particles->createExternalEmitter(m_effectName.c_str(), &carrierPosition, false);
}

// The smoke owns its emitter; deleting a null pointer does nothing.
cSmoke::~cSmoke() { delete m_effect; }

void cSmoke::update(const Engine::cVector2& carrierPosition, const cMatrix& carrierMatrix) {
  m_placed = placeOnHull(m_offset, carrierPosition, carrierMatrix);
  if (m_effect) m_effect->setPosition(&m_placed);
}

void cSmoke::setDirection(float angle) {
  if (m_effect) m_effect->setDirection(angle);
}

void cSmoke::draw() {
  if (m_effect) m_effect->draw(-1);
}

cAnimParts::cAnimParts(Engine::iXML* node) : m_animation(new gfxAnimation2(node)) {
  Engine::parseVector2W(m_offset, node->getAttribute("position"));
  m_animation->setPlaying(true);
}

cAnimParts::~cAnimParts() = default;

void cAnimParts::update(const Engine::cVector2& carrierPosition, float carrierAngle,
                        const cMatrix& carrierMatrix) {
  // Angle and position are only stored here; draw uses them, so update has to run first for the
  // part to follow the hull.
  m_angle = carrierAngle;
  m_position = placeOnHull(m_offset, carrierPosition, carrierMatrix);
}

void cAnimParts::updateAnimation(float dt) { m_animation->update(dt); }

void cAnimParts::setColor(std::uint32_t color) { m_animation->setColor(color); }

void cAnimParts::draw(const float& scale) {
  m_animation->drawTransformed(m_position, m_angle, scale, scale);
}

cAircraftShadow::cAircraftShadow(const std::string& partName) : m_partName(partName) {}

cAircraftShadow::~cAircraftShadow() = default;

void cAircraftShadow::load(Engine::iXML* carrier) {
  Engine::iXML* aircraft = nullptr;
  if (!carrier || !carrier->getChild("aircraft", aircraft) || !aircraft) return;
  m_altitude = 0.0f;
  Engine::parseFloatW(m_altitude, aircraft->getAttribute("altitude"));
  DXColor color{1.0f, 1.0f, 1.0f, 1.0f};
  Engine::parseColorW(color, aircraft->getAttribute("shadow_color"));
  if (m_partName.empty())
    m_animation.reset(new gfxAnimation2(aircraft));
  else
    m_animation.reset(new gfxAnimation2(aircraft, m_partName.c_str()));
  m_animation->setColor(color.toD3DColor());
  m_animation->setPlaying(true);
  // Set last, once m_animation exists: update and draw dereference it on the strength of this flag
  // alone.
  m_loaded = 1;
}

void cAircraftShadow::update(float dt) {
  if (m_loaded) m_animation->update(dt);
}

void cAircraftShadow::draw(float x, float y, float angle, float scale) {
  if (!m_loaded) return;
  // The altitude shifts the shadow along y only, whatever the heading: altitude 30 puts the shadow
  // of a hull at (200, 100) at (200, 130).
  m_animation->drawTransformed(Engine::cVector2(x, y + m_altitude), angle, scale, scale);
}
