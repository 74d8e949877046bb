/*
 * Draws one mission's icon according to its state and turns a press and release over it into a
 * click. State 0 takes no hits and hides the number; state 1 adds the two marker emitters. The
 * icon is borrowed and may be shared between buttons, so it is set up anew for each use.
 */
#include "Menus/selection/cMissionButton.h"

#include <string>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gfx/text/gfxFont.h"

cMissionButton::cMissionButton(std::int32_t id, gfxAnimation2* icon, int state)
    : guiObject(id), m_icon(icon), m_state(state) {
  if (cExplodingManager* particles = getExplodingManager()) {
    m_marker = particles->createExternalEmitter("next_mission_marker", nullptr, false);
    m_sparkles = particles->createExternalEmitter("next_mission_marker_sparcles", nullptr, false);
  }
}

// The icon is not deleted here: whoever passed it in must keep it alive as long as the button.
cMissionButton::~cMissionButton() {
  delete m_sparkles;
  delete m_marker;
  delete m_number;
}

void cMissionButton::setupNumber(int missionIndex, Engine::iXML* node) {
  Engine::iXML* number = nullptr;
  if (!node || !node->getChild("mission_number", number)) return;
  Engine::parseVector2W(m_numberOffset, number->getAttribute("delta"));
  delete m_number;
  m_number = new gfxFont(number);
  // Missions count from 0 inside and from 1 on screen, so index 0 shows "1".
  m_number->setText(std::to_wstring(missionIndex + 1).c_str());
}

void cMissionButton::draw() {
  if (!m_icon) return;
  // Another button may have left its own frame on a shared icon, so the frame is set at each draw.
  m_icon->setFrame(m_state);
  const Engine::cVector2 at = m_origin + m_position;
  m_icon->drawAt(at);
  if (m_state == 1 && m_sparkles) m_sparkles->draw(-1);
  if (m_state != 0 && m_number) m_number->drawAt(at + m_numberOffset);
  if (m_state == 1 && m_marker) m_marker->draw(-1);
}

void cMissionButton::clear() {
  m_pressed = false;
  m_hovered = false;
}

bool cMissionButton::hitTest(const Engine::cVector2& point) {
  if (m_state == 0 || !m_icon) return false;
  const Engine::cVector2 kept = *m_icon->getPosition();
  // The icon is moved to this button for the test and then put back, so a shared icon keeps its
  // position.
  m_icon->setPosition(m_origin + m_position);
  const bool inside = m_icon->containsPointScaled(point, 1.0f, 0.0f);
  m_icon->setPosition(kept);
  return inside;
}

bool cMissionButton::setPressed(bool down) {
  if (!m_hovered) return false;
  // A click is a release after a press while hovered: down returns false, the following up returns
  // true.
  if (m_pressed && !down) {
    m_pressed = false;
    return true;
  }
  m_pressed = down;
  return false;
}

void cMissionButton::setOrigin(const Engine::cVector2& origin) {
  m_origin = origin;
  // The emitters keep a place of their own and must be moved here; the icon gets its place in
  // draw.
  const Engine::cVector2 at = origin + m_position;
  if (m_marker) m_marker->setTranslation(at);
  if (m_sparkles) m_sparkles->setTranslation(at);
}
