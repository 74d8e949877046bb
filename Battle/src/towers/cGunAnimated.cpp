/*
 * Plays the gun's animation and adds a recoil, an offset along the gun's angle that grows to
 * m_delta and then shrinks back to zero.
 */
#include "Battle/towers/cGunAnimated.h"

#include <cmath>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxAnimation2.h"

cGunAnimated::cGunAnimated(Engine::iXML* element) {
  if (element) {
    Engine::parseFloatW(m_speed, element->getAttribute("animation_speed"));
    Engine::parseFloatW(m_delta, element->getAttribute("animation_delta"));
  }
  m_animation = new gfxAnimation2(element);
  m_animation->setPlaying(true);
}

cGunAnimated::~cGunAnimated() { delete m_animation; }

void cGunAnimated::startRecoil() {
  // A shot during a running recoil does not restart it, so the sprite never jumps back.
  if (m_state == kRest) m_state = kOut;
}

void cGunAnimated::update(float dt) {
  m_animation->update(dt);
  if (m_state == kOut) {
    // With a speed of 40 and a delta of 8, the way out takes 0.2 seconds and the way back the
    // same. Overshoot is cut off at both ends.
    m_offset += m_speed * dt;
    if (m_offset >= m_delta) {
      m_offset = m_delta;
      m_state = kBack;
    }
  } else if (m_state == kBack) {
    m_offset -= m_speed * dt;
    if (m_offset <= 0.0f) {
      m_offset = 0.0f;
      m_state = kRest;
    }
  }
}

void cGunAnimated::draw(const Engine::cVector2& position, float angle, float scale) {
  Engine::cVector2 p = position;
  if (m_state != kRest) {
    p.x += m_offset * std::cos(angle);
    p.y += m_offset * std::sin(angle);
  }
  m_animation->drawTransformed(p, angle, scale, 0.0f);
}
