/*
 * Plays a repeating demonstration drag: a pointer presses at one spot, travels to a target, lets
 * go, waits out a timeout and is ready to begin again. The owner drives it, calling pressed(),
 * moveTowards() or release() according to m_phase, and restartAt() once release() has reached
 * kRestart. Leaving kPress and kRelease waits for the pointer animation to stop, so update() has
 * to keep advancing it.
 */
#include "Battle/tutorial/cTutorialHand.h"

#include <cmath>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gui/panels/cCountDown.h"

cTutorialHand::cTutorialHand(Engine::iXML* node, float defaultSpeed)
    : m_speed(defaultSpeed), m_timeout(std::make_unique<cCountDown>(0.0f)) {
  // Without a node the hand keeps the default speed, a zero timeout and no pointer;
  // pointerPlaying() is then false and holds up no phase.
  if (!node) return;
  Engine::parseFloatW(m_speed, node->getAttribute("speed"));
  float timeout = 0.0f;
  Engine::parseFloatW(timeout, node->getAttribute("timeout"));
  m_timeout->setPeriod(timeout);
  Engine::iXML* pointer = nullptr;
  if (node->getChild("pointer", pointer) && pointer)
    m_pointer = std::make_unique<gfxAnimation2>(pointer);
}

cTutorialHand::~cTutorialHand() = default;

bool cTutorialHand::pointerPlaying() const { return m_pointer && m_pointer->isPlaying(); }

void cTutorialHand::start() {
  if (m_pointer) m_pointer->setPlaying(true);
}

bool cTutorialHand::pressed() {
  if (m_phase != kPress || pointerPlaying()) return false;
  m_phase = kMove;
  return true;
}

bool cTutorialHand::moveTowards(const Engine::cVector2& target) {
  if (m_phase != kMove) return false;
  const Engine::cVector2 d = target - m_position;
  const float distance = d.getLength();
  if (distance <= 0.0f) return false;
  const float angle = std::atan2(d.y, d.x);
  const Engine::cVector2 step(std::cos(angle) * m_speed, std::sin(angle) * m_speed);
  m_position = m_position + step;
  // The step is m_speed per call, whatever the frame time. With 10 left and a speed of 4, two
  // calls leave 6 and then 2; the third would overshoot, so the hand snaps to the target and
  // releases.
  if (distance - step.getLength() > 0.0f) return false;
  m_position = target;
  if (m_pointer) {
    m_pointer->setMode(kModeRelease);
    m_pointer->setPlaying(true);
  }
  m_phase = kRelease;
  return true;
}

void cTutorialHand::release(float dt) {
  if (m_phase == kRelease) {
    if (pointerPlaying()) return;
    m_timeout->restart();
    m_phase = kWait;
  } else if (m_phase == kWait) {
    if (m_timeout->update(dt)) m_phase = kRestart;
  }
}

void cTutorialHand::restartAt(const Engine::cVector2& source) {
  m_position = source;
  if (m_pointer) {
    m_pointer->setMode(kModePress);
    m_pointer->setPlaying(true);
  }
  m_visible = true;
  m_phase = kPress;
}

void cTutorialHand::update(float dt) {
  if (m_pointer) m_pointer->update(dt);
}

void cTutorialHand::hide() {
  m_visible = false;
  m_timeout->restart();
  m_phase = kWait;
}

void cTutorialHand::drawPointer() const {
  if (m_pointer) m_pointer->drawAt(m_position);
}
