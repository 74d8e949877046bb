/*
 * Makes a button wait, fly to a target point while its scale changes, and then hide. load reads
 * the target, delay, flight time and end scale; update counts the delay down and then moves the
 * visuals through setPosition.
 */
#include "Widgets/cBonusButton.h"

#include <algorithm>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/cGameSoundManager.h"

namespace {
constexpr const char* kFlySound = "zvezda_fly";
}  // namespace

cBonusButton::cBonusButton(std::int32_t id, Engine::iXML* node) : guiButton(id, node) {
  // The base constructor cannot reach this class's load by a virtual call, so the flight's
  // attributes are read here.
  if (node) cBonusButton::load(node);
}

cBonusButton::cBonusButton(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiButton(id, parent, childName) {
  Engine::iXML* child = nullptr;
  if (parent && childName && parent->getChild(childName, child)) cBonusButton::load(child);
}

cBonusButton::~cBonusButton() = default;

void cBonusButton::load(Engine::iXML* node) {
  if (!node) return;
  Engine::parseVector2W(m_target, node->getAttribute("to_pos"));
  Engine::parseFloatW(m_delay, node->getAttribute("delay"));
  Engine::parseFloatW(m_flyTime, node->getAttribute("fly_time"));
  Engine::parseFloatW(m_targetScale, node->getAttribute("to_scale"));
}

void cBonusButton::setPosition(const Engine::cVector2& p) {
  // All three looks move, so that a change of look in flight does not make the button jump.
  for (gfxSprite* visual : {m_out, m_pressedVisual, m_disabled})
    if (visual) visual->setPosition(p);
  m_currentPosition = p;
}

std::int32_t cBonusButton::update(float elapsed) {
  if (m_visible) {
    // A delay of 0 still takes one update, as the flight starts only below zero.
    if (m_delay >= 0.0f) {
      m_delay -= elapsed;
    } else if (m_flyTime > 0.0f) {
      if (!m_soundPlayed) {
        m_soundPlayed = true;
        if (cGameSoundManager* sounds = cGameSoundManager::getInstance())
          sounds->play(kFlySound, false);
      }
      // The share of what remains covered in this frame; a long frame ends
      // the flight on the target instead of passing it.
      const float share = std::min(elapsed / m_flyTime, 1.0f);
      // m_flyTime is the time left, which keeps the motion even: from 0 to 100 with 1 s left, a
      // 0.25 s frame reaches 25; the next covers 0.25 / 0.75 of the remaining 75 and reaches 50.
      const Engine::cVector2 next(m_currentPosition.x + (m_target.x - m_currentPosition.x) * share,
                                  m_currentPosition.y + (m_target.y - m_currentPosition.y) * share);
      setPosition(next);
      m_scale += (m_targetScale - m_scale) * share;
      m_flyTime -= elapsed;
    } else {
      m_visible = false;
    }
  }
  return guiButton::update(elapsed);
}

void cBonusButton::draw() {
  if (!m_current) return;
  Engine::cVector2 p = *m_current->getPosition() + m_origin;
  m_current->drawTransformed(p, 0.0f, m_scale, m_scale);
  // Applied only after the picture is drawn: drawTransformed is given the plain point, the
  // particles and captions the anchored one.
  m_current->applyAnchorXY(&p.x, &p.y);
  if (m_emitter && m_current != m_disabled) {
    m_emitter->setTranslation(m_particleDelta + p);
    m_emitter->draw(-1);
  }
  // Hidden captions too: the flight carries every caption along.
  for (guiText* caption : m_captions) caption->drawAt(p + caption->getPosition());
}
